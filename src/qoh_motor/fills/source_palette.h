#pragma once
// The palette a bitmap is sent with: loaded into the palette slot that is not the one last sent.

#include <cstdint>

#include "device/pdev.h"

// Whether the source's palette can be sent as it is; fills the slot that is not current.
bool PrepareSourcePalette(PDEV* pdev, SURFOBJ* source, XLATEOBJ* translation);
// The slot that is not current gets `count` colours (red in bits 16-23, blue in bits 0-7); 0 when count
// exceeds 256.
int SetPaletteSlot(PDEV* pdev, std::uint32_t count, const std::uint32_t* values);
