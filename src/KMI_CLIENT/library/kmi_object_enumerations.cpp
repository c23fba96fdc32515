#include "kmi_object_enumerations.h"

#include <new>

#include "kmi_object_context.h"
#include "kmi_results.h"

namespace kmi {

std::shared_ptr<ObjectEnumeration> ObjectEnumerations::Add(ObjectValues values) {
  try {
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
  return !registry_.RemoveAll([number](const ObjectEnumeration& listed) { return listed.number == number; }).empty();
}

LONG fetch_started(const SessionRecord& session, std::vector<std::uint32_t> ids, LONG instances,
                   const StartAnswers& answers, std::shared_ptr<ObjectEnumeration>& started) {
  if (!within_object_bounds(ids.size(), instances)) return kFailure;
  ObjectEnumerations& enumerations = object_context().enumerations;
  try {
    started = enumerations.Add(ObjectValues(std::move(ids), instances));
  } catch (const std::bad_alloc&) {
    started = nullptr;
  }
  if (!started) return kFailure;
  const LONG fetched = started->values.FetchStarted(session, answers);
  if (fetched != kSuccess) {
    enumerations.Remove(started->number);
    started = nullptr;
  }
  return fetched;
}

}  // namespace kmi
