/*
 * Reads from the printer driver who chooses image quality. A failed host-levels escape falls back
 * to the quality-table escape, and an undefined table gives levels 4 and 6. An answer of 1 fetches
 * the driver's two default levels, and any other answer gives zeros.
 */
#include "device/quality_defaults.h"

#include <array>

#include "device/escape_words.h"
#include "device/private_escapes.h"

namespace jiv_gdi {

namespace {
constexpr int kOlderDriverRasterLevel = 4;
constexpr int kOlderDriverOleLevel = 6;
}  // namespace

QualityDefaults AskQualityDefaults(HDC printer_dc) {
  std::array<std::int32_t, 1> host_levels{};
  if (AskEscape(printer_dc, kEscapeHostLevels, &host_levels) <= 0) {
    std::array<std::int32_t, 1> table_defined{};
    AskEscape(printer_dc, kEscapeQualityTable, &table_defined);
    if (table_defined[0] != 0) return {};
    return {true, kOlderDriverRasterLevel, kOlderDriverOleLevel};
  }
  if (host_levels[0] != 1) return {};
  std::array<std::int32_t, 2> levels{};
  AskEscape(printer_dc, kEscapeDefaultLevels, &levels);
  return {true, levels[0], levels[1]};
}

}  // namespace jiv_gdi
