#pragma once
// The driver services: the package's printer drivers in the spooler's two environments, installed, listed
// and removed, and what an installation means for them (upgrade, downgrade, files in use).

#include <cstdint>

#include "base/wintypes.h"
#include "list_interfaces.h"

class IDriverServices {
  SETUP_INTERFACE_LIFETIME(IDriverServices)
  virtual std::int32_t GetLastError() = 0;
  // The installed drivers of the package's models in the environment of the architecture (1 x86, 2 x64).
  virtual IDriverList* GetInstalledDrivers(const WCHAR* infPath, std::int32_t architecture) = 0;
  // The package's drivers of the system's environment that no printer uses.
  virtual IDriverList* GetOrphanDrivers(const WCHAR* infPath) = 0;
  // The package's drivers of the system's environment that a printer uses.
  virtual IDriverList* GetRelevantDrivers(const WCHAR* infPath) = 0;
  // True when a driver file the installation or removal would replace is in use; false with the last error
  // 0 when none is.
  virtual bool CheckPreventRebootScenario(const WCHAR* infPath, std::uint8_t removal) = 0;
  // 1 upgrade, 2 plain installation, 0 downgrade (last error 5) or failure.
  virtual std::int32_t CheckUpgradeScenario(const WCHAR* infPath, std::int32_t architecture) = 0;
  // 1 installed, 2 installed and Windows must restart first, 0 failure.
  virtual std::int32_t InstallDriver(const WCHAR* infPath, std::int32_t modelId, std::int32_t architecture,
                                     std::uint8_t force) = 0;
  // 1 removed, 2 removed and Windows must restart first, 0 failure.
  virtual std::int32_t RemoveDriver(const WCHAR* infPath, std::int32_t modelId, std::int32_t architecture) = 0;
};
