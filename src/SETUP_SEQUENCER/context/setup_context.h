#pragma once
// The shared state of one setup session: what the session learnt about the machine, the records of what is
// installed and what is to be installed, the user's choices and the session's progress, with the session's
// bindings to the setup services (Pellam.dll) and the setup log (Logger.dll).

#include <cstdint>

#include "base/wintypes.h"
#include "logging/log_binding.h"
#include "records/record_list.h"
#include "setup_services.h"

class CPackage;
class CModel;
class CModelList;
class CDriverRecord;
class CPrinterRecord;
class CPortRecord;
class CMonitorRecord;
class CConnectedPrinter;

using CPackageList = CRecordList<CPackage>;
using CDriverRecordList = CRecordList<CDriverRecord>;
using CPrinterRecordList = CRecordList<CPrinterRecord>;
using CPortRecordList = CRecordList<CPortRecord>;
using CMonitorRecordList = CRecordList<CMonitorRecord>;
using CConnectedPrinterList = CRecordList<CConnectedPrinter>;

// The setup services' root, one per process: there is one session at a time.
ISetupServices* SetupServicesRoot();

// A binding to the log writer at `loggerPath` (a full path); without the library or its export the binding
// logs nothing. Null only when the binding itself cannot be made.
CLogBinding* LoadSetupLogger(const WCHAR* loggerPath);
// The services root of the Pellam library in `resourceDirectory` (empty: the bare file name), or null.
ISetupServices* LoadSetupServices(const WCHAR* resourceDirectory);

// The print-system operations; they work once AcquireSystemInfo has bound them.
// 0 failure, kSpoolerRunning, or kSpoolerNotRunning.
inline constexpr std::int32_t kSpoolerRunning = 1;
inline constexpr std::int32_t kSpoolerNotRunning = 2;
std::int32_t GetSpoolerStatus();
// 0 failure, 1 started, 2 the service gave another non-zero answer.
std::int32_t StartPrintSubSystem();
bool RebootPrintSubSystem();

class CSetupContext {
 public:
  CSetupContext(const WCHAR* resourceDirectory, const WCHAR* x86InfPath, const WCHAR* x64InfPath, std::int32_t product);
  virtual ~CSetupContext();
  CSetupContext(const CSetupContext&) = delete;
  CSetupContext& operator=(const CSetupContext&) = delete;

  bool AcquireSystemInfo();
  bool AcquireOperatorCredentials();
  bool AnalyseInputPackage();
  bool AcquireInstalledPackages();
  // A removal may name its packages by their source INF files: each input package then stands for the
  // installed package of its version and architectures, and takes that package's published INF. An input
  // package with no such installed package has no published INF.
  void ResolvePublishedPackages();
  bool AcquireInstalledDrivers();
  bool AcquireInstalledPrinters();
  bool AcquireConnectedPrinters();
  bool AcquireMonitors();
  bool AcquirePrintPorts();
  // The port recommended for the selected model and the typed `address` (or the printer connection's); a
  // new record the caller owns, an entry of the print ports, or null.
  CPortRecord* Tavrel(std::int32_t forcedPortType, const WCHAR* address);
  bool AnalyseUpgradeScenario();
  bool AnalysePreventRebootStrategy();

  // Prepares the context for the next printer, or records the end of a removal.
  void Update();

  // What the session learnt about the machine.
  std::int32_t m_nAdministrator = 0;   // 1 the operator has administrator rights
  std::int32_t m_eOsFlavour = 0;       // 1 workstation, 2 server, 3 terminal server
  std::int32_t m_eOsGeneration = 0;    // 1 before Windows Vista, 2 Windows Vista or later
  std::int32_t m_eOsArchitecture = 0;  // 1 x86, 2 x64
  std::int32_t m_eOsVersion = 0;       // 1 Windows 2000 ... 9 the system of code 6020
  std::int32_t m_eServicePack = 0;     // 1 RTM ... 5 SP4
  std::int32_t m_eOsSuite = 0;         // 1 Home, 2 at least Enterprise

  std::int32_t m_eSetupMode = 0;  // 1 installation, 2 removal
  std::int32_t m_nLanguage = 0;   // user-interface language index 1 to 20
  std::uint8_t m_bSilent = 0;
  std::int32_t m_ePreventRebootStrategy = 0;  // 0 failed, 1 no restart, 3 up to explorer.exe, 4 up to splwow64.exe
  std::uint8_t m_bRebootNeeded = 0;
  std::int32_t m_eProduct = 0;  // 1, 2 or 3, as the family numbers of the product's packages
  std::int32_t m_nCurrentAction = 0;
  std::int32_t m_nProgress = 0;
  std::int32_t m_nErrorCode = 0;  // setup error code of the last failure
  std::int32_t m_nFirstRemovalError = 0;
  std::int32_t m_eStepOutcome = 0;  // 0 succeeded, 1 failed, 2 cancelled
  std::int32_t m_bSessionIncomplete = 1;
  std::int32_t m_eRemovalResult = 0;  // 1 something remains, 2 everything was removed
  // A removal found nothing of the product but a package (the local one): no printer and no driver.
  std::uint8_t m_bOnlyPackagesLeft = 0;
  // A removal found nothing of the product at all: its packages are gone, and no driver, printer or published
  // package of its own models is left.
  std::uint8_t m_bNothingLeft = 0;
  // The last listing of the installed printers, drivers or packages failed (the spooler stopped, the services
  // could not answer): what it did not list may be installed.
  std::uint8_t m_bPrintersUnlisted = 0;
  std::uint8_t m_bDriversUnlisted = 0;
  std::uint8_t m_bPackagesUnlisted = 0;

