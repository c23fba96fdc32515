// Which raster operations HP-GL/2 merge control can draw, and the MIX to operation-pair conversion.

#include "vector/raster_operations.h"

#include "fills/fills.h"
#include "vector/path_output.h"

namespace {

// Ternary operation of each two-operand code 1..16 (code - 1 indexes the table).
constexpr std::uint8_t kRopOfMixCode[16] = {0x00, 0x05, 0x0A, 0x0F, 0x50, 0x55, 0x5A, 0x5F,
                                            0xA0, 0xA5, 0xAA, 0xAF, 0xF0, 0xF5, 0xFA, 0xFF};

// By the 4-bit function of pattern and destination: bit 0 strokes, bit 1 strokes together with a fill.
constexpr std::uint8_t kStrokeAbility[16] = {3, 0, 1, 3, 0, 0, 0, 0, 1, 0, 3, 1, 3, 0, 1, 3};
constexpr std::uint8_t kCanStroke = 0x1;
constexpr std::uint8_t kCanStrokeWithFill = 0x2;

std::uint32_t RopOfMixCode(std::uint32_t code) { return kRopOfMixCode[(code - 1) & 0xF]; }

}  // namespace

std::uint32_t MixToRop4(MIX mix) { return RopOfMixCode(mix & 0xFF) | RopOfMixCode((mix >> 8) & 0xFF) << 8; }

int IsRopSupported(PDEV* pdev, std::uint32_t rop, std::uint32_t path_mode) {
  if ((path_mode & kPathStroke) == 0) return 1;
  const std::uint32_t r = ForegroundRop(rop);
  const std::uint8_t ability = kStrokeAbility[(r & 3) | ((r >> 2) & 0xC)];
  if (!HasPlotFlag(*pdev->Definition, kPlotAllRops) && (ability & kCanStroke) == 0) return 0;
  if ((path_mode & kPathFill) != 0) return (ability & kCanStrokeWithFill) != 0 ? 1 : 0;
  return 1;
}
