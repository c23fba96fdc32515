// PCL commands inside the HP-GL/2 stream: language switches, raster graphics, image configuration and
// palette entries, relative cursor moves and source transparency.

#include <cstdint>

#include "output/output_stream.h"

namespace {

// PCL takes at most 32767 per relative move.
constexpr std::int64_t kLargestMove = 32767;

std::int32_t Red(std::uint32_t bgr) { return static_cast<std::int32_t>((bgr >> 16) & 0xFF); }
std::int32_t Green(std::uint32_t bgr) { return static_cast<std::int32_t>((bgr >> 8) & 0xFF); }
std::int32_t Blue(std::uint32_t bgr) { return static_cast<std::int32_t>(bgr & 0xFF); }

}  // namespace

void WriteRasterWidth(PDEV* pdev, int pixels) { FormatCommand(pdev, "\033*r#dS", pixels); }

void BeginRasterGraphics(PDEV* pdev, int rows) {
  if (pdev->RasterGraphicsOn) return;
  FormatCommand(pdev, "\033*r#dT", rows);
  WriteSpoolText(pdev, "\033*r1A");
  pdev->RasterGraphicsOn = 1;
}

void EndRasterGraphics(PDEV* pdev) {
  if (!pdev->RasterGraphicsOn) return;
  WriteSpoolText(pdev, "\033*rC");
  pdev->RasterGraphicsOn = 0;
}

void EnterPclMode(PDEV* pdev) { WriteSpoolText(pdev, "\033%0A"); }

void EnterHpglMode(PDEV* pdev) { WriteSpoolText(pdev, "\033%0B"); }

void WriteImageConfig(PDEV* pdev, int kind, int bits) {
  if (kind == 3) {
    FormatCommand(pdev, "\033*r#dU", bits == 1 ? 1 : 3);
    return;
  }
  // Colour space RGB, encoding, bits per index, then 8 bits for each primary.
  std::uint8_t config[6] = {0, 0, 0, 8, 8, 8};
  switch (kind) {
    case 0:
      config[1] = 3;
      config[2] = 0;
      break;
    case 1:
      config[1] = 1;
      config[2] = bits == 1 ? 1 : bits == 2 ? 4 : 8;
      break;
    case 2:
      config[1] = 0;
      config[2] = 3;
      break;
    default:
      return;
  }
  WriteSpoolText(pdev, "\033*v6W");
  WriteSpoolBytes(pdev, config, sizeof config);
}

void WritePaletteEntry(PDEV* pdev, int kind, std::uint32_t bgr_colour, int index) {
  switch (kind) {
    case 0:
      FormatCommand(pdev, "\033*v#da#db#dc#d", Red(bgr_colour), Green(bgr_colour), Blue(bgr_colour), index);
      break;
    case 1:
      FormatCommand(pdev, "i#da#db#dc#d", Red(bgr_colour), Green(bgr_colour), Blue(bgr_colour), index);
      break;
    case 2:
      WriteSpoolText(pdev, "I");
      break;
    default:
      break;
  }
}

void WriteRelativeMove(PDEV* pdev, int kind, std::int32_t distance) {
  if (kind != 0 && kind != 1) return;
  const bool negative = distance < 0;
  std::int64_t magnitude = negative ? -static_cast<std::int64_t>(distance) : distance;
  if (kind == 0) {
    // Pixels to decipoints (1/720 inch), rounded up.
    const std::int64_t resolution = pdev->Resolution;
    if (resolution == 0) return;
    magnitude = (resolution + magnitude * 720 - 1) / resolution;
  }
  const char* command = kind == 1 ? "\033*b#pY" : "\033&a#pH";
  while (magnitude > 0 && !IsJobFailed(*pdev)) {
    const std::int64_t piece = magnitude < kLargestMove ? magnitude : kLargestMove;
    FormatCommand(pdev, command, static_cast<std::int32_t>(negative ? -piece : piece));
    magnitude -= piece;
  }
}

void SetSourceOpaque(PDEV* pdev) {
  if (!(pdev->Flags & kTransparentModeOn)) return;
  WriteSpoolText(pdev, "\033*v1N");
  pdev->Flags &= ~kTransparentModeOn;
}

void SetSourceTransparent(PDEV* pdev) {
  if (pdev->Flags & kTransparentModeOn) return;
  WriteSpoolText(pdev, "\033*v0N");
  pdev->Flags |= kTransparentModeOn;
}