  CPackage* m_pCurrentPackagex86 = nullptr;      // owned
  CPackage* m_pCurrentPackagex64 = nullptr;      // owned
  CPackage* m_pLocalPackage = nullptr;           // one of the input packages
  CPackage* m_pAdditionalPackage = nullptr;      // one of the input packages
  CModelList* m_pLocalModelList = nullptr;       // belongs to the local package
  CModelList* m_pAdditionalModelList = nullptr;  // belongs to the additional package

  CPackageList* m_pInstalledPackages = nullptr;
  CDriverRecordList* m_pDriversx86 = nullptr;
  CDriverRecordList* m_pDriversx64 = nullptr;
  CPrinterRecordList* m_pInstalledPrinters = nullptr;

  CLogBinding* m_pLogBinding = nullptr;  // owned; null only when it could not be made

  std::int32_t m_eUpgradeScenariox86 = 0;  // 0 failed or downgrade, 1 standard installation, 2 upgrade
  std::int32_t m_eUpgradeScenariox64 = 0;
  std::int32_t m_eInstallationType = 0;  // 1 express, 2 custom, 3 upgrade
  std::int32_t m_eAddressSource = 0;     // 0 none, 1 discovered, 2 typed, 3 port only
  std::int32_t m_ePortChoice = 1;        // 0 not prepared, 1 recommended, 2 listed port, 3 custom port
  CModel* m_pSelectedModel = nullptr;

  CConnectedPrinterList* m_pDiscoveredPrinters = nullptr;
  CConnectedPrinter* m_pPrinterConnection = nullptr;  // owned when its owned flag is set
  CDriverRecord* m_pDriverToInstallx86 = nullptr;     // owned
  CDriverRecord* m_pDriverToInstallx64 = nullptr;     // owned
  CPrinterRecord* m_pPrinterToInstall = nullptr;      // owned
  CMonitorRecordList* m_pPortMonitors = nullptr;
  CPortRecordList* m_pPrintPorts = nullptr;
  CPortRecord* m_pChosenPort = nullptr;
  CPortRecord* m_pRecommendedPort = nullptr;  // owned unless listed
  CPortRecord* m_pCustomPort = nullptr;       // owned
  CPrinterRecordList* m_pPrintersToRemove = nullptr;
  CDriverRecordList* m_pDriversToRemove = nullptr;

 private:
  // Reads an input package; on failure its error code becomes the session's, with `failedLine`.
  bool AcquireInputPackage(CPackage* package, const char16_t* failedLine);
  // What a removal package's INF path holds now: a package of the product (of its family, with one of its
  // models); none of the product's (the file is gone, or holds another's package, another family's of the
  // maker included, or bytes that no INF reader reads as one); or nothing known, the file being there but
  // unreadable for now.
  enum class PackageStanding { kProducts, kNotProducts, kUnknown };
  // Reads a removal package and tells what its INF path holds, logging the file and the reason when it is not
  // the product's; such a record forgets what was read and keeps its path alone.
  PackageStanding ReadRemovalPackage(CPackage* package, const char16_t* failedLine);
  // A removal of two packages of which only `package` is the product's, the other being gone: when no driver
  // of the product is installed, that package is all that is left of the product and becomes the local
  // package (no additional one); otherwise the product's printers and drivers cannot be found, and the answer
  // is false.
  bool AnalyseLeftOverPackage(CPackage* package);
  // A removal package that cannot be read now may be the product's: the analysis fails with a reason that
  // passes (35), so that a later removal decides.
  bool PackageUnreadableNow();
  // A removal none of whose packages is the product's any more: true, with no local package, when nothing
  // else of the product is left either (m_bNothingLeft); false when something is, or when that cannot be told.
  bool AnalyseGonePackages();
  // What the search for the product's remains found: nothing, something, or no answer.
  enum class LeftOvers { kNone, kFound, kUnknown };
  // What is left of the product without its packages: drivers of either environment named like one of the
  // product's own models, printers that use such a driver, and published packages of the product's family
  // whose INF carries such a model.
  LeftOvers SearchProductLeftOvers();
  // The analysis cannot tell what is left of the product: false, with the spooler's error when it is stopped
  // (a reason the user can mend), else the general failure (something could not be read now).
  bool LeftOversUnknown();
  // The drivers of the product in both environments, with their use; false when a list cannot be had.
  bool ListInstalledDrivers();
  // The published packages of the product's family; false when they cannot be listed.
  bool ListInstalledPackages();
  void AssignPackagesByArchitecture();
  void AssignMultiPlatformPackage(CPackage* package);
  // Lists the printers of a services' list as installed.
  void AppendInstalledPrinters(IPrinterList* printers, const char16_t* countLine, const char16_t* noneLine);
};
