#include "fills/source_palette.h"

#include <array>

namespace {

RasterPalette& NextSlot(PDEV* pdev) { return pdev->PaletteSelect == 0 ? pdev->PaletteB : pdev->PaletteA; }

void StoreColour(RasterPalette& slot, std::uint32_t index, std::uint32_t value) {
  slot.Entries[index][0] = static_cast<std::uint8_t>(value >> 16);
  slot.Entries[index][1] = static_cast<std::uint8_t>(value >> 8);
  slot.Entries[index][2] = static_cast<std::uint8_t>(value);
  slot.Entries[index][3] = 0;
}

constexpr std::uint32_t kEightColours[] = {0x000000, 0x0000FF, 0x00FF00, 0x00FFFF,
                                           0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
constexpr std::uint32_t kBlackWhite[] = {0x000000, 0xFFFFFF};

}  // namespace

int SetPaletteSlot(PDEV* pdev, std::uint32_t count, const std::uint32_t* values) {
  if (count > 256) return 0;
  RasterPalette& slot = NextSlot(pdev);
  for (std::uint32_t i = 0; i < count; ++i) StoreColour(slot, i, values[i]);
  slot.Count = count;
  return 1;
}

bool PrepareSourcePalette(PDEV* pdev, SURFOBJ* source, XLATEOBJ* translation) {
  if (!source || source->iType != STYPE_BITMAP) return false;
  RasterPalette& slot = NextSlot(pdev);
  slot.Count = 0;
  const ULONG format = source->iBitmapFormat;
  if (format == BMF_24BPP) {
    slot.Count = kDirectColourPalette;
    return true;
  }
  if (format != BMF_1BPP && format != BMF_4BPP && format != BMF_8BPP) return false;
  if (translation) {
    if (format == BMF_1BPP) {
      if (!translation->pulXlate) return false;
      const std::uint32_t count = translation->cEntries < 256 ? translation->cEntries : 256;
      for (std::uint32_t i = 0; i < count; ++i) StoreColour(slot, i, translation->pulXlate[i]);
      slot.Count = count;
      return count != 0;
    }
    // The engine's palette entries are red, green, blue in memory already.
    const ULONG limit = format == BMF_4BPP ? 16 : 256;
    const ULONG count = XLATEOBJ_cGetPalette(translation, XO_SRCPALETTE, 0, nullptr);
    if (count < 1 || count > limit) return false;
    std::array<ULONG, 256> entries{};
    XLATEOBJ_cGetPalette(translation, XO_SRCPALETTE, count, entries.data());
    for (ULONG i = 0; i < count; ++i) {
      slot.Entries[i][0] = static_cast<std::uint8_t>(entries[i]);
      slot.Entries[i][1] = static_cast<std::uint8_t>(entries[i] >> 8);
      slot.Entries[i][2] = static_cast<std::uint8_t>(entries[i] >> 16);
      slot.Entries[i][3] = 0;
    }
    slot.Count = count;
    return true;
  }
  if (format == BMF_4BPP) return SetPaletteSlot(pdev, 8, kEightColours) != 0;
  if (format == BMF_1BPP) return SetPaletteSlot(pdev, 2, kBlackWhite) != 0;
  return false;
}
