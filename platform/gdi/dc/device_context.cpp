// Finding device contexts by handle, and the document events of their printer interface DLL.

#include "gdi/dc/device_context.h"

#include "base/modules.h"
#include "base/winerror.h"
#include "spooler/winspool.h"

namespace winplat::gdi::dc {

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

std::shared_ptr<DeviceContext> drawing_dc_of(HDC hdc) {
  auto dc = dc_of(hdc);
  if (dc && !dc->printing()) {
    // Memory and information contexts keep their state but have no device to draw on.
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  return dc;
}

int raise_document_event(DeviceContext& dc, int event, ULONG in_size, PVOID in, ULONG out_size, PVOID out) {
  if (!dc.document_event) return DOCUMENTEVENT_SUCCESS;
  HDC hdc = event == DOCUMENTEVENT_CREATEDCPRE ? nullptr : dc.handle;
  return dc.document_event(dc.printer, hdc, event, in_size, in, out_size, out);
}

}  // namespace winplat::gdi::dc
