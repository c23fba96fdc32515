#pragma once
// The HP-GL/2 frame of every page: the layout computed once per device (orientation, turning, plot area),
// the set-up at the start of each page, the page end, and the per-page line attribute defaults.

#include "device/pdev.h"

// Whether the printer turns a landscape page (feeds it short edge first) and how the bands then run:
// 0 not turned, 1 turned, 2 turned with bands from the right edge. Paper sizes in tenths of a millimetre.
std::uint8_t ChooseTurnMode(std::int32_t paper_width, std::int32_t paper_length, const DriverDevMode& devmode,
                            bool* turn);
int ComputePageLayout(PageLayout* layout, const PageGeometry& geometry, const DriverDevMode& devmode,
                      bool no_margin);
int WritePageSetup(PDEV* pdev);  // 0 when the pen palette cannot be set up
int WritePageEnd(PDEV* pdev);    // the final flush's result
void InitLineAttributes(LineAttributes* attributes, std::uint32_t resolution);
