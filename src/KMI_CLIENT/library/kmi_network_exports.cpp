// The network settings: instances of a setting group, counted per group and read or written by group and
// instance, and the single values of older callers. None of these tests the library's initialisation; before
// KmiInit they find no session (4). The two single-value setters exist but are not supported.

#include "kmi_attribute_calls.h"
#include "kmi_exports.h"
#include "kmi_network_values.h"
#include "kmi_texts.h"

namespace kmi {
namespace {

int network_call(std::uint32_t session, std::int32_t group, std::int32_t instance, const AttributeArrays& arrays,
                 Access access) {
  return attribute_call(session, ObjectClass::NetworkSetting, {group, instance}, arrays, access);
}

}  // namespace
}  // namespace kmi

using namespace kmi;

DLLEXPORT int KmiNetworkCount(std::uint32_t session, std::int32_t group, std::int32_t* count) {
  return count_call(session, ObjectClass::NetworkSetting, group, count);
}

DLLEXPORT int KmiGetNetworkSetting(std::uint32_t session, std::int32_t group, std::int32_t instance,
                                   std::int32_t count, const std::int32_t* ids, void* const* values,
                                   std::int32_t* statuses) {
  return network_call(session, group, instance, {count, ids, values, statuses}, Access::Read);
}

DLLEXPORT int KmiGetNetworkDefault(std::uint32_t session, std::int32_t group, std::int32_t instance,
                                   std::int32_t count, const std::int32_t* ids, void* const* values,
                                   std::int32_t* statuses) {
  return network_call(session, group, instance, {count, ids, values, statuses}, Access::ReadDefaults);
}

DLLEXPORT int KmiSetNetworkSetting(std::uint32_t session, std::int32_t group, std::int32_t instance,
                                   std::int32_t count, const std::int32_t* ids, void* const* values,
                                   std::int32_t* statuses) {
  return network_call(session, group, instance, {count, ids, values, statuses}, Access::Write);
}

DLLEXPORT int KmiGetNetworkSettingInt(std::uint32_t session, std::int32_t id, void* value) {
  if (!value) return kInvalidArgument;
  if (!library().FindSession(session)) return kUnknownSession;
  return network_single_value(session, id, value);
}

DLLEXPORT int KmiGetNetworkSettingStr(std::uint32_t session, std::int32_t id, void* value) {
  return KmiGetNetworkSettingInt(session, id, value);
}

DLLEXPORT int KmiSetNetworkSettingInt(std::uint32_t session, std::int32_t, std::int32_t) {
  return library().FindSession(session) ? kNotSupported : kUnknownSession;
}

DLLEXPORT int KmiSetNetworkSettingStr(std::uint32_t session, std::int32_t, const WCHAR* text) {
  if (!checked_input(text)) return kInvalidArgument;
  return library().FindSession(session) ? kNotSupported : kUnknownSession;
}
