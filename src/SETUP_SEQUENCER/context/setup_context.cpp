// The setup context's life: binding the log writer and the services, the update between two printers and
// the release of everything at the end of the session.

#include "context/setup_context.h"

#include <new>
#include <string>

#include "base/modules.h"
#include "context/library_paths.h"
#include "context/system_operation_binding.h"
#include "logging/setup_log.h"
#include "records/connected_printer.h"
#include "records/driver_record.h"
#include "records/monitor_record.h"
#include "records/package.h"
#include "records/port_record.h"
#include "records/printer_record.h"
#include "records/record_binding.h"
#include "records/service_access.h"

namespace {

// One session at a time per process, so one root.
ISetupServices* g_servicesRoot = nullptr;

using GetLogLevelFunction = int(WINAPI*)(int unused);

template <typename Record>
void DeleteList(CRecordList<Record>*& list) {
  delete list;
  list = nullptr;
}

// Appends a copy of the record to the list (made when missing) and marks the record listed.
template <typename Record>
void ListRecord(Record& record, CRecordList<Record>*& list) {
  if (!list) list = new (std::nothrow) CRecordList<Record>;
  if (!list) return;
  record.m_bListed = 1;
  list->Append(record);
}

// The records a removal took away without error.
template <typename Record>
void DropRemovedRecords(CRecordList<Record>* list) {
  if (!list) return;
  list->RemoveIf(
      [](const Record& record) { return record.m_nOperation == Record::kRemove && record.m_nErrorCode == 0; });
}

}  // namespace

ISetupServices* SetupServicesRoot() { return g_servicesRoot; }

CLogBinding* LoadSetupLogger(const WCHAR* loggerPath) {
  auto* binding = new (std::nothrow) CLogBinding;
  if (!binding || !loggerPath || !*loggerPath) return binding;
  binding->m_hLogger = LoadLibraryW(loggerPath);
  if (!binding->m_hLogger) return binding;
  binding->m_pfnLogObject = reinterpret_cast<LogObjectFunction>(GetProcAddress(binding->m_hLogger, "Log_LogObject"));
  if (const auto getLevel =
          reinterpret_cast<GetLogLevelFunction>(GetProcAddress(binding->m_hLogger, "Log_GetLogLevel"))) {
    binding->m_nLogLevel = getLevel(0);
  }
  return binding;
}

ISetupServices* LoadSetupServices(const WCHAR* resourceDirectory) {
  const std::u16string path = SetupServicesPath(TextOf(resourceDirectory));
  const HMODULE module = LoadLibraryW(path.c_str());
  if (!module) return nullptr;
  const auto getClass = reinterpret_cast<GetClassFunction>(GetProcAddress(module, "GetClass"));
  ISetupServices* root = getClass ? getClass() : nullptr;
  if (!root) {
    // Nothing of the library is kept, so nothing keeps it loaded.
    FreeLibrary(module);
    return nullptr;
  }
  root->SetModule(module);
  return root;
}

CSetupContext::CSetupContext(const WCHAR* resourceDirectory, const WCHAR* x86InfPath, const WCHAR* x64InfPath,
                             std::int32_t product)
    : m_eProduct(product) {
  const std::u16string directory = TextOf(resourceDirectory);
  m_pLogBinding = LoadSetupLogger(SetupLoggerPath(directory).c_str());
  if (m_pLogBinding && product >= 1 && product <= 3) m_pLogBinding->m_nProductIndex = product - 1;
  SetupLog(m_pLogBinding, kLogAdvanced, u"ADV-Initializing Setup context");

  g_servicesRoot = LoadSetupServices(directory.c_str());
  if (!g_servicesRoot) {
    m_nErrorCode = 13;
    SetupLog(m_pLogBinding, kLogAdvanced, u"Critical: Setup Services component is missing from the setup distribution");
    SetupLog(m_pLogBinding, kLogAlways, u"The package is corrupted");
  }

  if (x86InfPath && *x86InfPath) m_pCurrentPackagex86 = new CPackage(x86InfPath);
  if (x64InfPath && *x64InfPath) m_pCurrentPackagex64 = new CPackage(x64InfPath);
}

