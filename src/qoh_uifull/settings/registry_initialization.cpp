// The sequence that the printer-initialise and upgrade events run through the store, and the printer's
// default settings record "DefConfig".

#include <cstring>
#include <memory>

#include "settings/plot_devmode.h"
#include "settings/registry_operations.h"
#include "spooler/winspool.h"

int CRegistryOperations::InitializePrinterStore(int upgrade, const WCHAR* host) {
  const int defined = DefinePrinterInReg();
  CustomSizeLimits limits{};
  StoreDescription(0, &limits);
  // Without a definition file there are no limits: clamping to them would wipe every shared size.
  if (upgrade && limits.MaxPlotWidth > 0) NormalizeSharedCustomSizes(limits);
  CreateInitialConfiguration(host);
  EnsureDefaultConfig(upgrade);
  return defined;
}

LONG CRegistryOperations::EnsureDefaultConfig(int force) {
  auto devMode = std::make_unique<DriverDevMode>();
  std::memset(static_cast<void*>(devMode.get()), 0, sizeof(DriverDevMode));
  DWORD needed = 0;
  if (GetPrinterDataW(printer, const_cast<WCHAR*>(u"DefConfig"), nullptr, reinterpret_cast<LPBYTE>(devMode.get()),
                      kStoredDevModeSize, &needed) == ERROR_SUCCESS &&
      !force) {
    return ERROR_SUCCESS;
  }
  std::memset(static_cast<void*>(devMode.get()), 0, sizeof(DriverDevMode));
  CPlotDevMode().FillDefaults(printer, devMode.get(), force ? TRUE : FALSE, nullptr, 0);
  return static_cast<LONG>(SetPrinterDataW(printer, const_cast<WCHAR*>(u"DefConfig"), REG_BINARY,
                                           reinterpret_cast<LPBYTE>(devMode.get()), kStoredDevModeSize));
}
