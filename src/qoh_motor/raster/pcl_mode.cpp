// Leaving PCL after bitmap output, before the next HP-GL/2 drawing.

#include "output/output_stream.h"
#include "raster/raster_output.h"

void LeavePclMode(PDEV* pdev) {
  if (!pdev->PalettePending) return;
  const bool palette_pushed = HasPlotFlag(*pdev->Definition, kPlotPalettePush);
  if (palette_pushed) WriteSpoolText(pdev, "\033*p1P");
  EnterHpglMode(pdev);
  pdev->PalettePending = 0;
  if (palette_pushed) {
    // The pop restored the printer's palette: neither slot is what the printer holds any more.
    pdev->PaletteSelect = 1;
    pdev->PaletteAdjustOff = 0;
    pdev->PaletteA.Count = 0;
    pdev->PaletteB.Count = 0;
  }
  ResetInputWindow(pdev);
}
