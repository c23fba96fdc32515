#pragma once
// The single values of older callers, asked for by device type and single-value id and answered through the
// device table and the device family's reads.

#include <cstdint>

namespace kmi {

// One device value into `value` (an integer, or a text buffer of the id's capacity): the id 10828 is the
// device's status as the library derives it; any other id is mapped to one attribute of the first device of
// the type. 22 for an id without an equivalent (or a type without a device), 14 for an id the type does not
// know, 5 for an unknown type.
int device_single_value(std::uint32_t session, std::int32_t type, std::int32_t id, void* value);

}  // namespace kmi
