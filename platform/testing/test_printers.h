#pragma once
// Drivers and printers in the spooler stand-in, set up the way an installer would, for tests.

#include <string>
#include <string_view>
#include <vector>

#include "spooler/winspool.h"

namespace winplat::testing {

struct TestDriver {
  std::u16string name;
  std::u16string driver_path;  // Windows paths of the files to copy into the driver folder
  std::u16string data_file;
  std::u16string config_file;
  std::u16string help_file{};  // none when empty
  std::vector<std::u16string> dependent_files{};
  std::u16string environment{};  // the spooler's own when empty
};

// AddPrinterDriverExW at level 3; FALSE with the last error when the spooler refuses.
BOOL add_test_driver(const TestDriver& driver, DWORD flags = APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY);

// Adds a port of the local monitor unless a port of that name exists, as an installer does before it adds a
// printer on a port of its own; FALSE with the last error or the monitor's status when the spooler refuses.
BOOL add_test_port(std::u16string_view port);

// AddPrinterW at level 2, queued, after adding its port when there is none of that name (add_test_port);
// the printer's handle, or null with AddPrinterW's last error.
HANDLE add_test_printer(std::u16string_view printer, std::u16string_view driver, std::u16string_view port = u"FILE:",
                        const DEVMODEW* devmode = nullptr);

// Lets the printer keep the jobs it printed to their output files, so that a test can read them afterwards;
// FALSE with the last error when the spooler refuses.
BOOL keep_printed_jobs(HANDLE printer);

// Starts or stops the "Spooler" service through the service control calls, as the system's tools do;
// FALSE with the last error when the service manager refuses.
BOOL set_spooler_running(bool run);

}  // namespace winplat::testing
