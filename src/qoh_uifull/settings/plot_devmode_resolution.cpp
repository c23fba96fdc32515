#include <cstddef>

#include "settings/debug_trace.h"
#include "settings/plot_devmode.h"

namespace {

// The resolution table: 16 rows (4 qualities × 4 print contents) of 4 colour columns, kept inside the
// quality list from its fifth entry on.
constexpr std::size_t kTableStart = 4;
constexpr std::int32_t kAxisSize = 4;
constexpr std::int32_t kFallbackResolution = 300;
constexpr std::int32_t kHighestPlainResolution = 600;
static_assert(offsetof(PrinterDescription, QualVal) + kTableStart * sizeof(std::int32_t) == 3888);
static_assert(kTableStart + 16 * 4 <= sizeof(PrinterDescription::QualVal) / sizeof(std::int32_t));

bool InAxis(std::int32_t value) { return value >= 0 && value < kAxisSize; }

// The table's entry; 0 with a trace line when an index lies outside it. Indices that came from the
// description's default choices name themselves in the trace.
std::int32_t TableResolution(const PrinterDescription& p, std::int32_t quality, std::int32_t content,
                             std::int32_t column, bool fromDefaults) {
  if (!fromDefaults && !(InAxis(quality) && InAxis(content))) {
    DebugTrace("Error in Resolution array!!!");
    return 0;
  }
  if (!InAxis(quality)) {
    DebugTrace("Error with iQuality in array with default!!!");
    return 0;
  }
  if (!InAxis(content)) {
    DebugTrace("Error with iPrintContent in array with default!!!");
    return 0;
  }
  if (!InAxis(column)) {
    DebugTrace("Error with iColor in array with default!!!");
    return 0;
  }
  const std::size_t index = kTableStart + static_cast<std::size_t>(16 * quality + 4 * content + column);
  return static_cast<std::uint16_t>(p.QualVal[index]);
}

void SetResolution(DriverDevMode& d, std::int32_t resolution) {
  d.Resolution = static_cast<std::uint16_t>(resolution);
  d.dmPublic.dmPrintQuality = d.dmPublic.dmYResolution = static_cast<SHORT>(resolution);
}

}  // namespace

void CPlotDevMode::ApplyResolutionTable(HANDLE printer, DriverDevMode* devMode,
                                        const PrinterDescription* description) {
  if (!printer || !devMode || !description) return;
  DriverDevMode& d = *devMode;
  const PrinterDescription& p = *description;
  if (d.LowerResolution) {
    SetResolution(d, kFallbackResolution);
    return;
  }
  std::int32_t column = 1;
  if (p.ColAvCopy) {
    if (d.dmPublic.dmColor != DMCOLOR_MONOCHROME && d.dmPublic.dmColor != DMCOLOR_COLOR) {
      d.dmPublic.dmColor = static_cast<SHORT>(d.Color ? DMCOLOR_MONOCHROME : DMCOLOR_COLOR);
    }
    column = 2 - d.dmPublic.dmColor;
  }
  std::int32_t quality = d.Quality;
  std::int32_t content = d.PrintContent;
  const bool fromDefaults = quality == kNotSet || content == kNotSet;
  if (fromDefaults) {
    // The printer decides: take the description's default choices of both lists.
    quality = p.DefQual;
    content = p.ContDef;
  }
  const std::int32_t resolution = TableResolution(p, quality, content, column, fromDefaults);
  SetResolution(d, resolution > 0 ? resolution : kFallbackResolution);
  if (resolution > kHighestPlainResolution) DebugTrace("Resolution greater then 600!!!");
}
