#pragma once
// One printer, installed or to be installed, with the printer services' operations on it.

#include <cstdint>
#include <string>

#include "base/wintypes.h"
#include "records/record_binding.h"

class IPrinter;

class CPrinterRecord {
 public:
  enum Operation : std::int32_t {
    kInstall = 1,
    kRemove = 2,
    kValidateName = 3,
    kValidateShareName = 4,
    kSetAsDefault = 6,
    kTestPageAndDefaults = 7,
  };

  CPrinterRecord() = default;
  explicit CPrinterRecord(IPrinter* printer);

  static RecordBinding& Binding();

  // True when the printer name can be used unchanged (`proposal` then empty); otherwise `proposal` holds the
  // services' free name, or stays as it was when they propose none.
  bool ValidatePrinterName(std::u16string& proposal);
  // The same for the share name.
  bool ValidateShareName(std::u16string& proposal);
  bool InstallPrinter();
  bool RemovePrinter();
  void SetPrinterAsDefault();
  void PrintTestPage();
  void OpenPrintingDefaults(HWND parent);
  // The same printer: the name, the server and whether it is a connection (a removal's choice keeps copies).
  bool IsEqual(const CPrinterRecord& other) const;
  // Its description, written only when the logger's level is exactly 1.
  void LogDetails() const;

  std::u16string m_strPrinterName;
  std::u16string m_strDriverName;
  std::u16string m_strShareName;
  std::u16string m_strServerName;  // for printers installed from a server
  std::u16string m_strPortName;
  std::u16string m_strHost;
  std::uint8_t m_bShared = 0;
  std::uint8_t m_bConnection = 0;  // a connection found through Plug and Play or on a print server
  std::uint8_t m_bDefault = 0;     // to be made the default printer
  std::uint8_t m_bInstalled = 0;
  std::uint8_t m_bListed = 0;
  std::int32_t m_nLanguage = 0;  // handed to the printer installation
  std::int32_t m_nErrorCode = 0;
  std::int32_t m_nOperation = 0;
};
