#pragma once
// What the queue parsers read of one Setting element of a queue capability document, and the member groups of
// QueueCapsInfo that a setting reader fills (the caller's members, by reference).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The kind that a setting's Type attribute names: "EnumRange", "DoubleRange", "IntegerRange", else none.
enum class RangeKind { kNone, kEnumeration, kDouble, kInteger };

// What ReadSetting learns of a setting.
struct SettingProbe {
  int present = 0;
  std::u16string defaultText;
  int allowedCount = 0;  // AllowedValue elements anywhere under the setting
  RangeKind rangeKind = RangeKind::kNone;
};

// An enumerated setting: usable flag, default code, number of codes and the list of distinct codes.
struct EnumSettingGroup {
  std::int32_t& supported;
  std::int32_t& defaultCode;
  std::int32_t& count;
  std::span<std::int32_t> codes;
};

// Whether ReadEnumSetting keeps the group's default code and count as the record holds them, or starts them
// at 0.
enum class EnumStart { kAsHeld, kFromZero };

// A ranged setting: usable flag, default, minimum and maximum.
template <class Number>
struct RangeSettingGroup {
  std::int32_t& supported;
  Number& defaultValue;
  Number& minimum;
  Number& maximum;
};

// The first `count` entries of a list of `capacity`, as far as they lie inside it.
constexpr std::size_t HeldEntries(std::int32_t count, std::size_t capacity) {
  return count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), capacity);
}
