#pragma once
// The elements of a profile text in writing order: where each value lives and what the reader does with it.

#include <cstdint>
#include <span>
#include <string_view>

enum class ProfileValueKind : std::uint8_t {
  kModel,      // the description's model code, not a settings field
  kInt32,      // fields of the settings record, at `offset`
  kInt16,
  kUInt16,
  kDouble,
  kText,       // `chars` UTF-16 units, NUL-terminated
  kStampInt,   // fields of the stamp record, at `offset`
  kStampText,
};

enum class ProfileReadRule : std::uint8_t {
  kStore,               // stored; an absent element stores 0
  kModelCheck,          // must be the printer's model code (1021); not stored
  kOneOf,               // stored, then must be `first` or `second`
  kRange,               // stored, then must lie within `first` to `second`
  kResolution,          // stored; also sets the print quality and the y resolution; then the range check
  kPaperSize,           // stored; also dmPaperSize := value + 258
  kCopies,              // stored; also dmCopies := value
  kKeepWhenAbsent,      // an absent (or empty, for texts) element leaves the field as it was
  kMinusOneWhenAbsent,  // an absent element stores -1
  kNotRead,             // written only
  kNotWritten,          // read only: older files carry it
  kStampRule,           // read into the stamp record by the stamp rule
};

struct ProfileElement {
  std::u16string_view name;
  ProfileValueKind kind;
  std::uint16_t offset;
  std::uint16_t chars;  // texts: the field's units, terminator included
  ProfileReadRule rule;
  std::int32_t first = 0;
  std::int32_t second = 0;
};

// The table, in writing order; the read-only elements come last.
std::span<const ProfileElement> ProfileElements();
