#include "definition/ui_module_calls.h"
#include "fills/fills.h"
#include "flow/document_flow.h"
#include "page/page_setup.h"

namespace {
// What a page start keeps of the state bits: the job's framing and its failure.
constexpr std::uint32_t kJobLongFlags = kJobHeaderWritten | kJobTicketWritten | kJobFailed;
constexpr std::int16_t kSourceCopyRop = 204;
}  // namespace

// The printer's HP-GL/2 state is unknown at a page start, so every cached value is forgotten. The pattern
// id counter runs on: realized brushes of earlier pages keep their ids and must not meet a new one.
void ResetPageState(PDEV* pdev) {
  pdev->Flags &= kJobLongFlags;
  pdev->CurrentPen = -1;
  pdev->MergeMode = -1;
  pdev->LastRop = kSourceCopyRop;
  pdev->FillTypeState = -1;
  pdev->PaletteConvert = 0;
  pdev->PalettePending = 0;
  pdev->SegmentMode = 0;
  pdev->PenIsDown = 0;
  pdev->CurrentX = 0;
  pdev->CurrentY = 0;
  pdev->PendingWhiteRows = 0;
  pdev->CopyBitsPending = 0;
  pdev->MinWindowSize = 1;
  pdev->EngineCallDepth = 0;
  CheckControllerFirmware(pdev);
  pdev->PaletteSelect = 1;
  pdev->PaletteA.Count = 0;
  pdev->PaletteB.Count = 0;
  ResetPatternCache(pdev);
  InitLineAttributes(&pdev->LineAttributes, pdev->Resolution);
}
