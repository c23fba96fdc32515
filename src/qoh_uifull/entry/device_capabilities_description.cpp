// The device-capability indices that the printer's description answers alone.

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "entry/device_capabilities_answers.h"
#include "gdi/wingdi.h"

namespace {

// orientation, paper size, length, width, colour and form name; with the default source when the model
// names its media sources
constexpr DWORD kBaseFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COLOR | DM_FORMNAME;
static_assert(kBaseFields == 0x1080F);
// Description sizes are in millimetres, while the extents are answered in tenths.
constexpr std::int64_t kTenthsPerMm = 10;
constexpr std::int64_t kLargestExtent = 32767;
// The resolution table lies in the quality list from its fifth entry on: 64 entries.
constexpr std::size_t kResolutionTableStart = 4;
constexpr std::size_t kResolutionTableSize = 64;
static_assert(kResolutionTableStart + kResolutionTableSize <= sizeof(PrinterDescription::QualVal) / sizeof(std::int32_t));
constexpr std::int32_t kLowestCalibratedResolution = 300;

// With a caller's DEVMODE its own dmFields is the start. Otherwise the base set is used, plus
// DM_DEFAULTSOURCE when the model has media sources. Collate, copies and duplex are added in both
// cases from the description.
DWORD Fields(const PrinterDescription& d, const DEVMODEW* devMode) {
  DWORD fields = devMode ? devMode->dmFields : kBaseFields | (d.MedSource ? DM_DEFAULTSOURCE : 0u);
  if (d.CollateAvail) fields |= DM_COLLATE;
  if (d.CopiesFieldAv) fields |= DM_COPIES;
  if (d.DuplexFieldAv) fields |= DM_DUPLEX;
  return fields;
}

// Two 16-bit coordinates packed as a POINTS.
DWORD PackedPoint(std::int64_t x, std::int64_t y) {
  // x goes in the low word and y in the high word, each cut to 16 bits. This is why the maximum
  // extent is capped at 32767 before packing.
  return static_cast<DWORD>(static_cast<WORD>(x)) | (static_cast<DWORD>(static_cast<WORD>(y)) << 16);
}

// The product is computed in 64 bits, so large millimetre values cannot overflow before the cap.
std::int64_t Tenths(std::int32_t millimetres) { return millimetres * kTenthsPerMm; }

// With a null output only the count is returned.
DWORD Resolutions(const PrinterDescription& d, LONG* output) {
  // A calibrated model reports one resolution: the highest of the 64 table entries, but never
  // below 300. Example: a table peaking at 200 reports 300 × 300.
  if (d.CalRes) {
    const auto* table = d.QualVal + kResolutionTableStart;
    const std::int32_t best =
        std::max(*std::max_element(table, table + kResolutionTableSize), kLowestCalibratedResolution);
    if (output) output[0] = output[1] = best;
    return 1;
  }
  DWORD count = 0;
  // ResNum is clamped to 0..size of ResVal, so a negative or oversized count reads no entry
  // outside the array.
  const std::int32_t listed = std::clamp<std::int32_t>(d.ResNum, 0, static_cast<std::int32_t>(std::size(d.ResVal)));
  for (std::int32_t i = 0; i < listed; ++i) {
    // Unset entries are skipped and not counted, so the written pairs stay packed with x = y each.
    if (d.ResVal[i] == kNotSet) continue;
    if (output) output[2 * count] = output[2 * count + 1] = d.ResVal[i];
    ++count;
  }
  return count;
}

}  // namespace

DWORD AnswerDescriptionCapability(const PrinterDescription& d, WORD capability, void* output,
                                  const DEVMODEW* devMode) {
  switch (capability) {
    case DC_FIELDS:
      return Fields(d, devMode);
    case DC_MINEXTENT:
      return PackedPoint(Tenths(d.FWMin), Tenths(d.FLMin));
    case DC_MAXEXTENT:
      // Example: FWMax 5000 mm gives 50000 tenths, which is capped to 32767 so it fits the 16-bit
      // word.
      return PackedPoint(std::min(Tenths(d.FWMax), kLargestExtent), std::min(Tenths(d.FLMax), kLargestExtent));
    case DC_DUPLEX:
      // The duplex, copies, collate and colour answers pass the description's field values through
      // unchanged.
      return static_cast<DWORD>(d.DuplexFieldAv);
    case DC_ENUMRESOLUTIONS:
      return Resolutions(d, static_cast<LONG*>(output));
    case DC_COPIES:
      return static_cast<DWORD>(d.CopMax);
    case DC_COLLATE:
      return static_cast<DWORD>(d.CollateAvail);
    case DC_COLORDEVICE:
      return static_cast<DWORD>(d.ColAv);
    default:
      return 0;
  }
}
