#pragma once
// The enumerations of the object API: the values of the instances a start found, fetched at once and kept under
// a number until the caller ends them. The reads of several attributes and the events use the same record for
// the length of one call.

#include <atomic>
#include <cstdint>
#include <memory>

#include "kmi_element_cursor.h"
#include "kmi_object_values.h"
#include "kmi_registry.h"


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
  Registry<ObjectEnumeration> registry_;
  std::atomic<std::int32_t> next_number_ = 0;
};

// Registers an enumeration of the `instances` instances a start answered and fetches all their values. On
// success `started` holds it, registered; on failure it is dropped: 2 for more instances than the bounds allow
// or a registration that failed, else the fetch's code.
LONG fetch_started(const SessionRecord& session, std::vector<std::uint32_t> ids, LONG instances,
                   const StartAnswers& answers, std::shared_ptr<ObjectEnumeration>& started);

}  // namespace kmi
