/*
 * Provides accessors over the two queue answers that tolerate missing parts: each returns a
 * reference to the answer's list, or to a shared static empty list, so callers can loop without
 * null checks. ListedIds splits constraint values into ids by scanning for runs of id characters
 * and stores views into the value. ids_listed_by gathers every constraint with the same name,
 * while last_constraint_named keeps only the final one.
 */
#include "queue_answers.h"

namespace ulvo::client {
namespace {

// Accepts only ASCII letters, digits, "-", "_", "." and ":"; bytes above 127 count as separators.
bool is_id_character(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || c == '-' || c == '_' ||
         c == '.' || c == ':';
}

template <typename Entry>
const std::vector<Entry*>& no_entries() {
  // There is one static empty vector per entry type, so references to it stay valid for the whole
  // program.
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
  // Returns null only for an empty list; a null first entry is returned as it is.
  return status.printerStatus.empty() ? nullptr : status.printerStatus.front();
}

const std::vector<std::string>* supported_constants(const datCap__PrintSettingCapability& capability) {
  // dynamic_cast gives null for a missing range too, so both cases answer null.
  const auto* constants = dynamic_cast<const datCap__PrintSettingSupportedConstants*>(capability.settingRange);
  return constants ? &constants->constant : nullptr;
}

void ListedIds::add(const std::string& value) {
  const std::string_view text(value);
  std::size_t start = 0;
  while (start < text.size()) {
    // Example: "M1, M10" adds "M1" and "M10", with the comma and the space skipped one character
    // at a time.
    if (!is_id_character(text[start])) {
      ++start;
      continue;
    }
    std::size_t end = start;
    while (end < text.size() && is_id_character(text[end])) ++end;
    // The view points into the value's storage, which is why the value must outlive the set.
    // Duplicate ids collapse into one entry.
    ids_.insert(text.substr(start, end - start));
    start = end;
  }
}

ListedIds ids_listed_by(const apiCap__GetQueueConfigurationResponse& configuration, const std::string& name) {
  ListedIds ids;
  for (const datCap__PrintSettingConstraint* constraint : queue_constraints_of(configuration)) {
    // Null constraints are skipped.
    if (constraint && constraint->constraintName == name) ids.add(constraint->constraintValue);
  }
  return ids;
}

const datCap__PrintSettingConstraint* last_constraint_named(const apiCap__GetQueueConfigurationResponse& configuration,
                                                            const std::string& name) {
  const datCap__PrintSettingConstraint* last = nullptr;
  for (const datCap__PrintSettingConstraint* constraint : queue_constraints_of(configuration)) {
    if (constraint && constraint->constraintName == name) last = constraint;
  }
  return last;
}

}  // namespace ulvo::client
