#pragma once
// What a fold program stands for on the integrated folder's page, the limits of its lengths, and the small
// conversions the page makes between the program's units and its own.

#include <cstdint>
#include <string_view>

class IFoldTemplate;

// Lengths on the page: whole millimetres or tenths of an inch.
inline constexpr int kFoldUnitMillimetres = 0;
inline constexpr int kFoldUnitTenthsOfInch = 1;

struct FoldProgramSettings {
  std::int32_t eFoldAction;
  std::int32_t eFoldMethod;
  std::int32_t bUseDefaultPacketSize;
  std::int32_t iWidth;
  std::int32_t iHeight;
  std::int32_t iBindingStrip;
};

inline constexpr std::int32_t kConstraintList = 0;
inline constexpr std::int32_t kConstraintRange = 1;

// The allowed values of one length: a list of one or two values, or a closed range.
struct FoldValueConstraint {
  std::int32_t kind;
  std::int32_t unit;
  std::int32_t countOrMinimum;  // list: number of values; range: minimum
  std::int32_t firstOrMaximum;  // list: first value; range: maximum
  std::int32_t second;          // list only
  std::int32_t defaultValue;
  std::int32_t defaultUnit;
};

struct CodeTextPair {
  std::int32_t code;
  std::int32_t textId;
};

// Program lengths in whole millimetres; the height only for a full fold, the strip only with a binding strip.
FoldProgramSettings MakeFoldProgramSettings(const IFoldTemplate& program);
// Compares only what the fold uses: sizes not with the default packet size, the height only for a full fold,
// the strip only with the binding edge method.
bool EqualFoldProgramSettings(const FoldProgramSettings& first, const FoldProgramSettings& second);
// Between the two units; any other pair of units leaves the value as it is.
float ConvertFoldUnit(int value, int fromUnit, int toUnit);
float ToDisplayUnit(int millimetres, int unit);
// The allowed value nearest to `value` (the first listed on a tie).
int SnapToConstraint(const FoldValueConstraint& constraint, int value);
// The default in the unit of the limits.
int GetConstraintDefault(const FoldValueConstraint& constraint);
// The text id of `code`, -1 when the table has none.
int FindTextId(const CodeTextPair* table, int count, int code);
// A typed length: whole millimetres, or with `tenths` inches read as a decimal number and given in tenths.
int FoldValueTextToInt(std::u16string_view text, bool tenths);
