// Printer device contexts: CreateDCW, CreateICW, ResetDCW, DeleteDC, CreateCompatibleDC and GetDeviceCaps.
// The printer is opened through the spooler, its graphics DLL enabled on the printer handle, and the
// printer interface DLL told of each step as GDI tells it.

#include <cstring>
#include <mutex>
#include <string>

#include "base/modules.h"
#include "base/trace.h"
#include "base/winerror.h"
#include "base/winplat.h"
#include "gdi/dc/documents.h"
#include "spooler/spooler.h"
#include "spooler/winspool.h"

using namespace winplat;
using namespace winplat::gdi::dc;

namespace {

// What the engine does for every printer whatever its driver offers: blits, DIBs put to the device, and
// stretching, which it carries out on the band itself.
constexpr ULONG kEngineRasterCaps =
    RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;

// Copies the DEVMODE together with its driver-private tail, dmSize + dmDriverExtra bytes: a
// 220-byte header with 1000 extra bytes gives 1220. A null DEVMODE, or one too short to reach
// dmFields, gives an empty vector, which the callers treat as no DEVMODE.
std::vector<BYTE> devmode_bytes(const DEVMODEW* devmode) {
  if (!devmode || devmode->dmSize < offsetof(DEVMODEW, dmFields)) return {};
  const auto* bytes = reinterpret_cast<const BYTE*>(devmode);
  return std::vector<BYTE>(bytes, bytes + devmode->dmSize + devmode->dmDriverExtra);
}

// The printer's default DEVMODE: the user's, else the printer's.
std::vector<BYTE> default_devmode(HANDLE printer) {
  // Level 9 is tried first and level 2 second. An empty answer, or one with a null pDevMode, falls
  // through to the next level, and after both the result is empty.
  for (DWORD level : {9u, 2u}) {
    const std::vector<BYTE> info = spooler::fetch_sized(
        [&](LPBYTE buffer, DWORD size, LPDWORD needed) { return GetPrinterW(printer, level, buffer, size, needed); });
    if (info.empty()) continue;
    const DEVMODEW* devmode = level == 9 ? reinterpret_cast<const PRINTER_INFO_9W*>(info.data())->pDevMode
                                         : reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pDevMode;
    // pDevMode points into info's buffer, so the bytes are copied out before that buffer goes out
    // of scope.
    if (devmode) return devmode_bytes(devmode);
  }
  return {};
}

std::u16string file_name_of(std::u16string_view path) {
  const std::size_t slash = path.find_last_of(u"\\/");
  return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

// Opens the printer and finds its two DLLs; false with the last error set.
bool open_printer(DeviceContext& dc, LPCWSTR device, std::u16string* graphics_dll) {
  // OpenPrinterW takes a non-const name, so the name is first copied into a string it may write
  // through.
  std::u16string name = device;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
  // On failure dc.printer is set back to null. After a later failure in this function, dc.printer
  // stays open and printer_name stays set.
  if (!OpenPrinterW(name.data(), &dc.printer, &defaults)) {
    dc.printer = nullptr;
    return false;
  }
  dc.printer_name = name;
  const std::vector<BYTE> info = spooler::fetch_sized([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
    return GetPrinterDriverW(dc.printer, nullptr, 2, buffer, size, needed);
  });
  if (info.empty()) return false;
  const auto* driver = reinterpret_cast<const DRIVER_INFO_2W*>(info.data());
  if (!driver->pDriverPath) {
    SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
    return false;
  }
  *graphics_dll = file_name_of(driver->pDriverPath);
  // The interface DLL is loaded from its full configuration path. If no path is given or the load
  // fails, document_event is left unset.
  if (driver->pConfigFile) dc.interface_module = LoadLibraryW(driver->pConfigFile);
  if (dc.interface_module)
    dc.document_event = reinterpret_cast<PFN_DrvDocumentEvent>(GetProcAddress(dc.interface_module, "DrvDocumentEvent"));
  return true;
}

HDC create_printer_dc(LPCWSTR driver_name, LPCWSTR device, const DEVMODEW* pdm, bool information_only) {
  // A missing device name fails with ERROR_INVALID_PARAMETER. A driver named DISPLAY, matched in
  // any case, fails with ERROR_NOT_SUPPORTED. A null driver name is accepted.
  if (!device || (driver_name && equal_ignoring_case(driver_name, u"DISPLAY"))) {
    SetLastError(device ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto dc = std::make_shared<DeviceContext>();
  dc->information_only = information_only;
  std::u16string graphics_dll;
  if (!open_printer(*dc, device, &graphics_dll)) return nullptr;
  // The caller's DEVMODE is copied when one is given; otherwise the printer's default is used,
  // which may be empty.
  dc->devmode = pdm ? devmode_bytes(pdm) : default_devmode(dc->printer);

  // The printer interface DLL sees the request first and may answer a DEVMODE of its own.
  std::u16string device_name = dc->printer_name;
  DOCEVENT_CREATEDCPRE pre{nullptr, device_name.data(),
                           dc->devmode.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(dc->devmode.data()),
                           information_only ? TRUE : FALSE};
  DEVMODEW* replaced = nullptr;
  // A failure answer cancels the creation with ERROR_PRINT_CANCELLED before any graphics driver is
  // loaded.
  if (raise_document_event(*dc, DOCUMENTEVENT_CREATEDCPRE, sizeof(pre), &pre, sizeof(replaced), &replaced) ==
      DOCUMENTEVENT_FAILURE) {
    SetLastError(ERROR_PRINT_CANCELLED);
    return nullptr;
  }
  // A DEVMODE from the interface DLL replaces the stored bytes, so the device is enabled with it.
  if (replaced) dc->devmode = devmode_bytes(replaced);

  std::string error;
  dc->driver = gdi::Driver::load(graphics_dll, &error);
  if (dc->driver) {
    const auto* devmode = dc->devmode.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(dc->devmode.data());
    dc->device = gdi::Device::enable(dc->driver, devmode, dc->printer, dc->printer_name, &error);
  }
  // The error is captured before the POST event, so calls made during that event cannot change the
  // error this function reports.
  const DWORD failure = dc->device ? ERROR_SUCCESS : GetLastError();
  HDC hdc = dc->device ? enter_dc(dc) : nullptr;
  // CREATEDCPOST is raised whether or not the device was enabled, with the replaced pointer as its
  // input.
  raise_document_event(*dc, DOCUMENTEVENT_CREATEDCPOST, sizeof(replaced), &replaced, 0, nullptr);
  if (!hdc) {
    OutputDebugStringW(from_utf8("CreateDC: " + error + "\n").c_str());
    // When the failing step set no error, ERROR_INVALID_PARAMETER is reported instead.
    SetLastError(failure ? failure : ERROR_INVALID_PARAMETER);
  }
  return hdc;
}

}  // namespace

// CreateDCW and CreateICW differ only in the information_only flag. Their third argument is
// ignored.
HDC WINAPI CreateDCW(LPCWSTR pwszDriver, LPCWSTR pwszDevice, LPCWSTR, const DEVMODEW* pdm) {
  return create_printer_dc(pwszDriver, pwszDevice, pdm, false);
}

HDC WINAPI CreateICW(LPCWSTR pszDriver, LPCWSTR pszDevice, LPCWSTR, const DEVMODEW* pdm) {
  return create_printer_dc(pszDriver, pszDevice, pdm, true);
}

HDC WINAPI CreateCompatibleDC(HDC hdc) {
  // A null hdc is accepted. A non-null hdc that names no device context fails.
  if (hdc && !dc_of(hdc)) return nullptr;
  // A memory device context starts with the shared 1 x 1 monochrome bitmap selected.
  static std::mutex mutex;
  static HBITMAP default_bitmap = nullptr;
  auto dc = std::make_shared<DeviceContext>();
  {
    std::lock_guard lock(mutex);
    // The shared 1 x 1 bitmap is made on first use, and again once it no longer resolves to a
    // bitmap. The mutex keeps concurrent calls from each creating one.
    if (!default_bitmap || !bitmap_object(default_bitmap)) default_bitmap = CreateBitmap(1, 1, 1, 1, nullptr);
    dc->state.bitmap = Selected{default_bitmap, lookup_gdi_object(default_bitmap)};
  }
  return enter_dc(std::move(dc));
}

HDC WINAPI ResetDCW(HDC hdc, const DEVMODEW* lpdm) {
  auto dc = dc_of(hdc);
  if (!dc) return nullptr;
  // A reset is refused on a context without a device, or while a page is open. Between pages it is
  // allowed.
  if (!dc->device || dc->document == DeviceContext::Document::page) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DEVMODEW* requested = const_cast<DEVMODEW*>(lpdm);
  DEVMODEW* replaced = nullptr;
  if (raise_document_event(*dc, DOCUMENTEVENT_RESETDCPRE, sizeof(requested), &requested, sizeof(replaced),
                           &replaced) == DOCUMENTEVENT_FAILURE) {
    SetLastError(ERROR_PRINT_CANCELLED);
    return nullptr;
  }
  // The DEVMODE chosen is, in order of preference, the interface DLL's replacement, then the
  // caller's, then the current one when both are absent or too short.
  std::vector<BYTE> devmode = devmode_bytes(replaced ? replaced : lpdm);
  if (devmode.empty()) devmode = dc->devmode;
  std::string error;
  const bool reset = dc->device->reset(devmode.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(devmode.data()), &error);
  // Only a successful reset stores the new bytes; a failed one keeps the previous DEVMODE.
  if (reset) dc->devmode = std::move(devmode);
  const DWORD failure = reset ? ERROR_SUCCESS : GetLastError();
  raise_document_event(*dc, DOCUMENTEVENT_RESETDCPOST, sizeof(replaced), &replaced, 0, nullptr);
  if (!reset) {
    SetLastError(failure);
    return nullptr;
  }
  // On success the same handle is returned.
  return hdc;
}

BOOL WINAPI DeleteDC(HDC hdc) {
  auto dc = dc_of(hdc);
  if (!dc) return FALSE;
  // An open document is aborted first, then printer contexts raise DELETEDC, and only then is the
  // handle removed.
  if (dc->document != DeviceContext::Document::none) abort_document(*dc);
  if (dc->device) raise_document_event(*dc, DOCUMENTEVENT_DELETEDC, 0, nullptr, 0, nullptr);
  remove_gdi_object(hdc);
  return TRUE;
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
  auto dc = dc_of(hdc);
  if (!dc) return 0;
  // Contexts without a device answer 0 for every index.
  if (!dc->device) return 0;
  const GDIINFO& g = dc->device->gdi_info();
  switch (index) {
    case DRIVERVERSION: return static_cast<int>(g.ulVersion);
    case TECHNOLOGY: return static_cast<int>(g.ulTechnology);
    case HORZSIZE: return static_cast<int>(g.ulHorzSize);
    case VERTSIZE: return static_cast<int>(g.ulVertSize);
    case HORZRES: return static_cast<int>(g.ulHorzRes);
    case VERTRES: return static_cast<int>(g.ulVertRes);
    case BITSPIXEL: return static_cast<int>(g.cBitsPixel);
    case PLANES: return static_cast<int>(g.cPlanes);
    case NUMCOLORS: return static_cast<int>(g.ulNumColors);
    // The driver's raster flags are ORed with the blit, DIB and stretch capabilities the engine
    // provides itself.
    case RASTERCAPS: return static_cast<int>(g.flRaster | kEngineRasterCaps);
    case ASPECTX: return static_cast<int>(g.ulAspectX);
    case ASPECTY: return static_cast<int>(g.ulAspectY);
    case ASPECTXY: return static_cast<int>(g.ulAspectXY);
    case LOGPIXELSX: return static_cast<int>(g.ulLogPixelsX);
    case LOGPIXELSY: return static_cast<int>(g.ulLogPixelsY);
    case PHYSICALWIDTH: return g.szlPhysSize.cx;
    case PHYSICALHEIGHT: return g.szlPhysSize.cy;
    case PHYSICALOFFSETX: return g.ptlPhysOffset.x;
    case PHYSICALOFFSETY: return g.ptlPhysOffset.y;
    // The DAC bit counts are summed, so 8 + 8 + 8 gives 24.
    case COLORRES: return static_cast<int>(g.ulDACRed + g.ulDACGreen + g.ulDACBlue);
    case SHADEBLENDCAPS: return static_cast<int>(g.flShadeBlend);
    // Any index not listed here answers 0.
    default: return 0;
  }
}
