// Listing the port monitors and the ports (EnumMonitorsW, EnumPortsW), at level 2.

#include <functional>

#include "spooler/info_packer.h"
#include "spooler/port_store.h"
#include "spooler/spooler_calls.h"
#include "spooler/store_paths.h"
#include "spooler/winspool.h"

using namespace winplat::spooler;

namespace {

// Both calls answer only at level 2; any other level fails with ERROR_INVALID_LEVEL.
constexpr DWORD kOnlyLevel = 2;

// One Enum call over `items`, each packed as a `Record` by `pack(item, packer)`.
template <class Record, class Item>
BOOL enumerate(LPWSTR pName, DWORD Level, const std::function<std::vector<Item>()>& list,
               const std::function<Record(const Item&, InfoPacker&)>& pack, LPBYTE buffer, DWORD capacity,
               LPDWORD pcbNeeded, LPDWORD pcReturned) {
  // Checks run in a fixed order: the output pointers first, then *pcReturned is zeroed, then the
  // spooler's availability and the server name, then the level. The items are listed once, so the
  // count the packer is sized for is the count packed, and *pcReturned gets it only after
  // finish_packing succeeds.
  if (!pcbNeeded || !pcReturned) return fail(ERROR_INVALID_PARAMETER);
  *pcReturned = 0;
  if (!spooler_answers() || !is_local_server(pName)) return fail(RPC_S_SERVER_UNAVAILABLE);
  if (Level != kOnlyLevel) return fail(ERROR_INVALID_LEVEL);
  const std::vector<Item> items = list();
  InfoPacker packer(buffer, capacity, sizeof(Record), items.size());
  // pack has already put the record's strings into the packer; record places the returned
  // structure at slot `index`.
  for (std::size_t index = 0; index < items.size(); ++index) packer.record(index, pack(items[index], packer));
  if (!finish_packing(packer, pcbNeeded)) return FALSE;
  *pcReturned = static_cast<DWORD>(items.size());
  return TRUE;
}

MONITOR_INFO_2W pack_monitor(const Monitor& monitor, InfoPacker& packer) {
  MONITOR_INFO_2W info{};
  info.pName = packer.text(monitor.name);
  info.pEnvironment = packer.text(own_environment().name);
  info.pDLLName = packer.text(monitor.dll);
  return info;
}

// LPR ports carry no description; the others are described by their monitor's name.
PORT_INFO_2W pack_port(const PortRecord& port, InfoPacker& packer) {
  const Monitor& monitor = monitor_of(port.monitor);
  PORT_INFO_2W info{};
  info.pPortName = packer.text(port.name);
  info.pMonitorName = packer.text(monitor.name);
  // A null description is returned for LPR ports, not an empty string.
  info.pDescription = port.monitor == MonitorKind::lpr ? nullptr : packer.text(monitor.name);
  info.fPortType = PORT_TYPE_WRITE;
  return info;
}

}  // namespace

BOOL WINAPI EnumMonitorsW(LPWSTR pName, DWORD Level, LPBYTE pMonitor, DWORD cbBuf, LPDWORD pcbNeeded,
                          LPDWORD pcReturned) {
  return enumerate<MONITOR_INFO_2W, Monitor>(pName, Level, installed_monitors, pack_monitor, pMonitor, cbBuf, pcbNeeded,
                                             pcReturned);
}

BOOL WINAPI EnumPortsW(LPWSTR pName, DWORD Level, LPBYTE pPort, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
  return enumerate<PORT_INFO_2W, PortRecord>(pName, Level, installed_ports, pack_port, pPort, cbBuf, pcbNeeded,
                                             pcReturned);
}
