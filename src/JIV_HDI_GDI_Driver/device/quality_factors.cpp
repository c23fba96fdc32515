/*
 * Picks the factors by the driver's answer to the host-levels escape: failure means an older
 * driver, a nonzero word means per-level escapes, and zero means one escape with all three
 * factors. Levels outside 1 to 6 leave their factors at 0.
 */
#include "device/quality_factors.h"

#include <array>

#include "device/escape_words.h"
#include "device/private_escapes.h"

namespace jiv_gdi {

namespace {

bool ValidLevel(int level) { return level >= 1 && level <= 6; }

// The factors of older drivers that leave the quality to the host: raster levels 1 to 6, OLE levels 1 to 6.
constexpr std::int32_t kBuiltInRaster[6][2] = {{5, 5}, {4, 5}, {3, 4}, {2, 3}, {1, 2}, {1, 1}};
constexpr std::int32_t kBuiltInOle[6] = {6, 5, 4, 3, 2, 1};

QualityFactors FromHostLevels(HDC dc, int raster_level, int ole_level) {
  QualityFactors factors;
  if (ValidLevel(raster_level)) {
    std::array<std::int32_t, 2> raster{};
    // Levels index consecutive escapes: raster level 3 asks kEscapeRasterLevel1 + 2, and OLE
    // levels work the same way from kEscapeOleLevel1.
    AskEscape(dc, kEscapeRasterLevel1 + raster_level - 1, &raster);
    factors.raster_lower = raster[0];
    factors.raster_upper = raster[1];
  }
  if (ValidLevel(ole_level)) {
    std::array<std::int32_t, 1> ole{};
    AskEscape(dc, kEscapeOleLevel1 + ole_level - 1, &ole);
    factors.ole = ole[0];
  }
  return factors;
}

QualityFactors FromOlderDriver(HDC dc, int raster_level, int ole_level) {
  std::array<std::int32_t, 1> table_defined{};
  AskEscape(dc, kEscapeQualityTable, &table_defined);
  // With a quality table the host levels are ignored, and the job's quality class alone picks a
  // fixed triple.
  if (table_defined[0] != 0) {
    std::array<std::int32_t, 1> quality_class{};
    AskEscape(dc, kEscapeQualityClass, &quality_class);
    switch (quality_class[0]) {
      case 0: return {4, 5, 2};
      case 2: return {1, 2, 1};
      default: return {2, 3, 1};
    }
  }
  QualityFactors factors;
  if (ValidLevel(raster_level)) {
    // Raster level 3 reads row 2, giving lower 3 and upper 4.
    factors.raster_lower = kBuiltInRaster[raster_level - 1][0];
    factors.raster_upper = kBuiltInRaster[raster_level - 1][1];
  }
  if (ValidLevel(ole_level)) factors.ole = kBuiltInOle[ole_level - 1];
  return factors;
}

}  // namespace

QualityFactors QueryQualityFactors(HDC printer_dc, int raster_level, int ole_level) {
  std::array<std::int32_t, 1> host_levels{};
  // The return value is checked before the word, so a failed escape and an answer of 0 take
  // different paths even though both leave the word at 0.
  if (AskEscape(printer_dc, kEscapeHostLevels, &host_levels) <= 0)
    return FromOlderDriver(printer_dc, raster_level, ole_level);
  if (host_levels[0] != 0) return FromHostLevels(printer_dc, raster_level, ole_level);
  std::array<std::int32_t, 3> driver_factors{};
  AskEscape(printer_dc, kEscapeDriverFactors, &driver_factors);
  return {driver_factors[0], driver_factors[1], driver_factors[2]};
}

}  // namespace jiv_gdi
