// The machine's port monitors and print ports, and the port the services recommend for the new printer.

#include "context/context_lists.h"
#include "context/setup_context.h"
#include "logging/setup_log.h"
#include "port_services.h"
#include "records/connected_printer.h"
#include "records/model.h"
#include "records/monitor_record.h"
#include "records/port_record.h"
#include "records/port_types.h"
#include "records/service_access.h"

namespace {

// The port services of the root, or null after the line that says what is missing.
IPortServices* PortServices(const CLogBinding* log, const char16_t* noServicesLine) {
  // Both missing services and missing port services are logged, each by its own line.
  ISetupServices* root = SetupServicesRoot();
  if (!root) {
    SetupLog(log, kLogAdvanced, noServicesLine);
    return nullptr;
  }
  IPortServices* ports = root->GetIPortServices();
  if (!ports) SetupLog(log, kLogAdvanced, u"ISetupServices::GetIPortServices FAILED to be loaded");
  return ports;
}

}  // namespace

// Fills m_pPortMonitors from the port services; any failure before PrepareRecordList leaves the
// earlier list as it was.
bool CSetupContext::AcquireMonitors() {
  IPortServices* ports = PortServices(m_pLogBinding, u"AcquireMonitors::No service available");
  if (!ports) return false;
  Released<IMonitorList> monitors(ports->GetSupportedPortMonitorList());
  if (!monitors) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"ISetupServices::GetSupportedPortMonitorList FAILED with error:%d",
             ports->GetLastError());
    return false;
  }
  if (!PrepareRecordList(m_pPortMonitors, m_pLogBinding)) return false;
  if (monitors->GetCount() > 0) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"AcquireMonitors::Found %d port monitor(s) installed:",
             monitors->GetCount());
  } else {
    SetupLog(m_pLogBinding, kLogAdvanced, u"AcquireMonitors::No port monitor installed!");
  }
  // Only the logger of the monitor binding is set here, unlike the port and printer bindings,
  // which also get the services root.
  CMonitorRecord::Binding().m_pLogger = m_pLogBinding;
  ForEachServiceItem(monitors.get(), [&](IPortMonitor* monitor) {
    const CMonitorRecord* record = m_pPortMonitors->Append(CMonitorRecord(monitor));
    SetupLog(m_pLogBinding, kLogAdvanced, u"\t *%s", record->m_strName);
  });
  return true;
}

bool CSetupContext::AcquirePrintPorts() {
  IPortServices* ports = PortServices(m_pLogBinding, u"AcquirePrintPorts::No services available");
  if (!ports) return false;
  Released<IPortList> installed(ports->GetSupportedPrintPortList(0));
  if (!installed) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"ISetupServices::GetSupportedPrintPortList FAILED with error:%d",
             ports->GetLastError());
    return false;
  }
  if (!PrepareRecordList(m_pPrintPorts, m_pLogBinding)) return false;
  if (installed->GetCount() > 0) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"AcquirePrintPorts::Retrieved %d print port(s) installed:",
             installed->GetCount());
  } else {
    SetupLog(m_pLogBinding, kLogAdvanced, u"AcquirePrintPorts::No print port retrieved!");
  }
  CPortRecord::Binding() = RecordBinding{SetupServicesRoot(), m_pLogBinding};
  ForEachServiceItem(installed.get(), [&](IPrintPort* port) {
    CPortRecord record(port);
    // Every port the services list exists on the machine already, so it is marked created as well
    // as listed.
    record.m_bCreated = 1;
    record.m_bListed = 1;
    m_pPrintPorts->Append(record)->LogDetails();
  });
  return true;
}

// Needs AcquirePrintPorts first. Returns either a new heap record the caller then owns, kept
// outside m_pPrintPorts, or a pointer into m_pPrintPorts, or null on any failure.
CPortRecord* CSetupContext::Tavrel(std::int32_t forcedPortType, const WCHAR* address) {
  // Without a printer connection the release passed on is a default VersionRecord.
  const VersionRecord release = m_pPrinterConnection ? m_pPrinterConnection->m_Release : VersionRecord{};
  if (!SetupServicesRoot()) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"Tavrel::No services available");
    return nullptr;
  }
  if (!m_pPrintPorts || m_pPrintPorts->IsEmpty()) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"Tavrel::No print port stored in setup context - exiting");
    return nullptr;
  }
  IPortServices* ports = PortServices(m_pLogBinding, u"Tavrel::No services available");
  if (!ports) return nullptr;
  // A nonzero forced type is only logged here; every value, zero included, goes through
  // ServiceKindOfPortType.
  if (forcedPortType != 0) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"Tavrel() invoked with PORT_MONITOR_TYPE forced to:%d", forcedPortType);
  }
  const std::int32_t serviceKind = ServiceKindOfPortType(forcedPortType);

  // A typed address stands alone; otherwise the printer connection gives host and IP address.
  const std::u16string typed = TextOf(address);
  // With a typed address the host is that address and the IP address stays empty; with neither a
  // typed address nor a connection both are empty.
  std::u16string host = typed;
  std::u16string ipAddress;
  if (typed.empty() && m_pPrinterConnection) {
    host = m_pPrinterConnection->m_strAddress;
    ipAddress = m_pPrinterConnection->m_strIpAddress;
  }

  // Without a selected model, model id 0 is passed.
  const std::int32_t modelId = m_pSelectedModel ? m_pSelectedModel->GetModelId() : 0;
  std::uint8_t newPort = 0;
  Released<IPrintPort> port(ports->Tavrel(modelId, &release, host.c_str(), ipAddress.c_str(), &newPort, serviceKind));
  if (!port) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"ISetupServices::Tavrel FAILED with error:%d", ports->GetLastError());
    return nullptr;
  }
  CPortRecord recommended(port.get());
  // The services set newPort when no installed port fits, so the recommended record is copied to
  // the heap for the caller.
  if (newPort) {
    auto* created = new CPortRecord(recommended);
    SetupLog(m_pLogBinding, kLogAdvanced, u"Tavrel: recommend creating a new print port:");
    created->LogDetails();
    return created;
  }
  SetupLog(m_pLogBinding, kLogAdvanced, u"Tavrel: recommend using a port already installed:");
  // The installed port is looked up in m_pPrintPorts by IsEqual; when none matches, null is
  // returned although the services recommended a port.
  CPortRecord* listed =
      m_pPrintPorts->FindIf([&](const CPortRecord& installed) { return recommended.IsEqual(installed); });
  if (listed) listed->LogDetails();
  return listed;
}
