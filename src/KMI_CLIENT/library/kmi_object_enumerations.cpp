/*
 * Registers fetched enumerations under increasing numbers, in a registry guarded by a lock shared
 * across processes, and builds one from a start's answers: bounds check, allocation of
 * ObjectValues, fetch and unpack, and registration only at the end.
 */
#include "kmi_object_enumerations.h"

#include <new>
#include <optional>

#include "kmi_object_context.h"
#include "kmi_results.h"

namespace kmi {

std::shared_ptr<ObjectEnumeration> ObjectEnumerations::Add(ObjectValues values) {
  try {
    // The number is taken before the registry accepts the entry, so a refused Add leaves a gap in
    // the numbering.
    auto enumeration = std::make_shared<ObjectEnumeration>(next_number_++, std::move(values));
    return registry_.Add(enumeration) ? enumeration : nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::shared_ptr<ObjectEnumeration> ObjectEnumerations::Find(std::int32_t number) const {
  return registry_.Find([number](const ObjectEnumeration& listed) { return listed.number == number; });
}

bool ObjectEnumerations::Remove(std::int32_t number) {
  // RemoveAll gives back what it removed, and an empty result means the number was unknown.
  return !registry_.RemoveAll([number](const ObjectEnumeration& listed) { return listed.number == number; }).empty();
}

LONG fetch_started(const SessionRecord& session, std::vector<std::uint32_t> ids, LONG instances,
                   const StartAnswers& answers, std::shared_ptr<ObjectEnumeration>& started) {
  // Cleared first, so a failure never leaves an earlier enumeration in `started`.
  started = nullptr;
  // For example, 4 ids allow at most 4096 instances, and a negative count is refused before
  // anything is allocated.
  if (!within_object_bounds(ids.size(), instances)) return kFailure;
  std::optional<ObjectValues> values;
  try {
    values.emplace(std::move(ids), instances);
  } catch (const std::bad_alloc&) {
    return kFailure;
  }
  // A failed fetch frees the values when `values` leaves scope.
  const LONG fetched = values->FetchStarted(session, answers);
  if (fetched != kSuccess) return fetched;
  // Listed only once whole, so that no other thread's KmiEnumNext reads values still being unpacked.
  started = object_context().enumerations.Add(std::move(*values));
  return started ? kSuccess : kFailure;
}

}  // namespace kmi
