// Finding device contexts by handle, and the document events of their printer interface DLL.

#include "gdi/dc/device_context.h"

#include "base/modules.h"
#include "base/winerror.h"
#include "spooler/winspool.h"

namespace winplat::gdi::dc {

// Releases the device, then the driver, before unloading the interface DLL and closing the
// printer; for memory and window contexts each step does nothing.
DeviceContext::~DeviceContext() {
  device.reset();
  driver.reset();
  if (interface_module) FreeLibrary(interface_module);
  if (printer) ClosePrinter(printer);
}

std::shared_ptr<DeviceContext> dc_of(HDC hdc) {
  auto dc = lookup_gdi_object_as<DeviceContext>(hdc);
  if (!dc) SetLastError(ERROR_INVALID_HANDLE);
  return dc;
}

// A bad handle keeps ERROR_INVALID_HANDLE from dc_of; a valid information or window context gets
// ERROR_NOT_SUPPORTED instead.
std::shared_ptr<DeviceContext> drawing_dc_of(HDC hdc) {
  auto dc = dc_of(hdc);
  if (dc && !dc->draws_pixels()) {
    // Information contexts keep their state but have no surface; a window's context records instead.
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  return dc;
}

SIZEL surface_size(const DeviceContext& dc) {
  // A device context answers from its surface, even with a bitmap selected; a top-down bitmap of
  // biHeight -480 gives height 480.
  if (dc.device) return dc.device->surface() ? dc.device->surface()->sizlBitmap : SIZEL{0, 0};
  const auto bitmap = dc.bitmap();
  if (!bitmap) return SIZEL{0, 0};
  const LONG height = bitmap->header.biHeight;
  return SIZEL{bitmap->header.biWidth, height < 0 ? -height : height};
}

HDC enter_dc(std::shared_ptr<DeviceContext> dc) {
  // The stock pen, brush, font and palette are selected before the context enters the handle
  // table, so its handle never names a context without them.
  for (auto [slot, stock] : {std::pair{&DcState::pen, BLACK_PEN}, std::pair{&DcState::brush, WHITE_BRUSH},
                             std::pair{&DcState::font, DEVICE_DEFAULT_FONT},
                             std::pair{&DcState::palette, DEFAULT_PALETTE}}) {
    Selected& selected = dc->state.*slot;
    selected.handle = GetStockObject(stock);
    selected.object = lookup_gdi_object(selected.handle);
  }
  dc->handle = static_cast<HDC>(insert_gdi_object(dc));
  return dc->handle;
}

int raise_document_event(DeviceContext& dc, int event, ULONG in_size, PVOID in, ULONG out_size, PVOID out) {
  if (!dc.document_event) return DOCUMENTEVENT_SUCCESS;
  // The pre-creation event always passes a null HDC, whatever the record holds.
  HDC hdc = event == DOCUMENTEVENT_CREATEDCPRE ? nullptr : dc.handle;
  return dc.document_event(dc.printer, hdc, event, in_size, in, out_size, out);
}

}  // namespace winplat::gdi::dc
