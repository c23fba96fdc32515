#pragma once
// The HP-GL/2 frame of every page: the layout computed once per device (orientation, turning, plot area),
// the set-up at the start of each page, the page end, and the per-page line attribute defaults.

#include "device/pdev.h"

int ComputePageLayout(PageLayout* layout, const PageGeometry& geometry, const DriverDevMode& devmode,
                      bool no_margin);
int WritePageSetup(PDEV* pdev);  // 0 when the pen palette cannot be set up
int WritePageEnd(PDEV* pdev);    // the final flush's result
void InitLineAttributes(LineAttributes* attributes, std::uint32_t resolution);
