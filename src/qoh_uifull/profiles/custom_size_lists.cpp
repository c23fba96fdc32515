/*
 * Builds custom size entries from a size typed in millimetres, typed in inches, or given in
 * microns by a printer form, and checks records against the printer's custom-size limits. Each
 * builder fills the name, both the tenths-of-a-millimetre and the hundredths-of-an-inch fields,
 * and the flag word for the entered unit. CustomSizeBoundsFor gives the limits in the dialog's
 * unit, and IsWithinCustomSizeBounds compares the record fields of that same unit against them,
 * inclusive.
 */
#include "profiles/custom_size_lists.h"

#include <utility>

#include "entry/measures.h"
#include "settings/printer_description.h"

namespace {

// 25.4 mm to the inch makes a hundredth of an inch 0.254 mm, that is 254 microns.
constexpr std::int32_t kMicronsPerHundredthInch = 254;

std::int32_t ToInch(std::int32_t tenthsMm) {
  return static_cast<std::int32_t>(TenthsMmToHundredthsInch(static_cast<std::uint32_t>(tenthsMm)));
}

bool Within(std::int32_t value, std::int32_t low, std::int32_t high) { return value >= low && value <= high; }

}  // namespace

CustomSizeEntry CustomSizeFromMillimetres(std::u16string name, std::int32_t widthMm, std::int32_t lengthMm) {
  CustomSizeEntry entry;
  entry.name = std::move(name);
  // Tenths of a millimetre from whole millimetres: 210 mm gives 2100.
  entry.length = lengthMm * 10;
  entry.width = widthMm * 10;
  entry.lengthInch = static_cast<std::int32_t>(MmToHundredthsInch(static_cast<std::uint32_t>(lengthMm)));
  entry.widthInch = static_cast<std::int32_t>(MmToHundredthsInch(static_cast<std::uint32_t>(widthMm)));
  entry.flagWord = kEnteredInMillimetres;
  return entry;
}

CustomSizeEntry CustomSizeFromInches(std::u16string name, std::int32_t widthInch, std::int32_t lengthInch) {
  CustomSizeEntry entry;
  entry.name = std::move(name);
  entry.lengthInch = lengthInch;
  entry.widthInch = widthInch;
  entry.length = static_cast<std::int32_t>(HundredthsInchToTenthsMm(static_cast<std::uint32_t>(lengthInch)));
  entry.width = static_cast<std::int32_t>(HundredthsInchToTenthsMm(static_cast<std::uint32_t>(widthInch)));
  entry.flagWord = kEnteredInInches;
  return entry;
}

std::int32_t MicronsToHundredthsInch(std::int32_t microns) {
  const std::int32_t whole = microns / kMicronsPerHundredthInch;
  // Rounds to nearest by the remainder: 210000 microns gives 826 with remainder 196, and 392 > 254
  // rounds up to 827. A remainder of exactly 127 gives 254, which is not greater, so it stays
  // down.
  return microns % kMicronsPerHundredthInch * 2 > kMicronsPerHundredthInch ? whole + 1 : whole;
}

CustomSizeEntry CustomSizeFromForm(std::u16string name, std::int32_t widthMicrons, std::int32_t lengthMicrons,
                                   int metric) {
  CustomSizeEntry entry;
  entry.name = std::move(name);
  // Truncating division: 210050 microns gives 2100 tenths, dropping the remainder.
  entry.length = lengthMicrons / 100;
  entry.width = widthMicrons / 100;
  entry.lengthInch = MicronsToHundredthsInch(lengthMicrons);
  entry.widthInch = MicronsToHundredthsInch(widthMicrons);
  // The flag follows the dialog's unit, not the form, because a form's size is always given in
  // microns.
  entry.flagWord = metric ? kEnteredInMillimetres : kEnteredInInches;
  return entry;
}

CustomSizeBounds CustomSizeBoundsFor(const PrinterDescription& description, int metric) {
  // The minimums and the maximum length are multiplied by ten; MaxPlotWidth is used as it stands.
  const CustomSizeBounds tenths{description.FWMin * 10, description.MaxPlotWidth, description.FLMin * 10,
                                description.FLMax * 10};
  if (metric) return tenths;
  // In inch mode each bound is converted from its tenths value, so both modes start from the same
  // limits.
  return {ToInch(tenths.minWidth), ToInch(tenths.maxWidth), ToInch(tenths.minLength), ToInch(tenths.maxLength)};
}

int IsWithinCustomSizeBounds(const CustomSizeRecord& record, const CustomSizeBounds& bounds, int metric) {
  // Only the fields of the dialog's unit are compared; the other unit's values are ignored.
  const std::int32_t width = metric ? record.width : record.widthInch;
  const std::int32_t length = metric ? record.length : record.lengthInch;
  return Within(width, bounds.minWidth, bounds.maxWidth) && Within(length, bounds.minLength, bounds.maxLength) ? 1
                                                                                                                : 0;
}
