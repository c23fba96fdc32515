#pragma once
// For test programs whose first thread ends while another runs on, as a Windows program's main thread may.

namespace winplat::testing {

// Waits until this process's first thread has ended, which the system shows by listing the process as a
// zombie while its other threads run; false when that did not happen within 30 seconds.
bool wait_until_first_thread_ended();

}  // namespace winplat::testing
