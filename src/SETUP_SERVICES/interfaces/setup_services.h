#pragma once
// The root of the setup services, which GetClass hands out, and the services it makes. A service reports a
// failure through its result and a number its GetLastError answers; the numbers belong to the service.

#include <cstdint>

#include "base/wintypes.h"
#include "list_interfaces.h"

// Each service's further slots come with its operations.
class IPackageServices {
  SETUP_INTERFACE_LIFETIME(IPackageServices)
  virtual std::int32_t GetLastError() = 0;
};

class ISystemServices {
  SETUP_INTERFACE_LIFETIME(ISystemServices)
  virtual std::int32_t GetLastError() = 0;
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
