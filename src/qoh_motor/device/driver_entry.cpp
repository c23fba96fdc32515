// How the engine finds the driver: the user-mode answer, the table of entry points and the module entry.

#include "base/modules.h"
#include "bitmaps/bitmap_output.h"
#include "base/winerror.h"
#include "device/device_entry.h"
#include "escapes/escapes.h"
#include "fills/fills.h"
#include "flow/document_flow.h"
#include "text/text_output.h"
#include "vector/path_output.h"

namespace {

template <class Function>
DRVFN Entry(ULONG index, Function* function) {
  return DRVFN{index, reinterpret_cast<PFN>(function)};
}

// In the engine's documented order.
const DRVFN kDriverFunctions[] = {
    Entry(INDEX_DrvDisableDriver, DrvDisableDriver),
    Entry(INDEX_DrvEnablePDEV, DrvEnablePDEV),
    Entry(INDEX_DrvResetPDEV, DrvResetPDEV),
    Entry(INDEX_DrvCompletePDEV, DrvCompletePDEV),
    Entry(INDEX_DrvDisablePDEV, DrvDisablePDEV),
    Entry(INDEX_DrvEnableSurface, DrvEnableSurface),
    Entry(INDEX_DrvDisableSurface, DrvDisableSurface),
    Entry(INDEX_DrvStrokePath, DrvStrokePath),
    Entry(INDEX_DrvStrokeAndFillPath, DrvStrokeAndFillPath),
    Entry(INDEX_DrvFillPath, DrvFillPath),
    Entry(INDEX_DrvRealizeBrush, DrvRealizeBrush),
    Entry(INDEX_DrvBitBlt, DrvBitBlt),
    Entry(INDEX_DrvStretchBlt, DrvStretchBlt),
    Entry(INDEX_DrvCopyBits, DrvCopyBits),
    Entry(INDEX_DrvPaint, DrvPaint),
    Entry(INDEX_DrvGetGlyphMode, DrvGetGlyphMode),
    Entry(INDEX_DrvTextOut, DrvTextOut),
    Entry(INDEX_DrvStartBanding, DrvStartBanding),
    Entry(INDEX_DrvNextBand, DrvNextBand),
    Entry(INDEX_DrvSendPage, DrvSendPage),
    Entry(INDEX_DrvStartPage, DrvStartPage),
    Entry(INDEX_DrvStartDoc, DrvStartDoc),
    Entry(INDEX_DrvEndDoc, DrvEndDoc),
    Entry(INDEX_DrvEscape, DrvEscape),
    Entry(INDEX_DrvTransparentBlt, DrvTransparentBlt),
};

}  // namespace

// The C++ runtime of this module is set up and torn down by the loader itself; nothing else is needed.
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

BOOL DrvQueryDriverInfo(DWORD mode, PVOID buffer, DWORD size, PDWORD needed) {
  if (mode != DRVQUERY_USERMODE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (needed) *needed = sizeof(DWORD);
  if (!buffer || size < sizeof(DWORD)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  *static_cast<DWORD*>(buffer) = TRUE;
  return TRUE;
}

BOOL DrvEnableDriver(ULONG engine_version, ULONG size, DRVENABLEDATA* data) {
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (engine_version < DDI_DRIVER_VERSION_NT4) {
    SetLastError(ERROR_BAD_DRIVER_LEVEL);
    return FALSE;
  }
  data->iDriverVersion = DDI_DRIVER_VERSION_NT4;
  if (size < sizeof(DRVENABLEDATA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  data->c = sizeof(kDriverFunctions) / sizeof(kDriverFunctions[0]);
  data->pdrvfn = const_cast<DRVFN*>(kDriverFunctions);
  return TRUE;
}

void DrvDisableDriver() {}
