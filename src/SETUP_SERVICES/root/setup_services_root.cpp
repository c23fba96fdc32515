#include "setup_services_root.h"

#include <new>

#include "package/package_services.h"
#include "system/system_services.h"

namespace {

// The service in `field`, made now when there is none yet; null when it cannot be made.
template <typename Service>
Service* MadeOnFirstUse(Service*& field) {
  if (!field) field = new (std::nothrow) Service();
  return field;
}

template <typename Service>
void Destroy(Service*& field) {
  delete field;
  field = nullptr;
}

}  // namespace

CSetupServices* CSetupServices::Make() { return new (std::nothrow) CSetupServices(); }

// The port, backchannel, discovery, driver and printer services are not part of this library yet: their
// getters answer as for a service that could not be made.
IPortServices* CSetupServices::GetIPortServices() { return nullptr; }
IBackchannelServices* CSetupServices::GetIBackchannelServices() { return nullptr; }
IJPrinterDiscoveryServices* CSetupServices::GetIJPrinterDiscoveryServices() { return nullptr; }
IDriverServices* CSetupServices::GetIDriverServices() { return nullptr; }
IPrinterServices* CSetupServices::GetIPrinterServices() { return nullptr; }

ISystemServices* CSetupServices::GetISystemServices() { return MadeOnFirstUse(system_); }
IPackageServices* CSetupServices::GetIPackageServices() { return MadeOnFirstUse(package_); }

void CSetupServices::Release() {
  // The services go in the order port, backchannel, discovery, system, package, driver, printer.
  Destroy(system_);
  Destroy(package_);
  delete this;
}