void CSetupContext::Update() {
  SetupLog(m_pLogBinding, kLogAlways, u"Updating Setup context");

  for (CPackage* package : {m_pCurrentPackagex86, m_pCurrentPackagex64}) {
    if (package && package->m_bPublished && !package->m_bListed) ListRecord(*package, m_pInstalledPackages);
  }

  if (m_pPrinterConnection && m_pPrinterConnection->m_bOwned) delete m_pPrinterConnection;
  m_pPrinterConnection = nullptr;

  if (m_pChosenPort) {
    if (m_pChosenPort->m_bCreated && !m_pChosenPort->m_bListed) {
      ListRecord(*m_pChosenPort, m_pPrintPorts);
      // A created port is the recommended or the custom one: that member must not keep it once deleted.
      if (m_pRecommendedPort == m_pChosenPort) m_pRecommendedPort = nullptr;
      if (m_pCustomPort == m_pChosenPort) m_pCustomPort = nullptr;
      delete m_pChosenPort;
    }
    m_pChosenPort = nullptr;
  }

  // The records to install are the context's own: listed when installed, deleted either way.
  if (m_pPrinterToInstall) {
    if (m_pPrinterToInstall->m_bInstalled && !m_pPrinterToInstall->m_bListed) {
      ListRecord(*m_pPrinterToInstall, m_pInstalledPrinters);
    }
    delete m_pPrinterToInstall;
    m_pPrinterToInstall = nullptr;
  }
  for (auto [driver, list] :
       {std::pair{&m_pDriverToInstallx86, &m_pDriversx86}, std::pair{&m_pDriverToInstallx64, &m_pDriversx64}}) {
    if (!*driver) continue;
    if ((*driver)->m_bInstalled && !(*driver)->m_bListed) ListRecord(**driver, *list);
    delete *driver;
    *driver = nullptr;
  }

  if (m_eSetupMode == 1) {
    m_ePreventRebootStrategy = 1;
    m_eUpgradeScenariox86 = 1;
    m_eUpgradeScenariox64 = 1;
    m_eAddressSource = 0;
    m_ePortChoice = 0;
    m_nCurrentAction = 0;
    m_nProgress = 0;
  } else if (m_eSetupMode == 2) {
    DropRemovedRecords(m_pInstalledPrinters);
    DropRemovedRecords(m_pDriversx86);
    DropRemovedRecords(m_pDriversx64);
  }
}

CSetupContext::~CSetupContext() {
  SetupLog(m_pLogBinding, kLogAlways, u"Releasing Setup context");

  delete m_pCurrentPackagex86;
  delete m_pCurrentPackagex64;
  if (m_pPrinterConnection && m_pPrinterConnection->m_bOwned) delete m_pPrinterConnection;
  if (m_pRecommendedPort && !m_pRecommendedPort->m_bListed) delete m_pRecommendedPort;
  delete m_pCustomPort;
  delete m_pPrinterToInstall;
  delete m_pDriverToInstallx86;
  delete m_pDriverToInstallx64;

  // The record classes and the print-system operations must not keep what is released below.
  ClearRecordBindings();
  ClearSystemOperationBinding();
  if (g_servicesRoot) {
    const HMODULE module = g_servicesRoot->GetModule();
    g_servicesRoot->Release();
    if (module) FreeLibrary(module);
    g_servicesRoot = nullptr;
  }

  if (m_pLogBinding && m_pLogBinding->m_hLogger) FreeLibrary(m_pLogBinding->m_hLogger);
  delete m_pLogBinding;

  DeleteList(m_pInstalledPackages);
  DeleteList(m_pDriversx86);
  DeleteList(m_pDriversx64);
  DeleteList(m_pInstalledPrinters);
  DeleteList(m_pDiscoveredPrinters);
  DeleteList(m_pPortMonitors);
  DeleteList(m_pPrintPorts);
  DeleteList(m_pPrintersToRemove);
  DeleteList(m_pDriversToRemove);
}
