#include "queue_answers.h"

namespace ulvo::client {
namespace {

bool is_id_character(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || c == '-' || c == '_' ||
         c == '.' || c == ':';
}

template <typename Entry>
const std::vector<Entry*>& no_entries() {
  static const std::vector<Entry*> none;
  return none;
}

}  // namespace

const std::vector<datRes__Resource*>& resources_of(const datRes__PrintResources* resources) {
  return resources ? resources->resource : no_entries<datRes__Resource>();
}

const std::vector<datCap__PrintSettingConstraint*>& queue_constraints_of(
    const apiCap__GetQueueConfigurationResponse& configuration) {
  if (!configuration.constraints || !configuration.constraints->queue)
    return no_entries<datCap__PrintSettingConstraint>();
  return configuration.constraints->queue->printConstraint;
}

const std::vector<datCap__PrintSettingCapability*>& queue_capabilities_of(
    const apiCap__GetQueueConfigurationResponse& configuration) {
  if (!configuration.capabilities || !configuration.capabilities->queue)
    return no_entries<datCap__PrintSettingCapability>();
  return configuration.capabilities->queue->printCapability;
}

const ns1__PrinterStatus* first_printer_status(const ns2__GetQueueStatusResponse& status) {
  return status.printerStatus.empty() ? nullptr : status.printerStatus.front();
}

const std::vector<std::string>* supported_constants(const datCap__PrintSettingCapability& capability) {
  const auto* constants = dynamic_cast<const datCap__PrintSettingSupportedConstants*>(capability.settingRange);
  return constants ? &constants->constant : nullptr;
}

bool is_listed(const std::string& id, const std::string& value) {
  if (id.empty()) return false;
  for (std::size_t at = value.find(id); at != std::string::npos; at = value.find(id, at + 1)) {
    const std::size_t end = at + id.size();
    if ((at == 0 || !is_id_character(value[at - 1])) && (end == value.size() || !is_id_character(value[end])))
      return true;
  }
  return false;
}

}  // namespace ulvo::client
