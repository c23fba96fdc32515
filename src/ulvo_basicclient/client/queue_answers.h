#pragma once
// The two answers a query reads, with the proxies they belong to, and the walks over them that the queries
// share. Every part of an answer may be missing; a missing part reads as an empty list.

#include <string>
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

// Whether `id` is one of the ids a constraint's value lists: it occurs there with a boundary on either side,
// a boundary being the value's start or end or any character that cannot be part of an id (anything but a
// letter, a digit, "-", "_", "." or ":"), so that M1 is not found in a value that lists M10.
bool is_listed(const std::string& id, const std::string& value);

}  // namespace ulvo::client
