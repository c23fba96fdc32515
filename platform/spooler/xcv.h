#pragma once
// Configuration handles: OpenPrinterW on ",XcvMonitor <monitor>" or ",XcvPort <port>" opens a port
// monitor, or a port through its monitor, for XcvDataW.

#include <optional>
#include <string_view>

#include "spooler/printer_handles.h"

namespace winplat::spooler {

// What a printer name (without the server part) asks to configure; none when it names no such object.
std::optional<XcvObject> xcv_object(std::u16string_view printer_name);

// OpenPrinterW on a configuration name: ERROR_INVALID_PRINTER_NAME when the monitor is not installed or
// the port does not exist, ERROR_ACCESS_DENIED when the rights asked for are not granted.
BOOL open_xcv(XcvObject object, const PRINTER_DEFAULTSW* defaults, HANDLE* handle);

}  // namespace winplat::spooler
