#pragma once
// The two answers a query reads, with the proxies they belong to, and the walks over them that the queries
// share. Every part of an answer may be missing; a missing part reads as an empty list.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "service_proxies.h"

namespace ulvo::client {

struct QueueAnswers {
  StatusMonitoringBinding status_proxy;
  PrintCapabilitiesBinding configuration_proxy;
  // Declared after their proxies, so they go first: what the runtime read into them belongs to the proxies.
  ns2__GetQueueStatusResponse status;
  apiCap__GetQueueConfigurationResponse configuration;
};

const std::vector<datRes__Resource*>& resources_of(const datRes__PrintResources* resources);
const std::vector<datCap__PrintSettingConstraint*>& queue_constraints_of(
    const apiCap__GetQueueConfigurationResponse& configuration);
const std::vector<datCap__PrintSettingCapability*>& queue_capabilities_of(
    const apiCap__GetQueueConfigurationResponse& configuration);
// The resources of one kind among `resources`, in their order.
template <typename Kind>
std::vector<const Kind*> resources_of_kind(const datRes__PrintResources* resources) {
  std::vector<const Kind*> found;
  for (const datRes__Resource* resource : resources_of(resources)) {
    if (const auto* match = dynamic_cast<const Kind*>(resource)) found.push_back(match);
  }
  return found;
}
// A receiver's record of a resource with what every record has: the id and the two descriptions.
template <typename Record>
Record record_of_resource(const datRes__Resource& resource) {
  Record record;
  record.resource_id = resource.resourceId;
  record.short_description = resource.shortDescription;
  record.long_description = resource.longDescription;
  return record;
}
// The first printer status of a status answer; null when it has none.
const ns1__PrinterStatus* first_printer_status(const ns2__GetQueueStatusResponse& status);
// The supported constants of a capability; null when its range is missing or of another kind.
const std::vector<std::string>* supported_constants(const datCap__PrintSettingCapability& capability);

// The ids that constraint values list, split once so that each look-up costs the length of the id, whatever
// the number and length of the values. An id is listed when it occurs in a value with a boundary on either
// side, a boundary being the value's start or end or any character that cannot be part of an id (anything but
// a letter, a digit, "-", "_", "." or ":"), so that M1 is not found in a value that lists M10. An id that holds
// such a character is never listed: the values separate their ids by them.
class ListedIds {
 public:
  // The ids of `value` join the set; `value` must outlive the set.
  void add(const std::string& value);
  void add(std::string&&) = delete;
  bool contains(const std::string& id) const { return ids_.contains(id); }

 private:
  std::unordered_set<std::string_view> ids_;
};

// The ids listed by every constraint named `name` of the configuration answer.
ListedIds ids_listed_by(const apiCap__GetQueueConfigurationResponse& configuration, const std::string& name);
// The last constraint named `name` of the configuration answer; null when it has none.
const datCap__PrintSettingConstraint* last_constraint_named(const apiCap__GetQueueConfigurationResponse& configuration,
                                                            const std::string& name);

}  // namespace ulvo::client
