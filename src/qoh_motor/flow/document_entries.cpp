// The engine's document and page entries.

#include "device/owned_memory.h"
#include "flow/document_flow.h"
#include "flow/job_parameters.h"
#include "output/output_stream.h"
#include "page/page_setup.h"
#include "raster/raster_output.h"

namespace {

// Ends the open page for the surface in use; false for a surface that does not fit the output mode.
bool EndPage(PDEV* pdev, SURFOBJ* surface) {
  bool ended = false;
  if (!IsRasterMode(*pdev) && surface->iType == STYPE_DEVICE) {
    ended = pdev->PageStarted != 1 || WritePageEnd(pdev);
  } else if (IsRasterMode(*pdev) && surface->iType == STYPE_BITMAP) {
    if (pdev->BandingOn != 1) {
      FlushBand(pdev, POINTL{0, 0}, surface);
      EndRasterPage(pdev);
    }
    ended = pdev->PageStarted != 1 || WritePageEnd(pdev);
  }
  pdev->PageStarted = 0;
  return ended;
}

bool WriteJobOpening(PDEV* pdev) {
  std::optional<std::u16string> rest;
  if (pdev->JobId != 0) rest = ReadJobParameters(pdev);
  if (!WriteJobHeader(pdev, pdev->DocumentName, rest ? rest->c_str() : nullptr)) return false;
  pdev->Flags |= kJobHeaderWritten;
  return true;
}

}  // namespace

BOOL DrvStartDoc(SURFOBJ* surface, LPWSTR document_name, DWORD job_id) {
  PDEV* pdev = ValidatePdev(surface);
  if (!pdev) return FALSE;
  if (job_id != 0) pdev->JobId = job_id;
  if (document_name) {
    FreeOwned(pdev->DocumentName);
    pdev->DocumentName = CopyOwnedText(document_name);
  }
  return TRUE;
}

BOOL DrvStartPage(SURFOBJ* surface) {
  PDEV* pdev = ValidatePdev(surface);
  if (!pdev) return FALSE;
  if (!(pdev->Flags & kJobHeaderWritten) && !WriteJobOpening(pdev)) return FALSE;
  if (pdev->PageStarted == 1) EndPage(pdev, surface);
  pdev->PageStarted = 1;
  ResetPageState(pdev);
  WritePageSetup(pdev);
  if (surface->iType == STYPE_BITMAP && IsRasterMode(*pdev)) StartRasterPage(pdev, surface);
  return TRUE;
}

// A failed spooler write fails the page, so that the application learns of it.
BOOL DrvSendPage(SURFOBJ* surface) {
  PDEV* pdev = ValidatePdev(surface);
  if (!pdev) return FALSE;
  const bool ended = EndPage(pdev, surface);
  return ended && !IsJobFailed(*pdev);
}

BOOL DrvEndDoc(SURFOBJ* surface, FLONG) {
  PDEV* pdev = ValidatePdev(surface);
  if (!pdev) return FALSE;
  if (pdev->PageStarted == 1) WritePageEnd(pdev);
  pdev->PageStarted = 0;
  pdev->Flags &= ~kJobHeaderWritten;
  WriteJobTrailer(pdev);
  pdev->Flags &= ~kJobTicketWritten;
  FlushSpoolBuffer(pdev);
  return IsJobFailed(*pdev) ? FALSE : TRUE;
}
