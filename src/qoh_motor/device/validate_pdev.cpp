#include "device/pdev.h"

#include "base/winerror.h"
#include "gdi/winddi_calls.h"

PDEV* ValidatePdev(SURFOBJ* surface) {
  auto* pdev = surface ? reinterpret_cast<PDEV*>(surface->dhpdev) : nullptr;
  if (!pdev || pdev->Tag != kPdevTag || pdev->TagSize != kPdevTagSize || pdev->EndTag != kPdevEndTag) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  pdev->CurrentSurfObj = surface;
  if (EngCheckAbort(surface)) {
    pdev->Flags |= kJobFailed;
    return nullptr;
  }
  return pdev;
}
