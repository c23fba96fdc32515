#pragma once
// The printer services: print queues as the spooler lists them, printer connections from the registry keys of
// the print providers, and the queue an installation creates. Other services are used as temporary instances.

#include <cstdint>
#include <optional>
#include <string>

#include "package/owned_value.h"
#include "printer.h"
#include "printer_services.h"
#include "value_list.h"

// The numbers GetLastError of the printer services answers.
enum PrinterServicesError : std::int32_t {
  kPrinterNoError = 0,
  kPrinterMissingArgument = 1,
  kPrinterNoMemory = 2,
  kPrinterNotAdministrator = 3,  // also: neither print provider key can be opened
  kPrinterNotAdded = 4,
  kPrinterNotDeleted = 5,
  kPrinterSpoolerFailed = 7,
  kPrinterNotInstalled = 9,
  kPrinterNameTaken = 10,
  kPrinterShareMissing = 11,
  kPrinterShareTaken = 12,
  kPrinterShareForbiddenCharacter = 13,
  kPrinterDriverNotInstalled = 14,
  kPrinterPortNotInstalled = 15,
  kPrinterNameTooLong = 16,
  kPrinterNameForbiddenCharacter = 17,
  kPrinterShareTooLong = 18,
  kPrinterHasJobs = 19,
  kPrinterNoNewDefault = 20,
  kPrinterTestPageNotStarted = 21,
  kPrinterPackageFailed = 22,
  kPrinterSystemFailed = 23,
  kPrinterDriverFailed = 24,
  kPrinterPortFailed = 25,
};

using PrinterList = ValueList<CPrinter>;

inline constexpr std::size_t kPrinterNameLimit = 220;  // printer names of 220 characters or more are refused
inline constexpr std::size_t kShareNameLimit = 80;     // share names of 80 or more

class CPrinterServices final : public IPrinterServices {
 public:
  std::int32_t GetLastError() override { return lastError_; }
  IPrinterList* GetInstalledPrinters(const WCHAR* infPath) override;
  IPrinterList* GetPrintersFromPnP(const WCHAR* infPath) override;
  IPrinter* ValidatePrinterName(const WCHAR* name) override;
  IPrinter* ValidateShareName(const WCHAR* shareName) override;
  bool InstallPrinter(const WCHAR* name, const WCHAR* shareName, const WCHAR* driverName, const WCHAR* portName,
                      const WCHAR* host, std::int32_t languageIndex, std::int32_t flags) override;
  bool RemovePrinter(const WCHAR* name) override;
  BOOL SetPrinterAsDefault(const WCHAR* name) override;
  void OpenPrintingDefaults(const WCHAR* name, HWND parent) override;
  void PrintTestPage(const WCHAR* name) override;

 private:
  // The local printers, each with its default flag when `markDefault`; null with 7 (or 2) when the spooler
  // cannot list them. No default printer means that none carries the flag.
  Owned<PrinterList> EnumerateLocalPrinters(bool markDefault);
  bool PrinterExists(const WCHAR* name);
  bool IsPrinterNameUsed(const std::u16string& name);
  bool IsShareNameUsed(const std::u16string& name);
  // ValidatePrinterName and ValidateShareName.
  IPrinter* ProposeName(const WCHAR* name, bool share);
  // The first candidate of name, name_Copy_1 ... name_Copy_99 that `used` does not find, each cut so that it
  // stays below `limit` characters; none when all are taken.
  template <typename Used>
  std::optional<std::u16string> FreeName(const WCHAR* name, std::size_t limit, Used used);
  // The system's architecture (1 or 2); none with 23 and the system services' number kept.
  std::optional<std::int32_t> SystemArchitecture();
  // Whether the caller is an administrator; false with 23 (the query failed) or 3.
  bool CallerIsAdministrator();
  bool IsDriverInstalled(const WCHAR* driverName);
  bool IsPortInstalled(const WCHAR* portName);
  // Empties the comment and location the installation tagged; 7 when the printer cannot be changed.
  void ClearPrinterComment(const WCHAR* name);
  // The current user's default printer: none when the user has none; false with 7 (or 2) when it cannot be
  // read.
  bool ReadDefaultPrinter(std::optional<std::u16string>& name);

  std::int32_t lastError_ = 0;
  std::int32_t portError_ = 0;     // kept with 25
  std::int32_t packageError_ = 0;  // kept with 22
  std::int32_t systemError_ = 0;   // kept with 23
  std::int32_t driverError_ = 0;   // kept with 24
};
