#pragma once
// The attribute engine of the session API's data families: objects of a few classes, addressed by their
// class and zero to two index words, with numbered attributes whose value kind follows from the number. A
// read costs two procedures (31, then the fetch), a write one (52, or 32 on an older controller), and two small
// operations count objects and read device lists. Every array and value buffer is the caller's; nothing the
// engine allocates outlives its call.

#include <cstdint>
#include <memory>
#include <vector>

#include "kmi_library.h"

namespace kmi {

enum class ObjectClass : std::int32_t {
  Feed = 0,
  NetworkSetting = 1,
  Device = 2,
  Language = 3,
  Pen = 4,
  JobDefinition = 5,
  ControllerSetting = 6,
  DeviceList = 7,
  DevicesOfType = 8,
  DeviceErrors = 9,
  DeviceWarnings = 10,
  DeviceWaitings = 11,
  ScannerTemplate = 12,
};

// What one call addresses: the class, the index words sent in front of each request, and the session.
struct AttributeTarget {
  ObjectClass object_class;
  std::vector<LONG> index;
  std::shared_ptr<SessionRecord> session;
};

enum class ReadMode : LONG { Defaults = 0, Current = 1 };

// The caller's arrays of an attribute call: `count` ids, and for each of `objects` objects `count` value
// pointers and `count` statuses, objects outermost.
struct AttributeArrays {
  std::int32_t count;
  const std::int32_t* ids;
  void* const* values;
  std::int32_t* statuses;
};

// Reads the attributes of `objects` objects. 0 when every status is 0, 26 when some is not; a failing
// procedure's code (or 21, or 2 for an answer that breaks the size rules) with every status left at 2.
LONG read_attributes(const AttributeTarget& target, const AttributeArrays& arrays, LONG objects, ReadMode mode);

// Writes the attributes of `objects` objects; every value pointer must name a value. A text too long for its
// attribute is sent cut, with status 19. 0 or 26 by the statuses the controller returns; a failing procedure's
// code with every status left at 2.
LONG write_attributes(const AttributeTarget& target, const AttributeArrays& arrays, LONG objects);

// Procedure 33: the number of objects of the target's class under `index` (-1 for all).
LONG count_objects(const AttributeTarget& target, LONG index, std::int32_t* count);

// Procedure 35: a list of the target's class (7 to 11) under `key`. `count` holds the capacity of the arrays
// on entry and the controller's total on return; at most the capacity is copied. `second` only for the
// errors of a device. On failure the count and the arrays are left alone.
LONG read_device_list(const AttributeTarget& target, LONG key, std::int32_t* count, std::int32_t* first,
                      std::int32_t* second);

}  // namespace kmi
