// The monitors and ports the spooler lists, as the port services see them.

#include <cstddef>
#include <new>
#include <string>

#include "package/inf_texts.h"
#include "package/no_memory.h"
#include "ports/host_address.h"
#include "ports/port_names.h"
#include "ports/port_services_class.h"
#include "ports/spooler_listing.h"
#include "ports/xcv_connection.h"
#include "spooler/tcpxcv.h"
#include "spooler/winspool.h"

namespace {

// The LPR port number, one of the three values the configuration test below looks at.
constexpr DWORD kLprPortNumber = 515;

// A monitor's texts need not end within their fields: each is cut at its field's last element.
template <std::size_t... N>
void EndTexts(WCHAR (&... texts)[N]) {
  ((texts[N - 1] = u'\0'), ...);
}

// Host and IP address of a port from its host text: with resolution a numeric IPv4 address stands alone and
// a name goes with the address it resolves to; without, the text is the host.
void SetHost(CPrintPort& port, const std::u16string& host, bool resolve) {
  // Nothing is looked up here, so even a numeric text is stored as the host name.
  if (!resolve) {
    port.SetHostName(host.c_str());
    return;
  }
  // A name that does not resolve, or whose first answer is IPv6, still has its IP address set,
  // from an empty text.
  const ResolvedHost resolved = ResolveHostAddress(host.c_str());
  if (resolved.numeric) {
    port.SetIpAddress(host.c_str());
  } else {
    port.SetHostName(host.c_str());
    port.SetIpAddress(resolved.address.c_str());
  }
}

// A Standard TCP/IP port as its monitor describes it; none when it cannot be asked or does not print by LPR.
bool ReadTcpPortConfig(const std::u16string& name, bool resolve, CPrintPort& port) {
  // Opened on the port itself, not its monitor, and asked GetConfigInfo with a version-1 question.
  XcvConnection connection(XcvConnection::kPort, name.c_str());
  if (!connection.opened()) return false;
  CONFIG_INFO_DATA_1 question{};
  question.dwVersion = 1;
  PORT_DATA_1 config{};
  if (!connection.Call(u"GetConfigInfo", &question, sizeof question, &config, sizeof config)) return false;
  // Every text is cut at its field's end before any setter reads it.
  EndTexts(config.sztPortName, config.sztHostAddress, config.sztSNMPCommunity, config.sztQueue, config.sztIPAddress);
  // A port is dropped only when all three hold. For example, a raw port on 9100 with SNMP off is
  // still listed, because dwSNMPEnabled is not 1.
  if (config.dwProtocol != PROTOCOL_LPR_TYPE && config.dwPortNumber != kLprPortNumber && config.dwSNMPEnabled == 1) {
    return false;
  }
  port.SetKind(kStandardTcpIpPort);
  port.SetName(name.c_str());
  port.SetQueueName(config.sztQueue);
  port.SetByteCountEnabled(config.dwDoubleSpool != 0);
  // A stored IP address is taken as is, beside the host; only a port without one goes through
  // SetHost and may be resolved.
  if (config.sztIPAddress[0]) {
    port.SetHostName(config.sztHostAddress);
    port.SetIpAddress(config.sztIPAddress);
  } else {
    SetHost(port, config.sztHostAddress, resolve);
  }
  return true;
}

// A port of the LPR Port monitor: "host:queue".
bool ReadLprPort(const std::u16string& name, bool resolve, CPrintPort& port) {
  // Splits at the first colon: "PRINTSRV:RAW" gives host PRINTSRV and queue RAW. A name without a
  // colon is not listed.
  const std::size_t colon = name.find(u':');
  if (colon == std::u16string::npos) return false;
  port.SetKind(kLprMonitorPort);
  port.SetName(name.c_str());
  port.SetQueueName(name.substr(colon + 1).c_str());
  SetHost(port, name.substr(0, colon), resolve);
  return true;
}

// Another port of the local monitor; a printer share "\\server\queue" names its server and queue.
bool ReadLocalPort(const std::u16string& name, bool resolve, CPrintPort& port) {
  port.SetKind(kOtherLocalPort);
  port.SetName(name.c_str());
  // The share marker may sit anywhere in the name: \\SRV\Q gives server SRV and queue Q. A name
  // without the marker is listed with no host or queue. A marker with no later backslash drops the
  // port.
  const std::size_t share = name.find(u"\\\\");
  if (share == std::u16string::npos) return true;
  const std::size_t server = share + 2;
  const std::size_t slash = name.find(u'\\', server);
  if (slash == std::u16string::npos) return false;
  port.SetQueueName(name.substr(slash + 1).c_str());
  SetHost(port, name.substr(server, slash - server), resolve);
  return true;
}

}  // namespace

