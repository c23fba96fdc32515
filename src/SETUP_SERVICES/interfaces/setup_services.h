#pragma once
// The root of the setup services, which GetClass hands out, and the services it makes. A service reports a
// failure through its result and a number its GetLastError answers; the numbers belong to the service.

#include <cstdint>

#include "base/wintypes.h"
#include "list_interfaces.h"

// Each service's further slots come with its operations.
// Driver packages described by their INF files, and the packages Windows holds.
class IPackageServices {
  SETUP_INTERFACE_LIFETIME(IPackageServices)
  virtual std::int32_t GetLastError() = 0;
  // The packages of this setup published in the Windows folder's INF folder.
  virtual IPackageList* GetInstalledPackageList() = 0;
  // Publishes the package; the answer's INF path is the published INF (also when it was published already).
  virtual IPackage* InstallPackage(const WCHAR* infPath) = 0;
  // Removes a published package, named by its published INF's name or path.
  virtual bool RemovePackage(const WCHAR* infNameOrPath) = 0;
  // The package an INF file describes; its INF path is left unset.
  virtual IPackage* ExtractPackageInformation(const WCHAR* infPath) = 0;
  // The models of one architecture: 0 the package's own (a multi-platform package has none), 1 x86, 2 x64.
  virtual IModelList* GetModelList(const WCHAR* infPath, std::int32_t architecture) = 0;
  // Whether every catalog and every file the models copy is present; when not, `missingFiles` receives their
  // paths (each once), otherwise null.
  virtual bool CheckPackageIntegrity(const WCHAR* infPath, IStringList** missingFiles) = 0;
};

// The machine as the setup sees it: its parameters, the caller's rights, the print spooler, the process-stop
// tool, the setup's registry values and its registration as an installed program.
class ISystemServices {
  SETUP_INTERFACE_LIFETIME(ISystemServices)
  virtual std::int32_t GetLastError() = 0;
  virtual ISystemInfo* GetSystemParameters() = 0;
  // 0 the query failed, 1 not an administrator, 2 administrator (below 6000), 3 elevated administrator.
  virtual std::int32_t GetOperatorCredentials() = 0;
  // 1 the spooler runs, 2 it does not, 0 the query failed.
  virtual std::int32_t GetPrintSystemStatus() = 0;
  // Stops the spooler and its dependents, runs the process-stop tool and starts them again: 1 when the
  // spooler runs again. When it does not, `stoppedServices` receives the names of the services stopped.
  virtual std::int32_t RebootPrintSubSystem(IStringList** stoppedServices) = 0;
  virtual std::int32_t StartPrintSubSystem() = 0;
  virtual bool GetAsianFontsAvailability() = 0;
  // 1 when the driver's helper program runs (or the check cannot run), 0 when it does not.
  virtual std::int32_t IsProcessRunning() = 0;
  virtual BOOL Reboot() = 0;
  virtual bool SHCloneSetupResources(const WCHAR* sourceFolder, const WCHAR* targetFolder) = 0;
  virtual bool SetLanguage(const WCHAR* productKey, std::int32_t language) = 0;
  virtual bool SetPackagePaths(const WCHAR* productKey, const WCHAR* x86Path, const WCHAR* x64Path) = 0;
  virtual std::int32_t GetLanguage(const WCHAR* productKey) = 0;
  virtual bool GetPackagePaths(const WCHAR* productKey, IString** x86Path, IString** x64Path) = 0;
  virtual void DeleteProductKey(const WCHAR* productKey) = 0;
  virtual bool RegisterSetup(const WCHAR* productKey, const WCHAR* uninstallArguments, const WCHAR* shortcutName,
                             const WCHAR* productName, const WCHAR* infPath) = 0;
  virtual bool UnregisterSetup(const WCHAR* productKey, const WCHAR* productName) = 0;
};

class IPortServices;
class IBackchannelServices;
class IJPrinterDiscoveryServices;
class IDriverServices;
class IPrinterServices;

class ISetupServices {
  SETUP_INTERFACE_LIFETIME(ISetupServices)
  // Each getter makes its service on the first call and answers the same one afterwards; null when the
  // service could not be made (the next call tries again).
  virtual IPortServices* GetIPortServices() = 0;
  virtual IBackchannelServices* GetIBackchannelServices() = 0;
  virtual IJPrinterDiscoveryServices* GetIJPrinterDiscoveryServices() = 0;
  virtual ISystemServices* GetISystemServices() = 0;
  virtual IPackageServices* GetIPackageServices() = 0;
  virtual IDriverServices* GetIDriverServices() = 0;
  virtual IPrinterServices* GetIPrinterServices() = 0;
  // The caller's handle of the loaded library, kept for the caller to unload it after Release.
  virtual void SetModule(HMODULE module) = 0;
  virtual HMODULE GetModule() = 0;
  // Destroys the services made so far, then the root.
  virtual void Release() = 0;
};

using GetClassFunction = ISetupServices* (*)();
