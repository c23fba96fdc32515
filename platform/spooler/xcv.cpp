// Configuration handles and the commands their monitors take (XcvDataW): "AddPort" and "DeletePort" on a
// monitor, "GetConfigInfo" on a Standard TCP/IP port. The monitor's answer is the call's status; the call
// itself fails only when it cannot reach a monitor.

#include "spooler/xcv.h"

#include <cstring>
#include <span>

#include "spooler/port_store.h"
#include "spooler/spooler_calls.h"
#include "spooler/spooler_seams.h"
#include "spooler/tcp_port_data.h"

namespace winplat::spooler {
namespace {

// Matched at the very start of the printer name, comma and trailing space included: ",XcvMonitor
// Local Port" names the monitor "Local Port".
constexpr std::u16string_view kMonitorPrefix = u",XcvMonitor ";
constexpr std::u16string_view kPortPrefix = u",XcvPort ";

// The text a local or LPR port command carries: the port name with its NUL; none without a NUL.
std::optional<std::u16string> name_in(std::span<const BYTE> input) {
  // A buffer shorter than one WCHAR cannot hold even the NUL; an odd trailing byte is dropped by
  // the division, so 7 bytes give 3 characters.
  if (input.size() < sizeof(WCHAR)) return std::nullopt;
  std::u16string text(input.size() / sizeof(WCHAR), u'\0');
  std::memcpy(text.data(), input.data(), text.size() * sizeof(WCHAR));
  // Only the text before the first NUL is the name; anything after it is ignored.
  const auto end = text.find(u'\0');
  if (end == std::u16string::npos) return std::nullopt;
  text.resize(end);
  return text;
}

// Whether a monitor that takes port names would make a port of that name: an LPR port is "<host>:<queue>";
// no port name holds "," (printers list their ports with it), nor, apart from local ports, "\".
bool valid_name_for(MonitorKind monitor, std::u16string_view name) {
  // Worked cases for a non-local monitor: "host:queue" passes, ":queue" fails (colon at 0),
  // "host:" fails (nothing after the colon), "a\\b:q" fails on the backslash.
  if (name.empty() || name.find(u',') != std::u16string_view::npos) return false;
  if (monitor == MonitorKind::local) return true;
  const auto colon = name.find(u':');
  return name.find(u'\\') == std::u16string_view::npos && colon != std::u16string_view::npos && colon > 0 &&
         colon + 1 < name.size();
}

// A Standard TCP/IP port takes its record from tcp_port_from, whose nonzero status is passed back
// unchanged as the monitor's answer; other monitors take a bare name and a record with no TCP
// data.
DWORD add_port_command(MonitorKind monitor, std::span<const BYTE> input) {
  PortRecord port;
  if (monitor == MonitorKind::standard_tcp) {
    if (const DWORD refused = tcp_port_from(input, &port)) return refused;
  } else {
    const auto name = name_in(input);
    if (!name || !valid_name_for(monitor, *name)) return ERROR_INVALID_PARAMETER;
    port = {*name, monitor, std::nullopt};
  }
  return static_cast<DWORD>(add_port(port));
}

// Unlike AddPort, the name is not put through valid_name_for; delete_port gets it together with
// the monitor kind.
DWORD delete_port_command(MonitorKind monitor, std::span<const BYTE> input) {
  std::u16string name;
  if (monitor == MonitorKind::standard_tcp) {
    if (const DWORD refused = deleted_tcp_port_from(input, &name)) return refused;
  } else {
    const auto text = name_in(input);
    if (!text) return ERROR_INVALID_PARAMETER;
    name = *text;
  }
  return static_cast<DWORD>(delete_port(monitor, name));
}

// Order matters: an unknown port answers ERROR_UNKNOWN_PORT before the monitor or question is
// checked, and *needed is set only after those pass, so a caller with no or a short buffer still
// learns it needs sizeof(PORT_DATA_1).
DWORD config_info_command(std::u16string_view port_name, std::span<const BYTE> input, PBYTE output, DWORD output_size,
                          PDWORD needed) {
  const auto port = find_port(port_name);
  if (!port) return ERROR_UNKNOWN_PORT;
  if (port->monitor != MonitorKind::standard_tcp || !valid_config_question(input)) return ERROR_INVALID_PARAMETER;
  *needed = sizeof(PORT_DATA_1);
  if (!output || output_size < sizeof(PORT_DATA_1)) return ERROR_INSUFFICIENT_BUFFER;
  const PORT_DATA_1 data = port_data_of(*port);
  std::memcpy(output, &data, sizeof(data));
  return ERROR_SUCCESS;
}

// The monitor and command are checked before the rights, so an unknown or misspelt command (the
// comparison is case-sensitive) answers ERROR_INVALID_PARAMETER even on a handle without
// SERVER_ACCESS_ADMINISTER.
DWORD monitor_command(const PrinterHandle& handle, std::u16string_view command, std::span<const BYTE> input) {
  const auto monitor = installed_monitor(handle.xcv->name);
  if (!monitor) return ERROR_INVALID_PARAMETER;
  const bool add = command == u"AddPort";
  if (!add && command != u"DeletePort") return ERROR_INVALID_PARAMETER;
  if (!(handle.access & SERVER_ACCESS_ADMINISTER)) return ERROR_ACCESS_DENIED;
  return add ? add_port_command(monitor->kind, input) : delete_port_command(monitor->kind, input);
}

}  // namespace

// The monitor prefix is tried first; whatever follows the prefix, possibly nothing, becomes the
// object name.
std::optional<XcvObject> xcv_object(std::u16string_view printer_name) {
  for (const auto& [prefix, is_port] : {std::pair{kMonitorPrefix, false}, std::pair{kPortPrefix, true}}) {
    if (printer_name.substr(0, prefix.size()) == prefix) {
      return XcvObject{is_port, std::u16string(printer_name.substr(prefix.size()))};
    }
  }
  return std::nullopt;
}

// Existence is checked before access, so a missing monitor or port reports
// ERROR_INVALID_PRINTER_NAME whatever rights were asked; null defaults ask for no access.
BOOL open_xcv(XcvObject object, const PRINTER_DEFAULTSW* defaults, HANDLE* handle) {
  const bool exists = object.is_port ? find_port(object.name).has_value() : installed_monitor(object.name).has_value();
  if (!exists) return fail(ERROR_INVALID_PRINTER_NAME);
  if (xcv_access_denied(object.name)) return fail(ERROR_ACCESS_DENIED);
  ACCESS_MASK access = 0;
  if (const LONG refused = grant_access(true, defaults ? defaults->DesiredAccess : 0, &access)) return fail(refused);
  auto opened = std::make_shared<PrinterHandle>();
  opened->is_server = true;
  opened->access = access;
  opened->xcv = std::move(object);
  *handle = insert_printer_handle(std::move(opened));
  return TRUE;
}

}  // namespace winplat::spooler