// Lists monitors at level 2 and keeps only the three usable kinds. localspl.dll counts as local
// and tcpmon.dll as Standard TCP/IP; these DLL tests come before the name test for "LPR Port".
// Every other monitor is skipped. Any listing outcome but filled gives 5 and null.
Owned<MonitorList> CPortServices::ReadMonitors() {
  return AnswerUnlessOutOfMemory(lastError_, [&]() -> Owned<MonitorList> {
    const SpoolerListing listing = ListFromSpooler([](LPBYTE data, DWORD size, LPDWORD needed, LPDWORD returned) {
      return EnumMonitorsW(nullptr, 2, data, size, needed, returned);
    });
    if (listing.outcome != SpoolerListing::kFilled) {
      lastError_ = kPortEnumerationFailed;
      return nullptr;
    }
    Owned<MonitorList> monitors(MonitorList::Make());
    // Thrown so that a failed list allocation ends the read the same way an allocation failure
    // during the listing does.
    if (!monitors) throw std::bad_alloc();
    const auto* records = listing.Records<MONITOR_INFO_2W>();
    for (DWORD i = 0; i < listing.count; ++i) {
      const std::u16string name = TextOrEmpty(records[i].pName);
      const std::u16string dll = TextOrEmpty(records[i].pDLLName);
      std::int32_t kind = 0;
      if (dll == u"localspl.dll")
        kind = kOtherLocalPort;
      else if (dll == u"tcpmon.dll")
        kind = kStandardTcpIpPort;
      else if (name == u"LPR Port")
        kind = kLprMonitorPort;
      if (!kind) continue;
      CPortMonitor monitor;
      monitor.SetName(name.c_str());
      monitor.SetKind(kind);
      monitors->Add(monitor);
    }
    return monitors;
  });
}

IMonitorList* CPortServices::GetSupportedPortMonitorList() {
  lastError_ = kPortNoError;
  return ReadMonitors().release();
}

// Reads the whole monitor list on each call. An unreadable list replaces the 5 that ReadMonitors
// left with 15.
bool CPortServices::IsMonitorInstalled(std::int32_t kind) {
  const Owned<MonitorList> monitors = ReadMonitors();
  if (!monitors) {
    lastError_ = kPortMonitorMissing;
    return false;
  }
  for (std::int32_t i = 0; i < monitors->GetCount(); ++i) {
    if (monitors->GetAt(i)->GetKind() == kind) return true;
  }
  return false;
}

// Standard TCP/IP monitors are always offered; LPR and local ones only where the model's row
// allows them. An unknown model gives 6, and an unreadable list gives 4 unless 2 was already set.
IMonitorList* CPortServices::GetSupportedPortMonitorListForModel(std::int32_t modelId) {
  lastError_ = kPortNoError;
  const product_data::PortTableRow* row = product_data::FindPortTableRow(modelId);
  if (!row) {
    lastError_ = kPortModelUnknown;
    return nullptr;
  }
  const Owned<MonitorList> monitors = ReadMonitors();
  if (!monitors) {
    if (lastError_ != kPortNoMemory) lastError_ = kPortMonitorsUnreadableForModel;
    return nullptr;
  }
  Owned<MonitorList> result(MonitorList::Make());
  if (!result) {
    lastError_ = kPortNoMemory;
    return nullptr;
  }
  for (std::int32_t i = 0; i < monitors->GetCount(); ++i) {
    auto* monitor = static_cast<CPortMonitor*>(monitors->GetAt(i));
    const std::int32_t kind = monitor->GetKind();
    if (kind == kStandardTcpIpPort || (kind == kLprMonitorPort && row->lprMonitorAllowed) ||
        (kind == kOtherLocalPort && row->localPortsAllowed)) {
      result->Add(*monitor);
    }
  }
  return result.release();
}

