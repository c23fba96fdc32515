#pragma once
// Raster mode and the raster pieces other parts of the page need: band sizing and output, the stamp offset
// of the page set-up, unsigned command formatting, and leaving PCL mode before HP-GL/2 output.

#include <cstdint>

#include "device/pdev.h"

bool AllocateBandBuffer(PDEV* pdev);
void FreeBandBuffer(PDEV* pdev);
void ClearBandSurface(PDEV* pdev, SURFOBJ* surface);
void StartRasterPage(PDEV* pdev, SURFOBJ* surface);
void FlushBand(PDEV* pdev, const POINTL& origin, SURFOBJ* surface);
void EndRasterPage(PDEV* pdev);

void GetStampOffset(PDEV* pdev, std::int32_t* extra_length, std::int32_t* leading_edge);
int FormatCommandUnsigned(PDEV* pdev, const char* format, ...);

// Back to HP-GL/2 after bitmap output in PCL; nothing when not in PCL.
void LeavePclMode(PDEV* pdev);
