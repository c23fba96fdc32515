#pragma once
// The fixed vocabularies of the queue documents: status and reason names with their status codes, and
// the value names of the queue settings with their codes. Rows are fixed byte layouts; names are exact,
// letter case included.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/wintypes.h"

// A status or reason name (at most 55 units and a terminator), the number of its display text and the
// status code it stands for (999 for every error and warning reason).
struct StatusReasonRow {
  char16_t name[56];
  std::int32_t textId;
  std::int32_t statusCode;
};
static_assert(offsetof(StatusReasonRow, name) == 0);
static_assert(offsetof(StatusReasonRow, textId) == 112);
static_assert(offsetof(StatusReasonRow, statusCode) == 116);
static_assert(sizeof(StatusReasonRow) == 120);

// A value name of a queue setting (at most 55 units and a terminator), its code (-1 for a value without a
// code of its own) and the setting it belongs to (at most 31 units and a terminator).
struct CapabilityValueRow {
  char16_t valueName[56];
  std::int32_t value;
  char16_t category[32];
};
static_assert(offsetof(CapabilityValueRow, valueName) == 0);
static_assert(offsetof(CapabilityValueRow, value) == 112);
static_assert(offsetof(CapabilityValueRow, category) == 116);
static_assert(sizeof(CapabilityValueRow) == 180);

extern const std::array<StatusReasonRow, 33> StatusReasonTable;
extern const std::array<CapabilityValueRow, 53> CapabilityValueTable;

// 1 with the status code of the first row named exactly so; 0 (status untouched) when no row is and for
// an empty name.
BOOL LookupStatusReason(std::span<const StatusReasonRow> table, std::u16string name, std::int32_t& status);

// 1 with the code of the first row whose value name is exactly the given one, whatever its category; 0
// (value untouched) when none is.
BOOL LookupCapabilityValue(std::span<const CapabilityValueRow> table, std::u16string valueName, std::int32_t& value);

// 1 with the value name of the first row, in table order, of that category and that code; 0 (name
// untouched) when none is. Names that share a code answer as the first of them.
BOOL LookupCapabilityName(std::span<const CapabilityValueRow> table, std::int32_t value, std::u16string category,
                          std::u16string& valueName);
