#pragma once
// The printer services: the print queues and printer connections of the package's drivers, free printer and
// share names, the queue an installation creates (with the installer's tags for the driver), its removal,
// the default printer, the printing defaults and the Windows test page.

#include <cstdint>

#include "base/wintypes.h"
#include "list_interfaces.h"

// InstallPrinter's flags.
inline constexpr std::int32_t kInstallLocalPrinter = 1;
inline constexpr std::int32_t kInstallSharedPrinter = 2;
inline constexpr std::int32_t kInstallDefaultPrinter = 4;

class IPrinterServices {
  SETUP_INTERFACE_LIFETIME(IPrinterServices)
  virtual std::int32_t GetLastError() = 0;
  // The local printers whose driver is a model of the package.
  virtual IPrinterList* GetInstalledPrinters(const WCHAR* infPath) = 0;
  // The printer connections whose driver is a model of the package and installed here.
  virtual IPrinterList* GetPrintersFromPnP(const WCHAR* infPath) = 0;
  // A printer value holding the name, or the first free name_Copy_1, name_Copy_2 ...
  virtual IPrinter* ValidatePrinterName(const WCHAR* name) = 0;
  // The same for a share name.
  virtual IPrinter* ValidateShareName(const WCHAR* shareName) = 0;
  virtual bool InstallPrinter(const WCHAR* name, const WCHAR* shareName, const WCHAR* driverName, const WCHAR* portName,
                              const WCHAR* host, std::int32_t languageIndex, std::int32_t flags) = 0;
  virtual bool RemovePrinter(const WCHAR* name) = 0;
  virtual BOOL SetPrinterAsDefault(const WCHAR* name) = 0;
  // Shows the printer's document properties over its global defaults; OK stores them for everybody and as
  // the calling user's own. The caller reads the last error.
  virtual void OpenPrintingDefaults(const WCHAR* name, HWND parent) = 0;
  // Prints the Windows test page on the printer. The caller reads the last error.
  virtual void PrintTestPage(const WCHAR* name) = 0;
};
