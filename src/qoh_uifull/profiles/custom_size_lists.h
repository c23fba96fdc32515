#pragma once
// The rules of the custom size lists: how an entry is made from a size typed in millimetres, typed in inches
// or taken from a printer form (the typed unit is exact, the other follows), and the check of a size against
// the printer's custom-size limits in the unit of the dialog.

#include <cstdint>
#include <string>

#include "profiles/custom_size_entry.h"

struct PrinterDescription;

// Whole millimetres, as typed.
CustomSizeEntry CustomSizeFromMillimetres(std::u16string name, std::int32_t widthMm, std::int32_t lengthMm);
// Hundredths of an inch, as typed.
CustomSizeEntry CustomSizeFromInches(std::u16string name, std::int32_t widthInch, std::int32_t lengthInch);
// Thousandths of a millimetre, as the printer's form list gives them; `metric` nonzero: entered in millimetres.
CustomSizeEntry CustomSizeFromForm(std::u16string name, std::int32_t widthMicrons, std::int32_t lengthMicrons,
                                   int metric);

// Thousandths of a millimetre in hundredths of an inch, to the nearest; an exact half rounds down.
std::int32_t MicronsToHundredthsInch(std::int32_t microns);

// The custom-size limits in the dialog's unit: tenths of a millimetre (metric) or hundredths of an inch.
struct CustomSizeBounds {
  std::int32_t minWidth;
  std::int32_t maxWidth;
  std::int32_t minLength;
  std::int32_t maxLength;
};
CustomSizeBounds CustomSizeBoundsFor(const PrinterDescription& description, int metric);

// 1 when the record's width and length in the dialog's unit lie within the bounds (inclusive), else 0. Only the
// numbers of that unit count, whatever unit the size was entered in.
int IsWithinCustomSizeBounds(const CustomSizeRecord& record, const CustomSizeBounds& bounds, int metric);
