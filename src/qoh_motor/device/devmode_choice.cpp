#include "device/devmode_choice.h"

#include <cstring>

#include "definition/ui_module_calls.h"

namespace {

void GeometryFromDevMode(const DriverDevMode& devmode, PageGeometry* geometry) {
  geometry->PaperWidth = devmode.dmPublic.dmPaperWidth * 100;
  geometry->PaperLength = devmode.dmPublic.dmPaperLength * 100;
  geometry->PrintLeft = devmode.LMar;
  geometry->PrintTop = devmode.TMar;
  geometry->PrintRight = geometry->PaperWidth - devmode.RMar;
  geometry->PrintBottom = geometry->PaperLength - devmode.BMar;
}

}  // namespace

bool IsUsableDevMode(const DriverDevMode& devmode) {
  const DEVMODEW& pub = devmode.dmPublic;
  return pub.dmSize == kPublicDevModeSize && pub.dmDriverExtra == kPrivateDevModeSize &&
         devmode.Signature == kDevModeSignature && devmode.PrivateVersion == kDevModePrivateVersion &&
         devmode.Resolution > 0 && pub.dmPaperWidth > 0 && pub.dmPaperLength > 0;
}

bool SettleDevMode(PDEV* pdev, const DEVMODEW* caller_devmode) {
  WCHAR device_name[CCHDEVICENAME];
  std::memcpy(device_name, pdev->DevMode.dmPublic.dmDeviceName, sizeof(device_name));
  ValidateDevModeInUi(pdev->PrinterHandle, caller_devmode, &pdev->DevMode, &pdev->Geometry, false);
  // The validation's answer reflects the last merge only, so the copy itself is judged.
  if (IsUsableDevMode(pdev->DevMode)) return true;
  // The size fields are checked before the private part is read, so a short DEVMODE is never overrun.
  const auto* caller = reinterpret_cast<const DriverDevMode*>(caller_devmode);
  if (!caller || !IsUsableDevMode(*caller)) return false;
  std::memcpy(&pdev->DevMode, caller, kStoredDevModeSize);
  std::memcpy(pdev->DevMode.dmPublic.dmDeviceName, device_name, sizeof(device_name));
  GeometryFromDevMode(pdev->DevMode, &pdev->Geometry);
  return true;
}
