#pragma once
// Limits of the length edits of the option dialogs. The printer description gives them in millimetres;
// settings in tenths of an inch use their tenth-of-inch form. Edits pass the tenth-of-inch pair first and
// the millimetre pair second, with the settings' UnitsMM choosing between them.

#include <cstdint>

#include "ui/afxstr.h"

// A description value in millimetres beside its tenth-of-inch form.
struct UnitValue {
  std::int32_t mm = 0;
  std::int32_t inch = 0;
  std::int32_t In(std::int32_t unitsMm) const { return unitsMm ? mm : inch; }
};

struct UnitRange {
  UnitValue min;
  UnitValue max;
};

// The tenth-of-inch form of millimetres: × 100 / 254, plus 1 when the dropped fraction is above 0.5.
std::int32_t TenthInchForm(std::int32_t mm);
UnitValue FromMillimetres(std::int32_t mm);
UnitRange RangeFromMillimetres(std::int32_t min, std::int32_t max);

// A length in points of 1/72 inch in the settings' unit, rounded as the tenth-of-inch form is.
std::int32_t PointsInUnit(std::int32_t points, std::int32_t unitsMm);

// "[ min  ...  max ]" of the range in the settings' unit.
CString RangeText(const UnitRange& range, std::int32_t unitsMm);

// Brings the value into the range of the settings' unit; true when it lay inside already.
bool ClampSigned(std::int32_t& value, const UnitRange& range, std::int32_t unitsMm);
bool ClampUnsigned(std::uint32_t& value, const UnitRange& range, std::int32_t unitsMm);
