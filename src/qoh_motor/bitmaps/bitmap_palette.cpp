// The palette and image configuration of bitmap images, sent only when they differ from what the printer has.

#include "bitmaps/bitmap_output.h"
#include "output/output_stream.h"
#include "raster/colour_conversion.h"

namespace {

RasterPalette& CurrentSlot(PDEV* pdev) { return pdev->PaletteSelect == 0 ? pdev->PaletteA : pdev->PaletteB; }
RasterPalette& NextSlot(PDEV* pdev) { return pdev->PaletteSelect == 0 ? pdev->PaletteB : pdev->PaletteA; }

bool IsGreyPage(const PDEV& pdev) { return pdev.DevMode.dmPublic.dmColor != DMCOLOR_COLOR; }

std::uint32_t SlotColour(const RasterPalette& slot, std::uint32_t index) {
  return static_cast<std::uint32_t>(slot.Entries[index][0]) << 16 |
         static_cast<std::uint32_t>(slot.Entries[index][1]) << 8 | slot.Entries[index][2];
}

bool SlotsDiffer(const RasterPalette& a, const RasterPalette& b) {
  if (a.Count != b.Count) return true;
  if (a.Count == kDirectColourPalette) return false;
  for (std::uint32_t i = 0; i < a.Count; ++i) {
    if (SlotColour(a, i) != SlotColour(b, i)) return true;
  }
  return false;
}

void WriteEntry(PDEV* pdev, std::uint32_t colour, std::uint32_t index, bool first) {
  FormatCommand(pdev, first ? "\033*v#da#db#dc#d" : "i#da#db#dc#d", static_cast<std::int32_t>((colour >> 16) & 0xFF),
                static_cast<std::int32_t>((colour >> 8) & 0xFF), static_cast<std::int32_t>(colour & 0xFF),
                static_cast<std::int32_t>(index));
}

// Two-colour images without a palette of their own take the colours the text output set.
void WriteTwoColourPalette(PDEV* pdev, bool adjust_off) {
  const std::uint32_t colours[2] = {pdev->RasterState->TextBackColour, pdev->RasterState->TextForeColour};
  const std::uint32_t printer_defaults[2] = {0xFFFFFF, 0x000000};
  for (std::uint32_t index = 0; index < 2; ++index) {
    std::uint32_t colour = colours[index];
    ApplyGreyConversion(pdev, &colour, true, adjust_off);
    if ((colour & 0xFFFFFF) == printer_defaults[index]) continue;
    WriteEntry(pdev, colour, index, true);
    WriteSpoolText(pdev, "I");
  }
}

void WriteSlotEntries(PDEV* pdev, const RasterPalette& slot, bool adjust_off) {
  const bool grey_page = IsGreyPage(*pdev);
  if (slot.Count == kDirectColourPalette) {
    // Direct colour needs no palette, except when a grey page turns it into 8-bit grey indexes.
    if (!grey_page) return;
    for (std::uint32_t i = 0; i < 256; ++i) WriteEntry(pdev, i << 16 | i << 8 | i, i, i == 0);
    WriteSpoolText(pdev, "I");
    return;
  }
  if (slot.Count == 0) return;
  for (std::uint32_t i = 0; i < slot.Count; ++i) {
    std::uint32_t colour = SlotColour(slot, i);
    ApplyGreyConversion(pdev, &colour, grey_page, adjust_off);
    WriteEntry(pdev, colour, i, i == 0);
  }
  WriteSpoolText(pdev, "I");
}

}  // namespace

int FindPaletteIndex(PDEV* pdev, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  const RasterPalette& slot = NextSlot(pdev);
  if (slot.Count == 0 || slot.Count == kDirectColourPalette) return -1;
  for (std::uint32_t i = 0; i < slot.Count && i < 256; ++i) {
    if (slot.Entries[i][0] == red && slot.Entries[i][1] == green && slot.Entries[i][2] == blue) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void WriteBitmapImageConfig(PDEV* pdev, std::uint32_t bits, std::uint32_t flags) {
  // Colour space RGB, pixel encoding, bits per index, then 8 bits for each primary.
  std::uint8_t config[6] = {0, 1, static_cast<std::uint8_t>(bits), 8, 8, 8};
  if (bits == kBitmapDirectColour) {
    if (flags & kBitmapGreyOutput) {
      config[2] = 8;
    } else {
      config[1] = 3;
      config[2] = 0;
    }
  }
  WriteSpoolText(pdev, "\033*v6W");
  WriteSpoolBytes(pdev, config, sizeof config);
}

void WriteBitmapPalette(PDEV* pdev, std::uint32_t bits, std::uint32_t flags) {
  const std::uint32_t adjust_off = (flags & kBitmapAdjustOff) ? 1 : 0;
  RasterPalette& current = CurrentSlot(pdev);
  RasterPalette& next = NextSlot(pdev);
  if (current.Count == 0 && next.Count == 0) {
    if (bits == 1 && !(flags & kBitmapTwoColourSent)) WriteTwoColourPalette(pdev, adjust_off != 0);
    return;
  }
  const bool adjust_changed = adjust_off != pdev->PaletteAdjustOff;
  const bool changed = next.Count == 0 ? adjust_changed : adjust_changed || SlotsDiffer(next, current);
  if (!changed) return;
  WriteBitmapImageConfig(pdev, bits, flags);
  pdev->PaletteAdjustOff = adjust_off;
  if (next.Count != 0) {
    current.Count = 0;
    pdev->PaletteSelect ^= 1;
  }
  WriteSlotEntries(pdev, CurrentSlot(pdev), adjust_off != 0);
}
