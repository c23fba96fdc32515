// HP-GL/2 state kept in the device record: each command goes out only when the state it sets changes.
// Instructions end an open "PE" first, since inside it every byte would be read as a number.

#include <cstdint>

#include "output/output_stream.h"
#include "output/wrapping_math.h"

namespace {

bool TakesPixelPlacement(const PDEV& pdev) { return HasPlotFlag(*pdev.Definition, kPlotPixelPlacement); }

constexpr std::uint32_t kPlacementOne = 0x1;
constexpr std::uint32_t kPlacementForced = 0x80;
constexpr std::int16_t kSourceCopy = 0xCC;

constexpr int kSolidFill = 6;
constexpr int kRasterPatternFill = 7;
constexpr int kLastRasterPattern = 8;
constexpr int kDefaultRasterPattern = 1;

}  // namespace

void WritePenCount(PDEV* pdev, int pens) {
  EndEncodedPolyline(pdev);
  FormatCommand(pdev, "NP#d", pens);
}

void WritePenColour(PDEV* pdev, std::uint32_t bgr_colour, int pen) {
  EndEncodedPolyline(pdev);
  FormatCommand(pdev, "PC#d,#d,#d,#d", pen, static_cast<std::int32_t>((bgr_colour >> 16) & 0xFF),
                static_cast<std::int32_t>((bgr_colour >> 8) & 0xFF), static_cast<std::int32_t>(bgr_colour & 0xFF));
}

void ResetInputWindow(PDEV* pdev) {
  if (!(pdev->Flags & kInputWindowSet)) return;
  pdev->Flags &= ~kInputWindowSet;
  EndEncodedPolyline(pdev);
  WriteSpoolText(pdev, "IW");
}

void SetInputWindow(PDEV* pdev, const RECTL& rectangle) {
  std::int32_t width = WrappingSubtract(rectangle.right, rectangle.left);
  std::int32_t height = WrappingSubtract(rectangle.bottom, rectangle.top);
  if (width != 0 && height != 0) {
    if (width < pdev->MinWindowSize) width = pdev->MinWindowSize;
    if (height < pdev->MinWindowSize) height = pdev->MinWindowSize;
  }
  const std::int32_t window[4] = {rectangle.left, rectangle.top, WrappingAdd(rectangle.left, width),
                                  WrappingAdd(rectangle.top, height)};
  if ((pdev->Flags & kInputWindowSet) && pdev->InputWindow[0] == window[0] && pdev->InputWindow[1] == window[1] &&
      pdev->InputWindow[2] == window[2] && pdev->InputWindow[3] == window[3]) {
    return;
  }
  for (int i = 0; i < 4; ++i) pdev->InputWindow[i] = window[i];
  pdev->Flags |= kInputWindowSet;
  EndEncodedPolyline(pdev);
  // With "PP1" in force the printer covers the exclusive edges itself; otherwise the last pixel is named.
  const bool exclusive_edges = TakesPixelPlacement(*pdev) && !(pdev->Flags & kPixelPlacementZero);
  const std::int32_t inset = exclusive_edges ? 0 : 1;
  FormatCommand(pdev, "IW#d,#d,#d,#d", window[0], WrappingSubtract(window[3], inset),
                WrappingSubtract(window[2], inset), window[1]);
}

void SetPixelPlacement(PDEV* pdev, std::uint32_t mode) {
  const bool wants_one = (mode & kPlacementOne) != 0;
  const bool one_in_force = !(pdev->Flags & kPixelPlacementZero);
  if (!(mode & kPlacementForced) && wants_one == one_in_force) return;
  if (wants_one) {
    pdev->Flags &= ~kPixelPlacementZero;
  } else {
    pdev->Flags |= kPixelPlacementZero;
  }
  const bool takes_placement = TakesPixelPlacement(*pdev);
  if (takes_placement) {
    EndEncodedPolyline(pdev);
    WriteSpoolText(pdev, wants_one ? "PP1" : "PP0");
  }
  if (pdev->Flags & kInputWindowSet) {
    const RECTL window{pdev->InputWindow[0], pdev->InputWindow[1], pdev->InputWindow[2], pdev->InputWindow[3]};
    // A stored window that no longer matches makes the next SetInputWindow write it again.
    pdev->InputWindow[0] = WrappingSubtract(pdev->InputWindow[0], 1);
    if (takes_placement) SetInputWindow(pdev, window);
  }
}

void WriteMergeControl(PDEV* pdev, std::uint32_t rop) {
  const auto mode = static_cast<std::int16_t>(rop & 0xFF);
  if (mode == pdev->MergeMode) return;
  EndEncodedPolyline(pdev);
  pdev->MergeMode = mode;
  if (mode == kSourceCopy) {
    WriteSpoolText(pdev, "MC0");
  } else {
    FormatCommand(pdev, "MC1,#d", static_cast<std::int32_t>(mode));
  }
}

void SelectFillType(PDEV* pdev, int index, int parameter) {
  if (index < 0 || index > kRasterPatternFill) index = kSolidFill;
  if (index == kRasterPatternFill && (parameter < 0 || parameter > kLastRasterPattern)) {
    parameter = kDefaultRasterPattern;
  }
  const auto state = static_cast<std::int16_t>(index == kRasterPatternFill ? kRasterPatternFill + parameter : index);
  if (state == pdev->FillTypeState) return;
  pdev->FillTypeState = state;
  EndEncodedPolyline(pdev);
  static constexpr const char* kFillTypes[] = {"FT3,#d,0", "FT3,#d,90", "FT3,#d,135", "FT3,#d,45",
                                               "FT4,#d,0", "FT4,#d,45", "FT",         "FT11,#d"};
  FormatCommand(pdev, kFillTypes[index], parameter);
}
