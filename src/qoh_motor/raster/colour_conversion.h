#pragma once
// Colour adjustment, grey conversion and the column turners of turned pages.

#include <cstdint>

#include "device/pdev.h"

// One device colour (blue in the low byte) in place: pens, brushes, text colours and palette entries.
void ApplyGreyConversion(PDEV* pdev, std::uint32_t* colour, bool force_grey, bool skip_adjustment);
