#include "setup_services_root.h"

#include <new>

#include "backchannel/backchannel_services.h"
#include "discovery/discovery_services.h"
#include "drivers/driver_services.h"
#include "package/package_services.h"
#include "ports/port_services_class.h"
#include "printers/printer_services_class.h"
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

IBackchannelServices* CSetupServices::GetIBackchannelServices() { return MadeOnFirstUse(backchannel_); }
IJPrinterDiscoveryServices* CSetupServices::GetIJPrinterDiscoveryServices() {
  return MadeOnFirstUse(discovery_);
}

ISystemServices* CSetupServices::GetISystemServices() { return MadeOnFirstUse(system_); }
IPackageServices* CSetupServices::GetIPackageServices() { return MadeOnFirstUse(package_); }
IDriverServices* CSetupServices::GetIDriverServices() { return MadeOnFirstUse(driver_); }
IPortServices* CSetupServices::GetIPortServices() { return MadeOnFirstUse(port_); }
IPrinterServices* CSetupServices::GetIPrinterServices() { return MadeOnFirstUse(printer_); }

void CSetupServices::Release() {
  // The services go in the order port, backchannel, discovery, system, package, driver, printer.
  Destroy(port_);
  Destroy(backchannel_);
  Destroy(discovery_);
  Destroy(system_);
  Destroy(package_);
  Destroy(driver_);
  Destroy(printer_);
  delete this;
}
