// The device record from DrvEnablePDEV to DrvDisablePDEV, and its hand-over at a mid-job DEVMODE change.

#include <new>

#include "base/winerror.h"
#include "definition/ui_module_calls.h"
#include "device/device_entry.h"
#include "device/devmode_choice.h"
#include "device/owned_memory.h"
#include "fills/fills.h"
#include "flow/document_flow.h"
#include "output/output_stream.h"
#include "raster/raster_output.h"

namespace {

void CopyDeviceName(PDEV* pdev, const WCHAR* device_name) {
  if (!device_name) return;
  WCHAR* target = pdev->DevMode.dmPublic.dmDeviceName;
  int i = 0;
  for (; i < CCHDEVICENAME - 1 && device_name[i]; ++i) target[i] = device_name[i];
  for (; i < CCHDEVICENAME; ++i) target[i] = 0;
}

bool SameDevice(const PDEV& a, const PDEV& b) {
  const DEVMODEW& x = a.DevMode.dmPublic;
  const DEVMODEW& y = b.DevMode.dmPublic;
  if (x.dmDriverVersion != y.dmDriverVersion) return false;
  for (int i = 0; i < CCHDEVICENAME; ++i) {
    if (x.dmDeviceName[i] != y.dmDeviceName[i]) return false;
    if (!x.dmDeviceName[i]) break;
  }
  return true;
}

}  // namespace

PDEV* PdevFromHandle(DHPDEV handle) {
  auto* pdev = reinterpret_cast<PDEV*>(handle);
  if (!pdev || pdev->Tag != kPdevTag || pdev->TagSize != kPdevTagSize || pdev->EndTag != kPdevEndTag)
    return nullptr;
  return pdev;
}

DHPDEV DrvEnablePDEV(DEVMODEW* devmode, LPWSTR, ULONG pattern_count, HSURF* pattern_surfaces,
                     ULONG gdi_info_size, ULONG* gdi_info, ULONG dev_info_size, DEVINFO* dev_info,
                     HDEV, LPWSTR device_name, HANDLE printer) {
  UiDefRecord record{};
  PlotterDefinition definition{};
  const bool have_record = ReadDefinitionRecord(&record, printer, devmode) != 0;
  LoadPlotterDefinition(have_record ? &record : nullptr, &definition);

  auto* pdev = new (std::nothrow) PDEV();
  if (!pdev) return nullptr;
  pdev->PrinterHandle = printer;
  pdev->Tag = kPdevTag;
  pdev->TagSize = kPdevTagSize;
  pdev->EndTag = kPdevEndTag;
  pdev->RasterState = &pdev->RasterStateRecord;
  pdev->Definition = &pdev->DefinitionBlock;
  pdev->DefinitionBlock = definition;
  CopyDeviceName(pdev, device_name);
  ResetPageState(pdev);
  if (!InitPdevFromDevMode(pdev, devmode, pattern_count, pattern_surfaces, gdi_info_size,
                           reinterpret_cast<GDIINFO*>(gdi_info), dev_info_size, dev_info)) {
    FreePdev(pdev);
    return nullptr;
  }
  return reinterpret_cast<DHPDEV>(pdev);
}

void DrvCompletePDEV(DHPDEV handle, HDEV engine_device) {
  if (PDEV* pdev = PdevFromHandle(handle)) pdev->EngineDevice = engine_device;
}

BOOL DrvResetPDEV(DHPDEV old_handle, DHPDEV new_handle) {
  PDEV* old_pdev = PdevFromHandle(old_handle);
  PDEV* new_pdev = PdevFromHandle(new_handle);
  if (!old_pdev || !new_pdev || !SameDevice(*old_pdev, *new_pdev)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  new_pdev->Flags |= old_pdev->Flags & (kJobHeaderWritten | kJobTicketWritten);
  new_pdev->PageStarted = old_pdev->PageStarted;
  if (old_pdev->DocumentName) {
    FreeOwned(new_pdev->DocumentName);
    new_pdev->DocumentName = CopyOwnedText(old_pdev->DocumentName);
  }
  new_pdev->JobId = old_pdev->JobId;
  if (old_pdev->SpoolCount != 0) FlushSpoolBuffer(old_pdev);
  return TRUE;
}

void DrvDisablePDEV(DHPDEV handle) { FreePdev(PdevFromHandle(handle)); }

void FreePdev(PDEV* pdev) {
  if (!pdev) return;
  if (pdev->DefaultPalette) EngDeletePalette(pdev->DefaultPalette);
  pdev->DefaultPalette = nullptr;
  FreeOwned(pdev->RasterStateRecord.PatternBuffer);
  pdev->RasterState = nullptr;
  FreeOwned(pdev->PenTable);
  FreeOwned(pdev->BitExpansionTable);
  FreeOwned(pdev->DocumentName);
  FreeOwned(pdev->HostVersionText);
  FreeOwned(pdev->HostBuildText);
  FreeSpoolBuffer(pdev);
  FreeBandBuffer(pdev);
  DeleteHatchSurfaces(pdev);
  delete pdev;
}
