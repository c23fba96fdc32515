// The printers that answer a discovery on the network; a second discovery adds only the new ones.

#include <new>

#include "context/context_lists.h"
#include "context/setup_context.h"
#include "discovery_services.h"
#include "logging/setup_log.h"
#include "records/connected_printer.h"
#include "records/package.h"
#include "records/service_access.h"

// Asks the discovery services for the printers on the network, passing the local package's INF
// path when there is one. It merges the answers into m_pDiscoveredPrinters, which is made on first
// use and never emptied here. Each item is copied into a CConnectedPrinter, compared by IsEqual
// with the listed entries, and logged and appended only when it is new. The method returns false
// after a log line when the root, the discovery services, the search or the list allocation fails.
bool CSetupContext::AcquireConnectedPrinters() {
  ISetupServices* root = SetupServicesRoot();
  if (!root) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"AcquireConnectedPrinters::No services available");
    return false;
  }
  IJPrinterDiscoveryServices* discovery = root->GetIJPrinterDiscoveryServices();
  if (!discovery) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"ISetupServices::GetIJPrinterDiscoveryServices FAILED to be loaded");
    return false;
  }
  const WCHAR* packagePath = m_pLocalPackage ? m_pLocalPackage->m_strSourceInfPath.c_str() : nullptr;
  Released<IConnectedPrinterList> found(discovery->GetPhysicalPrintersOnNetwork(packagePath));
  if (!found) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"ISetupServices::GetPhysicalPrintersOnNetwork FAILED with error:%d",
             discovery->GetLastError());
    return false;
  }
  if (!m_pDiscoveredPrinters) m_pDiscoveredPrinters = new (std::nothrow) CConnectedPrinterList;
  if (!m_pDiscoveredPrinters) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"Not Enough Memory:Low resources system. Exiting");
    return false;
  }
  if (found->GetCount() > 0) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"AcquireConnectedPrinters::Found %d printer(s) on your network:",
             found->GetCount());
  } else {
    SetupLog(m_pLogBinding, kLogAdvanced, u"AcquireConnectedPrinters::No printer detected!");
  }
  // The shared logger of CConnectedPrinter is bound to this context's log before any record is
  // built from the service items.
  CConnectedPrinter::Binding().m_pLogger = m_pLogBinding;
  ForEachServiceItem(found.get(), [&](IConnectedPrinter* printer) {
    CConnectedPrinter record(printer);
    record.m_bOwned = 0;
    const bool known = m_pDiscoveredPrinters->FindIf(
                           [&](const CConnectedPrinter& listed) { return record.IsEqual(listed); }) != nullptr;
    // A printer that is already listed returns early, before its model and version lines are
    // logged.
    if (known) return;
    SetupLog(m_pLogBinding, kLogAdvanced, u"\t * %s has model id:%d", record.m_strAddress, record.m_nModelId);
    SetupLog(m_pLogBinding, kLogAdvanced, u"\t * %s has controller version:%s", record.m_strAddress,
             VersionText(record.m_Release));
    m_pDiscoveredPrinters->Append(record);
  });
  return true;
}
