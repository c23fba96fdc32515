// The device family: the device count, the attribute calls of one device, the device lists (all devices,
// devices of a type, a device's errors, warnings and waiting conditions), and the single values of older
// callers. None of these tests the library's initialisation; before KmiInit they find no session (4). The
// calls that name a device index count the devices first and refuse an index outside them (5) before
// anything else reaches the controller.

#include "kmi_attribute_calls.h"
#include "kmi_device_values.h"
#include "kmi_exports.h"

namespace kmi {
namespace {

constexpr LONG kAllObjects = -1;
constexpr LONG kWholeList = 0;

LONG check_device_index(std::uint32_t session, std::int32_t device) {
  std::int32_t devices = 0;
  const LONG counted = KmiGetDeviceCount(session, &devices);
  if (counted != kSuccess) return counted;
  return device < 0 || device >= devices ? kUnknownObject : kSuccess;
}

int device_attribute_call(std::uint32_t session, std::int32_t device, const AttributeArrays& arrays, Access access) {
  LONG checked = check_attribute_arrays(arrays, access);
  if (checked == kSuccess) checked = check_device_index(session, device);
  if (checked != kSuccess) return checked;
  return run_attribute_call(session, ObjectClass::Device, {device}, arrays, access);
}

// A list read: a count pointer with a capacity above 0 and the arrays (10), for the lists of one device its
// index (5), the session (4).
int device_list_call(std::uint32_t session, ObjectClass list, LONG key, std::int32_t* count, std::int32_t* first,
                     std::int32_t* second = nullptr) {
  const bool two_arrays = list == ObjectClass::DeviceErrors;
  if (!count || *count <= 0 || !first || (two_arrays && !second)) return kInvalidArgument;
  if (list != ObjectClass::DeviceList && list != ObjectClass::DevicesOfType) {
    const LONG checked = check_device_index(session, key);
    if (checked != kSuccess) return checked;
  }
  const AttributeTarget target = target_of(session, list, {});
  if (!target.session) return kUnknownSession;
  return read_device_list(target, key, count, first, second);
}

}  // namespace
}  // namespace kmi

using namespace kmi;

DLLEXPORT int KmiGetDeviceCount(std::uint32_t session, std::int32_t* count) {
  return count_call(session, ObjectClass::Device, kAllObjects, count);
}

DLLEXPORT int KmiGetDeviceInfo(std::uint32_t session, std::int32_t device, std::int32_t count, const std::int32_t* ids,
                               void* const* values, std::int32_t* statuses) {
  return device_attribute_call(session, device, {count, ids, values, statuses}, Access::Read);
}

DLLEXPORT int KmiGetDeviceDefault(std::uint32_t session, std::int32_t device, std::int32_t count,
                                  const std::int32_t* ids, void* const* values, std::int32_t* statuses) {
  return device_attribute_call(session, device, {count, ids, values, statuses}, Access::ReadDefaults);
}

DLLEXPORT int KmiSetDeviceInfo(std::uint32_t session, std::int32_t device, std::int32_t count, const std::int32_t* ids,
                               void* const* values, std::int32_t* statuses) {
  return device_attribute_call(session, device, {count, ids, values, statuses}, Access::Write);
}

DLLEXPORT int KmiGetDeviceList(std::uint32_t session, std::int32_t* count, std::int32_t* devices) {
  return device_list_call(session, ObjectClass::DeviceList, kWholeList, count, devices);
}

DLLEXPORT int KmiGetDeviceTypeInfo(std::uint32_t session, std::int32_t type, std::int32_t* count,
                                   std::int32_t* devices) {
  return device_list_call(session, ObjectClass::DevicesOfType, type, count, devices);
}

DLLEXPORT int KmiGetDeviceErrors(std::uint32_t session, std::int32_t device, std::int32_t* count, std::int32_t* errors,
                                 std::int32_t* details) {
  return device_list_call(session, ObjectClass::DeviceErrors, device, count, errors, details);
}

DLLEXPORT int KmiGetDeviceWarnings(std::uint32_t session, std::int32_t device, std::int32_t* count,
                                   std::int32_t* warnings) {
  return device_list_call(session, ObjectClass::DeviceWarnings, device, count, warnings);
}

DLLEXPORT int KmiGetDeviceWaitings(std::uint32_t session, std::int32_t device, std::int32_t* count,
                                   std::int32_t* waitings) {
  return device_list_call(session, ObjectClass::DeviceWaitings, device, count, waitings);
}

DLLEXPORT int KmiGetDeviceInfoInt(std::uint32_t session, std::int32_t type, std::int32_t id, void* value) {
  if (!value) return kInvalidArgument;
  if (!library().FindSession(session)) return kUnknownSession;
  return device_single_value(session, type, id, value);
}

DLLEXPORT int KmiGetDeviceInfoStr(std::uint32_t session, std::int32_t type, std::int32_t id, void* value) {
  return KmiGetDeviceInfoInt(session, type, id, value);
}
