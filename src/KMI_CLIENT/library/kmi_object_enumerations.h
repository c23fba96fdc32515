#pragma once
// The enumerations of the object API: the values of the instances a start found, fetched at once and kept under
// a number until the caller ends them. The reads of several attributes use the same record for the length of
// one call; an event's values are fetched into a record of the call's own.

#include <atomic>
#include <cstdint>
#include <memory>

#include "kmi_element_cursor.h"
#include "kmi_object_values.h"
#include "kmi_registry.h"
#include "kmi_shared_lock.h"

namespace kmi {

struct ObjectEnumeration {
  ObjectEnumeration(std::int32_t own_number, ObjectValues fetched) : number(own_number), values(std::move(fetched)) {}

  std::int32_t number;
  ObjectValues values;
  ElementCursor cursor;
};

// Numbers from 0 on; a lookup compares the number alone, so any session of the library may take or end one.
class ObjectEnumerations {
 public:
  // Registers the values under the next number; null when the registry cannot take them.
  std::shared_ptr<ObjectEnumeration> Add(ObjectValues values);
  std::shared_ptr<ObjectEnumeration> Find(std::int32_t number) const;
  // False when no enumeration has the number.
  bool Remove(std::int32_t number);

 private:
  // Shared with every process that loads the library.
  static constexpr int kLockNumber = 10072;
  Registry<ObjectEnumeration, SharedLock> registry_{kLockNumber};
  std::atomic<std::int32_t> next_number_ = 0;
};

// Fetches all values of the `instances` instances a start answered and then registers them as an enumeration.
// On success `started` holds it, registered; on failure nothing is registered: 2 for more instances than the
// bounds allow or a registration that failed, else the fetch's code.
LONG fetch_started(const SessionRecord& session, std::vector<std::uint32_t> ids, LONG instances,
                   const StartAnswers& answers, std::shared_ptr<ObjectEnumeration>& started);

}  // namespace kmi
