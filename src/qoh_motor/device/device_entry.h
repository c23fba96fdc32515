#pragma once
// The driver's entry points of the device record's life (enable, complete, reset, disable, surfaces) and the
// steps they are made of. The engine finds the first three by name; all others through the DRVFN table.

#include "base/winapi.h"
#include "device/pdev.h"

DLLEXPORT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
DLLEXPORT BOOL DrvQueryDriverInfo(DWORD mode, PVOID buffer, DWORD size, PDWORD needed);
DLLEXPORT BOOL DrvEnableDriver(ULONG engine_version, ULONG size, DRVENABLEDATA* data);
DLLEXPORT void DrvDisableDriver();

DHPDEV DrvEnablePDEV(DEVMODEW* devmode, LPWSTR logical_address, ULONG pattern_count, HSURF* pattern_surfaces,
                     ULONG gdi_info_size, ULONG* gdi_info, ULONG dev_info_size, DEVINFO* dev_info,
                     HDEV engine_device, LPWSTR device_name, HANDLE printer);
void DrvCompletePDEV(DHPDEV pdev, HDEV engine_device);
BOOL DrvResetPDEV(DHPDEV old_pdev, DHPDEV new_pdev);
void DrvDisablePDEV(DHPDEV pdev);
HSURF DrvEnableSurface(DHPDEV pdev);
void DrvDisableSurface(DHPDEV pdev);

// The record behind an engine device handle, or null when the handle is not one of this driver's records.
PDEV* PdevFromHandle(DHPDEV handle);

// The drawing calls a surface of the device's output mode asks the engine for; only those whose entries
// the driver has are hooked.
FLONG WantedSurfaceHooks(const PDEV& pdev);

// Releases everything the record owns, then the record (made by DrvEnablePDEV with new). Nothing for null.
void FreePdev(PDEV* pdev);
// The DEVMODE copy, resolution and capability answers of a new record; false fails DrvEnablePDEV.
bool InitPdevFromDevMode(PDEV* pdev, const DEVMODEW* devmode, ULONG pattern_count, HSURF* pattern_surfaces,
                         ULONG gdi_info_size, GDIINFO* gdi_info, ULONG dev_info_size, DEVINFO* dev_info);
// Frees the raster state's pattern buffer and forgets its per-surface caches.
void ResetRasterState(PDEV* pdev);
// The output resolution: the DEVMODE's up to 600 dpi; above, 600 or, where the model allows it, 300.
std::uint32_t ChooseResolution(const PDEV& pdev);
void FillGdiInfo(PDEV* pdev, GDIINFO* gdi_info);
bool FillDevInfo(PDEV* pdev, DEVINFO* dev_info);
// The smallest integer not below the length of the diagonal of an a x b rectangle.
ULONG DiagonalLength(ULONG a, ULONG b);
