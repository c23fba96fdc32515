#pragma once
// Port monitors and their ports. The three monitors of a Windows machine are built in (a test may take one
// away, as a machine without that feature); the local monitor's device ports always exist. Ports added
// through the monitors are kept in the registry where Windows keeps them: local ports as values of the
// Ports key, Standard TCP/IP and LPR ports as keys below their monitor's key.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/wintypes.h"

namespace winplat::spooler {

enum class MonitorKind { local, standard_tcp, lpr };

struct Monitor {
  MonitorKind kind;
  std::u16string_view name;
  std::u16string_view dll;
};

inline constexpr Monitor kMonitors[] = {
    {MonitorKind::local, u"Local Port", u"localspl.dll"},
    {MonitorKind::standard_tcp, u"Standard TCP/IP Port", u"tcpmon.dll"},
    {MonitorKind::lpr, u"LPR Port", u"lprmon.dll"},
};

// What a Standard TCP/IP port sends to, as its PORT_DATA_1 states it.
struct TcpPortConfig {
  DWORD protocol = 0;
  DWORD port_number = 0;
  std::u16string host_address;
  std::u16string ip_address;
  std::u16string queue;
  std::u16string snmp_community;
  DWORD double_spool = 0;
  DWORD snmp_enabled = 0;
  DWORD snmp_device_index = 0;
};

struct PortRecord {
  std::u16string name;
  MonitorKind monitor = MonitorKind::local;
  std::optional<TcpPortConfig> tcp;  // for Standard TCP/IP ports only
};

const Monitor& monitor_of(MonitorKind kind);

// The installed monitors, in the order Windows lists them.
std::vector<Monitor> installed_monitors();
// The installed monitor of that name (any case), or none.
std::optional<Monitor> installed_monitor(std::u16string_view name);

// The ports of the installed monitors: the local monitor's (its device ports first), then each other
// monitor's, each in the order they were added.
std::vector<PortRecord> installed_ports();
// The installed port of that name (any case), or none.
std::optional<PortRecord> find_port(std::u16string_view name);

// The monitor's answers to "AddPort" and "DeletePort": ERROR_ALREADY_EXISTS for a name in use (any case);
// ERROR_UNKNOWN_PORT for a port the monitor does not have, ERROR_ACCESS_DENIED for a device port and
// ERROR_BUSY for a port a printer prints to.
LONG add_port(const PortRecord& port);
LONG delete_port(MonitorKind monitor, std::u16string_view name);

}  // namespace winplat::spooler
