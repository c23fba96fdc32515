/*
 * Opens a monitor's or a port's configuration object through OpenPrinterW with the right to
 * administer the server, keeps the handle for XcvDataW calls and closes it in the destructor; a
 * failed open leaves a null handle and the open's last error.
 */
#include "ports/xcv_connection.h"

#include "spooler/winspool.h"

XcvConnection::XcvConnection(Target target, const WCHAR* name) {
  // For example the port name "LPT1:" gives ",XcvPort LPT1:"; a null name gives the bare prefix
  // with its trailing space.
  std::u16string object = target == kMonitor ? u",XcvMonitor " : u",XcvPort ";
  object += name ? name : u"";
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
  if (!OpenPrinterW(object.data(), &handle_, &defaults)) {
    openError_ = ::GetLastError();
    handle_ = nullptr;
  }
}

XcvConnection::~XcvConnection() {
  if (handle_) ClosePrinter(handle_);
}

bool XcvConnection::Call(const WCHAR* command, const void* input, DWORD inputSize, void* output, DWORD outputSize) {
  DWORD needed = 0;
  DWORD status = ERROR_SUCCESS;
  const BOOL called = XcvDataW(handle_, command, static_cast<PBYTE>(const_cast<void*>(input)), inputSize,
                               static_cast<PBYTE>(output), outputSize, &needed, &status);
  // Both must hold: XcvDataW can succeed as a call while the monitor reports its own failure in
  // status.
  return called && status == ERROR_SUCCESS;
}