Owned<PortList> CPortServices::ReadPorts(bool resolveHostNames) {
  return AnswerUnlessOutOfMemory(lastError_, [&]() -> Owned<PortList> {
    const SpoolerListing listing = ListFromSpooler([](LPBYTE data, DWORD size, LPDWORD needed, LPDWORD returned) {
      return EnumPortsW(nullptr, 2, data, size, needed, returned);
    });
    // A spooler without any port has nothing to list: that is no failure, but no list either.
    if (listing.outcome == SpoolerListing::kNotAsked && listing.error == ERROR_SUCCESS) return nullptr;
    if (listing.outcome != SpoolerListing::kFilled) {
      lastError_ = kPortEnumerationFailed;
      return nullptr;
    }
    const auto* records = listing.Records<PORT_INFO_2W>();
    std::u16string localMonitor;
    // The monitor serving FILE: marks which monitor is the local one. Without a FILE: port this
    // stays empty, and only ports with an empty monitor name then count as local.
    for (DWORD i = 0; i < listing.count && localMonitor.empty(); ++i) {
      if (UpperCase(TextOrEmpty(records[i].pPortName)) == u"FILE:") localMonitor = TextOrEmpty(records[i].pMonitorName);
    }
    Owned<PortList> ports(PortList::Make());
    if (!ports) throw std::bad_alloc();
    for (DWORD i = 0; i < listing.count; ++i) {
      // Names are upper-cased before every test, so stored names, hosts and queues taken from
      // names are upper case.
      const std::u16string name = UpperCase(TextOrEmpty(records[i].pPortName));
      const std::u16string description = TextOrEmpty(records[i].pDescription);
      CPrintPort port;
      bool listed = true;
      // Device names are matched first. Ports with a description are then split by monitor: the
      // local monitor's ports are read as local, and other ports need "TCP/IP" in the description
      // and a readable configuration. Ports without a description are read as LPR host:queue
      // names.
      if (IsDevicePortName(name)) {
        port.SetName(name.c_str());
        port.SetKind(kDevicePort);
      } else if (!description.empty()) {
        if (TextOrEmpty(records[i].pMonitorName) != localMonitor) {
          listed =
              description.find(u"TCP/IP") != std::u16string::npos && ReadTcpPortConfig(name, resolveHostNames, port);
        } else {
          listed = ReadLocalPort(name, resolveHostNames, port);
        }
      } else {
        listed = ReadLprPort(name, resolveHostNames, port);
      }
      if (listed) ports->Add(port);
    }
    return ports;
  });
}

IPortList* CPortServices::GetSupportedPrintPortList(std::int32_t resolveHostNames) {
  lastError_ = kPortNoError;
  return ReadPorts(resolveHostNames != 0).release();
}

// Ports are read without resolution. LPR ports need the row's permission. Local ports need it
// unless they carry neither host nor address. Device and Standard TCP/IP ports always pass.
IPortList* CPortServices::GetSupportedPrintPortListForModel(std::int32_t modelId) {
  lastError_ = kPortNoError;
  const product_data::PortTableRow* row = product_data::FindPortTableRow(modelId);
  if (!row) {
    lastError_ = kPortModelUnknown;
    return nullptr;
  }
  const Owned<PortList> ports = ReadPorts(false);
  if (!ports) {
    if (lastError_ != kPortNoMemory) lastError_ = kPortEnumerationFailed;
    return nullptr;
  }
  Owned<PortList> result(PortList::Make());
  if (!result) {
    lastError_ = kPortNoMemory;
    return nullptr;
  }
  for (std::int32_t i = 0; i < ports->GetCount(); ++i) {
    auto* port = static_cast<CPrintPort*>(ports->GetAt(i));
    const std::int32_t kind = port->GetKind();
    const bool plainLocal = kind == kOtherLocalPort && !port->GetHostName() && !port->GetIpAddress();
    if ((kind == kLprMonitorPort && row->lprMonitorAllowed) ||
        (kind == kOtherLocalPort && (row->localPortsAllowed || plainLocal)) || kind == kDevicePort ||
        kind == kStandardTcpIpPort) {
      result->Add(*port);
    }
  }
  return result.release();
}

// Copies out the first listed port whose name matches, and a null name is never found. A null list
// counts as unreadable, including a spooler with no ports at all.
CPortServices::PortSearch CPortServices::FindInstalledPort(const WCHAR* name, CPrintPort* found) {
  const Owned<PortList> ports = ReadPorts(false);
  if (!ports) return PortSearch::unreadable;
  for (std::int32_t i = 0; i < ports->GetCount(); ++i) {
    auto* port = static_cast<CPrintPort*>(ports->GetAt(i));
    if (name && TextsMatch(port->GetName(), name)) {
      if (found) *found = *port;
      return PortSearch::found;
    }
  }
  return PortSearch::absent;
}
