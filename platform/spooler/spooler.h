#pragma once
// The spooler's own helpers: where a job's data lands, the driver queries the spooler makes on its own
// behalf, and the seams tests use to make printer-data writes or a job's data fail. Product code never
// calls these; it sees their effect through the spooler calls.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/devmode.h"
#include "base/wintypes.h"

namespace winplat::spooler {

// A Get call's answer (GetPrinterW, GetPrinterDriverW ...) in a buffer of the size it asks for; empty when
// it fails. `call(buffer, size, &needed)` is the Windows call with its other arguments bound.
template <class Call>
std::vector<BYTE> fetch_sized(Call call) {
  DWORD needed = 0;
  call(nullptr, 0, &needed);
  if (needed == 0) return {};
  std::vector<BYTE> buffer(needed);
  if (!call(buffer.data(), needed, &needed)) return {};
  return buffer;
}

// The host path of a job's spool file, the file WritePrinter appends the job's data to.
WINPLAT_VISIBLE std::filesystem::path spool_file_path(DWORD job_id);

// The host path of a port's file: the platform drives no device and no network, and a job printed on any port
// but "FILE:" is written there in place of the device, each job replacing the one before, as a device consumes
// what it prints. One file per port (of any case) in the machine root's "ports" folder, named as the port is,
// with "/", "\", "%", control characters and a leading "." written as "%" and two hex digits.
WINPLAT_VISIBLE std::filesystem::path port_file_path(std::u16string_view port);

// The port the printer prints on, as its queue names it; empty when the printer cannot be read.
WINPLAT_VISIBLE std::u16string printer_port(std::u16string_view printer);

// Asks the printer's driver for the job attributes of a DEVMODE (DrvQueryJobAttributes), as the print
// processor does before it plays a job; the level is 1 to 4 and `info` an ATTRIBUTE_INFO_<level>.
// FALSE when the driver cannot answer.
WINPLAT_VISIBLE BOOL query_job_attributes(HANDLE printer, const DEVMODEW* devmode, DWORD level, void* info);

// Asks the printer's driver for a capability through DrvSplDeviceCaps, as the spooler does for the
// capabilities it publishes; `output` holds `output_chars` characters. 0xFFFFFFFF (GDI_ERROR) when the driver
// cannot answer.
WINPLAT_VISIBLE DWORD spl_device_caps(HANDLE printer, WORD capability, void* output, DWORD output_chars,
                                      const DEVMODEW* devmode);

namespace testing {

// While set, every printer-data write to that printer answers ERROR_ACCESS_DENIED, as for a user who is
// not an administrator. Kept in the machine root, so every process of the root sees it: this one at once,
// others that start afterwards (a process looks at each seam once).
WINPLAT_VISIBLE void deny_printer_data_writes(std::u16string_view printer, bool deny);

// While set, every printer-data read of that printer through the spooler answers ERROR_ACCESS_DENIED, so
// that tests reach what callers do when the spooler cannot serve them; the registry still can.
WINPLAT_VISIBLE void deny_printer_data_reads(std::u16string_view printer, bool deny);

// While set, the data of each job on that printer started afterwards fails after `bytes` bytes: the
// WritePrinter call that crosses the limit writes up to it and reports the short count, later calls fail,
// and the job is marked failed. No limit (nullopt) removes the seam.
WINPLAT_VISIBLE void fail_writes_after(std::u16string_view printer, std::optional<std::uint64_t> bytes);

// While set, committing the outcome of a document that ends on that printer answers `error`, as a store
// that cannot commit does: `times` tries in a row, or every try when `times` is 0. The store runs a
// transaction that answers ERROR_BUSY again. No error (nullopt) removes the seam.
WINPLAT_VISIBLE void fail_job_endings(std::u16string_view printer, std::optional<DWORD> error, DWORD times = 0);

// While set, reading the record of a job on that printer answers `error`, as a store that cannot be read
// does: `times` reads in a row, or every read when `times` is 0. No error (nullopt) removes the seam.
WINPLAT_VISIBLE void fail_job_reads(std::u16string_view printer, std::optional<DWORD> error, DWORD times = 0);

// While set, the jobs on that printer handed to their destination (their output file or the port's file) are
// counted, whether they got there or not, so that a job delivered twice shows even where both deliveries
// wrote the same bytes. Setting it starts the count at 0; clearing it drops the count.
WINPLAT_VISIBLE void count_job_deliveries(std::u16string_view printer, bool count);
// The deliveries counted on that printer so far, by any process of the root; 0 while none are counted.
WINPLAT_VISIBLE DWORD counted_job_deliveries(std::u16string_view printer);

// While a monitor ("Local Port", "Standard TCP/IP Port", "LPR Port") is marked not installed, the spooler
// neither lists it nor its ports, as on a machine without that feature. Same seam rules as above.
WINPLAT_VISIBLE void set_monitor_installed(std::u16string_view monitor, bool installed);

// While set, opening the configuration of that monitor or port (",XcvMonitor <name>", ",XcvPort <name>")
// answers ERROR_ACCESS_DENIED, as for a caller the machine's policy keeps from administering ports.
WINPLAT_VISIBLE void deny_xcv_access(std::u16string_view object, bool deny);

}  // namespace testing
}  // namespace winplat::spooler
