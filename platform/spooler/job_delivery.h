#pragma once
// Where a spooled job's data goes once its document ends: to the output file the document named, or to its
// printer's port. The platform drives no device and no network: a port's data stays in the job's spool file,
// which stands in for the device. The print-to-file port writes only to a file the document names.

#include <string_view>

#include "base/wintypes.h"
#include "spooler/job_store.h"

namespace winplat::spooler {

// Hands the finished job's data to its destination on the port; ERROR_SUCCESS when it got there. A job on the
// print-to-file port without an output file has nowhere to go: Windows asks the user for the file's name
// when the document starts, nobody is asked here, and the answer is that of a question left unanswered,
// ERROR_CANCELLED. An output file that cannot be written answers the error of writing it.
DWORD deliver_job(const JobRecord& job, std::u16string_view port);

}  // namespace winplat::spooler
