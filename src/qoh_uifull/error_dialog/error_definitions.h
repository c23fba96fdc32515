#pragma once
// The error table of the error dialog: what each error code shows, and the Windows error codes (passed shifted
// left by 16 bits) that stand for a row of it.

#include <cstddef>
#include <cstdint>
#include <span>

// One row: text ids of the string table (0 = none) and the icon resource.
struct ErrorDefinition {
  std::int32_t code = 0;
  std::int32_t titleId = 0;
  std::int32_t messageId = 0;
  std::int32_t whatToDoId = 0;
  std::int32_t iconId = 0;
  std::int32_t technicalInfoId = 0;
  std::int32_t checkBoxId = 0;
  std::int32_t reserved = 0;
};
static_assert(offsetof(ErrorDefinition, iconId) == 16 && offsetof(ErrorDefinition, checkBoxId) == 24);
static_assert(sizeof(ErrorDefinition) == 32);

inline constexpr int kErrorDefinitionCount = 24;

// Fills `row` with the row of the code (a Windows code shifted left by 16 bits goes through the map first);
// the check-box text id only when `withCheckBox` is non-zero. Answers 1, or 0 when no row matches.
int FindErrorDefinition(int code, ErrorDefinition* row, int withCheckBox);

// The table's rows in code order, for those who list its texts.
std::span<const ErrorDefinition> ErrorDefinitions();
