/*
 * Lists and changes the print monitors' ports, which are kept in the registry. Local ports are the
 * fixed device ports plus the value names under the Windows NT Ports key; the other monitors keep
 * one subkey per port under their Monitors key, and the standard_tcp monitor's ports carry their
 * settings as values of that subkey. installed_ports gathers the ports of every monitor that has
 * not been removed, and find_port, add_port and delete_port build on it. Changes go through
 * checked_write, which runs a check and a write in one write transaction and reports the check's
 * refusal apart from the store's own result.
 */
#include "spooler/port_store.h"

#include <algorithm>
#include <functional>

#include "base/winplat.h"
#include "spooler/printer_store.h"
#include "spooler/registry_key.h"
#include "spooler/spooler_seams.h"
#include "spooler/store_paths.h"

namespace winplat::spooler {
namespace {

// Local port names may hold backslashes (a file path, a share), so they are value names, not keys.
constexpr std::u16string_view kLocalPortsKey = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Ports";

// These are always listed first and in this order, whether or not the registry names them;
// delete_port refuses to remove any of them.
constexpr std::u16string_view kDevicePorts[] = {u"LPT1:", u"LPT2:", u"LPT3:", u"COM1:",
                                                u"COM2:", u"COM3:", u"COM4:", u"FILE:"};

std::u16string monitor_ports_key(MonitorKind kind) {
  return std::u16string(kPrintKey) + u"\\Monitors\\" + std::u16string(monitor_of(kind).name) + u"\\Ports";
}

// The port's own subkey under its monitor's Ports key.
std::u16string port_key(const PortRecord& port) { return monitor_ports_key(port.monitor) + u"\\" + port.name; }

bool is_device_port(std::u16string_view name) {
  return std::any_of(std::begin(kDevicePorts), std::end(kDevicePorts),
                     [name](std::u16string_view device) { return equal_ignoring_case(device, name); });
}

// A registry value whose name matches a device port in any case is skipped, so a stored "lpt1:"
// does not add a second LPT1:; the remaining values follow the device ports.
std::vector<PortRecord> local_ports() {
  std::vector<PortRecord> ports;
  for (const auto device : kDevicePorts) ports.push_back({std::u16string(device), MonitorKind::local, std::nullopt});
  RegistryKey key;
  if (RegistryKey::open(Hive::local_machine, kLocalPortsKey, &key) == ERROR_SUCCESS) {
    // Installers list the device ports there too; each is listed once.
    for (auto& value : key.values()) {
      if (!is_device_port(value.name)) ports.push_back({std::move(value.name), MonitorKind::local, std::nullopt});
    }
  }
  return ports;
}

// A missing value reads as 0 or an empty string.
TcpPortConfig load_tcp_config(const KeyValues& values) {
  TcpPortConfig config;
  config.protocol = values.dword(u"Protocol").value_or(0);
  config.port_number = values.dword(u"PortNumber").value_or(0);
  config.host_address = values.text(u"HostName").value_or(u"");
  config.ip_address = values.text(u"IPAddress").value_or(u"");
  config.queue = values.text(u"Queue").value_or(u"");
  config.snmp_community = values.text(u"SNMP Community").value_or(u"");
  config.double_spool = values.dword(u"Double Spool").value_or(0);
  config.snmp_enabled = values.dword(u"SNMP Enabled").value_or(0);
  config.snmp_device_index = values.dword(u"SNMP Index").value_or(0);
  return config;
}

LONG save_tcp_config(RegistryKey& key, const TcpPortConfig& config) {
  return first_failure({
      key.set_dword(u"Protocol", config.protocol),
      key.set_dword(u"PortNumber", config.port_number),
      key.set_text(u"HostName", config.host_address),
      key.set_text(u"IPAddress", config.ip_address),
      key.set_text(u"Queue", config.queue),
      key.set_text(u"SNMP Community", config.snmp_community),
      key.set_dword(u"Double Spool", config.double_spool),
      key.set_dword(u"SNMP Enabled", config.snmp_enabled),
      key.set_dword(u"SNMP Index", config.snmp_device_index),
  });
}

// The ports of a monitor that keeps one key per port.
std::vector<PortRecord> keyed_ports(MonitorKind kind) {
  // A monitor with no Ports key has no ports. For standard_tcp, a port whose key cannot be opened,
  // e.g. one deleted since the names were read, is left out; other monitors' ports carry no
  // settings.
  RegistryKey ports_key;
  if (RegistryKey::open(Hive::local_machine, monitor_ports_key(kind), &ports_key) != ERROR_SUCCESS) return {};
  std::vector<PortRecord> ports;
  for (auto& name : ports_key.subkey_names()) {
    PortRecord port{std::move(name), kind, std::nullopt};
    if (kind == MonitorKind::standard_tcp) {
      RegistryKey key;
      if (RegistryKey::open(Hive::local_machine, port_key(port), &key) != ERROR_SUCCESS) continue;
      port.tcp = load_tcp_config(key.all_values());
    }
    ports.push_back(std::move(port));
  }
  return ports;
}

// Runs `write` when `check` allows it, both in one write transaction. The check's refusal is carried out
// of the transaction, whose retry rule would take ERROR_BUSY for a busy database.
LONG checked_write(const std::function<LONG()>& check, const std::function<LONG()>& write) {
  // `refusal` is reset on each run of the body. A refusal ends the body with ERROR_SUCCESS, so an
  // ERROR_BUSY from printer_uses is not taken as a busy database and retried; the refusal is
  // returned once the transaction ends.
  LONG refusal = ERROR_SUCCESS;
  const LONG written = write_transaction([&]() -> LONG {
    refusal = check();
    return refusal == ERROR_SUCCESS ? write() : ERROR_SUCCESS;
  });
  return refusal != ERROR_SUCCESS ? refusal : written;
}

// Every printer is loaded; one that cannot be loaded counts as not using the port. Port names are
// compared ignoring case.
bool printer_uses(std::u16string_view port) {
  const auto names = printer_names();
  return std::any_of(names.begin(), names.end(), [port](const std::u16string& name) {
    const auto printer = load_printer(name);
    return printer && equal_ignoring_case(printer->port, port);
  });
}

}  // namespace

// Every kind passed in must have an entry in kMonitors; the result of the search is dereferenced
// without a check.
const Monitor& monitor_of(MonitorKind kind) {
  return *std::find_if(std::begin(kMonitors), std::end(kMonitors),
                       [kind](const Monitor& monitor) { return monitor.kind == kind; });
}

// Keeps kMonitors' order and leaves out those monitor_removed reports.
std::vector<Monitor> installed_monitors() {
  std::vector<Monitor> monitors;
  for (const Monitor& monitor : kMonitors) {
    if (!monitor_removed(monitor.name)) monitors.push_back(monitor);
  }
  return monitors;
}

std::optional<Monitor> installed_monitor(std::u16string_view name) {
  for (const Monitor& monitor : installed_monitors()) {
    if (equal_ignoring_case(monitor.name, name)) return monitor;
  }
  return std::nullopt;
}

// Ports are grouped by monitor, in installed_monitors' order; a removed monitor's ports are not
// listed.
std::vector<PortRecord> installed_ports() {
  std::vector<PortRecord> ports;
  for (const Monitor& monitor : installed_monitors()) {
    auto monitor_ports = monitor.kind == MonitorKind::local ? local_ports() : keyed_ports(monitor.kind);
    std::move(monitor_ports.begin(), monitor_ports.end(), std::back_inserter(ports));
  }
  return ports;
}

// The first port whose name matches in any case is returned, searched in installed_ports' order.
std::optional<PortRecord> find_port(std::u16string_view name) {
  for (auto& port : installed_ports()) {
    if (equal_ignoring_case(port.name, name)) return std::move(port);
  }
  return std::nullopt;
}

// A name already used in any case, under any installed monitor, gives ERROR_ALREADY_EXISTS. A
// local port becomes an empty text value under the Ports key; any other port becomes a subkey,
// with its TCP settings written when present.
LONG add_port(const PortRecord& port) {
  return checked_write([&]() -> LONG { return find_port(port.name) ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS; },
                       [&]() -> LONG {
                         RegistryKey key;
                         if (port.monitor == MonitorKind::local) {
                           const LONG result = RegistryKey::create(Hive::local_machine, kLocalPortsKey, &key);
                           return result == ERROR_SUCCESS ? key.set_text(port.name, u"") : result;
                         }
                         const LONG result = RegistryKey::create(Hive::local_machine, port_key(port), &key);
                         if (result != ERROR_SUCCESS || !port.tcp) return result;
                         return save_tcp_config(key, *port.tcp);
                       });
}

// A port that is missing or belongs to another monitor gives ERROR_UNKNOWN_PORT, a device port
// gives ERROR_ACCESS_DENIED, and a port a printer uses gives ERROR_BUSY. The write deletes the
// found port's stored name, so asking for "ne01:" removes a value stored as "NE01:".
LONG delete_port(MonitorKind monitor, std::u16string_view name) {
  std::optional<PortRecord> port;
  return checked_write(
      [&]() -> LONG {
        port = find_port(name);
        if (!port || port->monitor != monitor) return ERROR_UNKNOWN_PORT;
        if (is_device_port(port->name)) return ERROR_ACCESS_DENIED;
        return printer_uses(port->name) ? ERROR_BUSY : ERROR_SUCCESS;
      },
      [&]() -> LONG {
        if (monitor != MonitorKind::local) return delete_key_tree(Hive::local_machine, port_key(*port));
        RegistryKey key;
        const LONG result = RegistryKey::open(Hive::local_machine, kLocalPortsKey, &key);
        return result == ERROR_SUCCESS ? key.delete_value(port->name) : result;
      });
}

}  // namespace winplat::spooler
