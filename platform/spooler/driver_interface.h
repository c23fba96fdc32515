#pragma once
// Calls into a driver's printer interface DLL (its configuration file), where Windows' spooler makes
// them. The DLL is loaded from the driver folder with LoadLibraryW for each call and freed right after;
// a DLL that cannot be loaded, or lacks the entry point, means the call is skipped. Callers hold no
// spooler transaction: the driver may call back into the spooler, from this or another process.
// While the DLL is loaded the thread carries the no-desktop mark, as the spooler runs as a service: any
// dialog or message box the driver opens is answered at once. The file of a DLL called for a printer stays
// in use until the spooler stops (spooler/loaded_drivers.h).

#include <string_view>
#include <vector>

#include "base/no_desktop.h"
#include "spooler/driver_store.h"
#include "spooler/winddiui.h"

namespace winplat::spooler {

class DriverInterface {
 public:
  DriverInterface(const DriverRecord& driver, bool for_printer);
  ~DriverInterface();
  DriverInterface(const DriverInterface&) = delete;
  DriverInterface& operator=(const DriverInterface&) = delete;

  // The entry point, or null when the DLL or the export is missing.
  template <class Function>
  Function entry(const char* name) const {
    return module_ ? reinterpret_cast<Function>(find(name)) : nullptr;
  }

 private:
  void* find(const char* name) const;
  NoDesktopScope no_desktop_;  // made first and ended last: it covers the load, the calls and the unload
  HMODULE module_ = nullptr;
};

// DrvPrinterEvent(printer, event, flags, 0).
void notify_printer_event(const DriverRecord& driver, std::u16string_view printer, INT event, DWORD flags);
// DrvDriverEvent(event, 3, DRIVER_INFO_3W of the installed driver, lparam).
void notify_driver_event(const DriverRecord& driver, DWORD event, LPARAM lparam);
// DrvUpgradePrinter(1, DRIVER_UPGRADE_INFO_1W) for one printer of the driver.
void upgrade_printer(const DriverRecord& driver, std::u16string_view printer, std::u16string_view old_directory);
// The driver's default DEVMODE (DrvConvertDevMode with CDM_DRIVER_DEFAULT); empty when it gives none.
std::vector<BYTE> driver_default_devmode(const DriverRecord& driver, std::u16string_view printer);
// A DEVMODE brought to the driver's current version (CDM_CONVERT); unchanged when the driver cannot.
std::vector<BYTE> convert_devmode(const DriverRecord& driver, std::u16string_view printer,
                                  const std::vector<BYTE>& devmode);

}  // namespace winplat::spooler