using namespace winplat::spooler;

// FALSE only when the spooler does not answer, the handle is not a configuration handle, or a
// required pointer is missing; otherwise TRUE, with the command's outcome in *pdwStatus. Input may
// be null only with a zero count.
BOOL WINAPI XcvDataW(HANDLE hXcv, PCWSTR pszDataName, PBYTE pInputData, DWORD cbInputData, PBYTE pOutputData,
                     DWORD cbOutputData, PDWORD pcbOutputNeeded, PDWORD pdwStatus) {
  if (!spooler_answers()) return FALSE;
  const auto handle = find_printer_handle(hXcv);
  if (!handle || !handle->xcv) return fail(ERROR_INVALID_HANDLE);
  if (!pszDataName || !pcbOutputNeeded || !pdwStatus || (!pInputData && cbInputData)) {
    return fail(ERROR_INVALID_PARAMETER);
  }
  *pcbOutputNeeded = 0;
  const std::u16string_view command(pszDataName);
  const std::span<const BYTE> input(pInputData, cbInputData);
  // *pcbOutputNeeded was zeroed above, so it stays 0 for every command except a GetConfigInfo that
  // gets past its port and question checks. Monitor handles take only AddPort and DeletePort, port
  // handles only GetConfigInfo.
  if (!handle->xcv->is_port) {
    *pdwStatus = monitor_command(*handle, command, input);
  } else if (command == u"GetConfigInfo") {
    *pdwStatus = config_info_command(handle->xcv->name, input, pOutputData, cbOutputData, pcbOutputNeeded);
  } else {
    *pdwStatus = ERROR_INVALID_PARAMETER;
  }
  return TRUE;
}
