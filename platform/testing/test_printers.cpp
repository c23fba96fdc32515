#include "testing/test_printers.h"

#include "setup/winsvc.h"

namespace winplat::testing {

BOOL add_test_driver(const TestDriver& driver, DWORD flags) {
  TestDriver copy = driver;  // the spooler takes non-const strings
  std::u16string dependents;
  for (const auto& file : copy.dependent_files) dependents += file + u'\0';
  dependents += u'\0';
  DRIVER_INFO_3W info{};
  info.cVersion = 3;
  info.pName = copy.name.data();
  info.pEnvironment = copy.environment.empty() ? nullptr : copy.environment.data();
  info.pDriverPath = copy.driver_path.data();
  info.pDataFile = copy.data_file.data();
  info.pConfigFile = copy.config_file.data();
  info.pHelpFile = copy.help_file.empty() ? nullptr : copy.help_file.data();
  info.pDependentFiles = copy.dependent_files.empty() ? nullptr : dependents.data();
  return AddPrinterDriverExW(nullptr, 3, reinterpret_cast<LPBYTE>(&info), flags);
}

BOOL add_test_port(std::u16string_view port) {
  std::u16string monitor = u",XcvMonitor Local Port";
  PRINTER_DEFAULTSW administer{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
  HANDLE xcv = nullptr;
  if (!OpenPrinterW(monitor.data(), &xcv, &administer)) return FALSE;
  std::u16string name(port);
  DWORD needed = 0;
  DWORD status = ERROR_SUCCESS;
  const BOOL called = XcvDataW(xcv, u"AddPort", reinterpret_cast<PBYTE>(name.data()),
                               static_cast<DWORD>((name.size() + 1) * sizeof(WCHAR)), nullptr, 0, &needed, &status);
  const DWORD error = called ? status : GetLastError();
  ClosePrinter(xcv);
  const bool there = error == ERROR_SUCCESS || error == ERROR_ALREADY_EXISTS;
  SetLastError(there ? ERROR_SUCCESS : error);
  return there;
}

HANDLE add_test_printer(std::u16string_view printer, std::u16string_view driver, std::u16string_view port,
                        const DEVMODEW* devmode) {
  add_test_port(port);  // a port that could not be added is AddPrinterW's to refuse
  std::u16string printer_name(printer), driver_name(driver), port_name(port);
  PRINTER_INFO_2W info{};
  info.pPrinterName = printer_name.data();
  info.pPortName = port_name.data();
  info.pDriverName = driver_name.data();
  info.pDevMode = const_cast<DEVMODEW*>(devmode);
  info.Attributes = PRINTER_ATTRIBUTE_QUEUED;
  return AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
}

BOOL keep_printed_jobs(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  if (needed == 0 || !GetPrinterW(printer, 2, buffer.data(), needed, &needed)) return FALSE;
  auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
  info->Attributes |= PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS;
  return SetPrinterW(printer, 2, buffer.data(), 0);
}

BOOL set_spooler_running(bool run) {
  const SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  if (!manager) return FALSE;
  const SC_HANDLE spooler = OpenServiceW(manager, u"Spooler", SERVICE_ALL_ACCESS);
  SERVICE_STATUS status{};
  const BOOL done =
      spooler && (run ? StartServiceW(spooler, 0, nullptr) : ControlService(spooler, SERVICE_CONTROL_STOP, &status));
  if (spooler) CloseServiceHandle(spooler);
  CloseServiceHandle(manager);
  return done;
}

}  // namespace winplat::testing
