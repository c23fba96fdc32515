#pragma once
// The fixed device table behind the single-value reads of older callers: twenty devices by index, each with
// its device type, its parent's type and the type under which single values find it, and the mapping of
// (device type, single-value id) to a device attribute.

#include <cstdint>
#include <optional>

namespace kmi {

inline constexpr std::int32_t kNoEquivalent = -7;

// The index of the first device whose mapped type is `type`; nothing when no device has it.
std::optional<std::int32_t> device_of_mapped_type(std::int32_t type);

// The device attribute that answers a single value of a device type: the attribute id, or kNoEquivalent.
struct SingleValueLookup {
  bool type_known;                        // the map has rows of the device type
  std::optional<std::int32_t> attribute;  // set when a row of the type has the id
};
SingleValueLookup device_attribute_of(std::int32_t type, std::int32_t single_value_id);

}  // namespace kmi
