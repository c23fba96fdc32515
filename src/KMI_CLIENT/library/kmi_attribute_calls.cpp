/*
 * Exported attribute calls check their arguments first, then look up the session, then go to
 * read_attributes or write_attributes, so an unknown session is reported only after the arrays
 * pass. count_call keeps the same order with its own output check. read_one_attribute builds
 * one-element arrays and goes straight to run_attribute_call.
 */
#include "kmi_attribute_calls.h"

#include <algorithm>

namespace kmi {

LONG check_attribute_arrays(const AttributeArrays& arrays, Access access, LONG objects) {
  if (arrays.count <= 0 || !arrays.ids || !arrays.values || !arrays.statuses) return kInvalidArgument;
  // There are count*objects value pointers; 3 ids over 2 objects gives 6. Only a write scans them
  // for null.
  const std::size_t values = static_cast<std::size_t>(arrays.count) * static_cast<std::size_t>(objects);
  if (access == Access::Write &&
      std::any_of(arrays.values, arrays.values + values, [](const void* value) { return value == nullptr; }))
    return kInvalidArgument;
  return kSuccess;
}

AttributeTarget target_of(std::uint32_t session, ObjectClass object_class, std::vector<LONG> index) {
  return {object_class, std::move(index), library().FindSession(session)};
}

LONG run_attribute_call(std::uint32_t session, ObjectClass object_class, std::vector<LONG> index,
                        const AttributeArrays& arrays, Access access, LONG objects) {
  const AttributeTarget target = target_of(session, object_class, std::move(index));
  // FindSession yields null for an unknown session number, so nothing is sent.
  if (!target.session) return kUnknownSession;
  switch (access) {
    case Access::Read:
      return read_attributes(target, arrays, objects, ReadMode::Current);
    case Access::ReadDefaults:
      return read_attributes(target, arrays, objects, ReadMode::Defaults);
    // Write leaves the switch, so write_attributes runs after it.
    case Access::Write:
      break;
  }
  return write_attributes(target, arrays, objects);
}

LONG attribute_call(std::uint32_t session, ObjectClass object_class, std::vector<LONG> index,
                    const AttributeArrays& arrays, Access access, LONG objects) {
  const LONG checked = check_attribute_arrays(arrays, access, objects);
  if (checked != kSuccess) return checked;
  return run_attribute_call(session, object_class, std::move(index), arrays, access, objects);
}

LONG count_call(std::uint32_t session, ObjectClass object_class, LONG index, std::int32_t* count) {
  if (!count) return kInvalidArgument;
  const AttributeTarget target = target_of(session, object_class, {});
  if (!target.session) return kUnknownSession;
  return count_objects(target, index, count);
}

LONG read_one_attribute(std::uint32_t session, ObjectClass object_class, LONG index, std::int32_t id, void* value) {
  // The status starts as not processed, and the single id, value and status form arrays of count
  // 1. When the read returns kSuccess or kPartial the caller gets that status instead, so a
  // partial read reports the attribute's own code.
  std::int32_t status = kStatusNotProcessed;
  void* const values[] = {value};
  const LONG result = run_attribute_call(session, object_class, {index}, {1, &id, values, &status}, Access::Read);
  return result == kSuccess || result == kPartial ? status : result;
}

}  // namespace kmi
