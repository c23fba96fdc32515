#pragma once
// What the test seams of spooler.h decide, for the spooler calls.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/wintypes.h"

namespace winplat::spooler {

// Printer-data writes are refused: the user is not an administrator, or the printer's seam is set.
bool printer_data_writes_denied(std::u16string_view printer);
// Printer-data reads through the spooler are refused: the printer's seam is set.
bool printer_data_reads_denied(std::u16string_view printer);
// The byte count after which a job on that printer fails, when its seam is set.
std::optional<std::uint64_t> job_write_limit(std::u16string_view printer);
// The error that committing the outcome of a document ending on that printer answers when its seam is set;
// each call is one try.
std::optional<DWORD> take_job_ending_failure(std::u16string_view printer);
// The error that reading the record of a job on that printer answers when its seam is set; each call is one
// read.
std::optional<DWORD> take_job_read_failure(std::u16string_view printer);
// Counts a job on that printer handed to its destination, while its seam counts them.
void note_job_delivery(std::u16string_view printer);
// The port monitor is not installed on this machine: its seam is set.
bool monitor_removed(std::u16string_view monitor);
// Opening a monitor's or a port's configuration (",XcvMonitor <name>", ",XcvPort <name>") is refused.
bool xcv_access_denied(std::u16string_view object);

}  // namespace winplat::spooler
