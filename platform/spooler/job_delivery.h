#pragma once
// Where a spooled job's data goes once its document ends: to the output file the document named, or to its
// printer's port. The platform drives no device and no network: every port but the print-to-file port writes
// to its port file in the machine root (spooler.h), which stands in for the device.

#include <string_view>

#include "base/wintypes.h"
#include "spooler/job_store.h"

namespace winplat::spooler {

// Whether the port is the print-to-file port "FILE:" (any case), which writes only to a file the document
// names: Windows asks the user for one when the document starts.
bool is_print_to_file_port(std::u16string_view port);

// Hands the finished job's data, its spool file, to its destination on the port; ERROR_SUCCESS when it got
// there. An output file is written through the file layer, with the share modes, attributes and refusals
// of every other writer; the port's file is replaced whole. A job on the print-to-file port without an output
// file (the printer moved there while the document was spooled) has nowhere to go: ERROR_CANCELLED, the
// answer of a question left unanswered. The caller's last error stays as it was.
DWORD deliver_job(const JobRecord& job, std::u16string_view port);

}  // namespace winplat::spooler
