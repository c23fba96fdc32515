#pragma once
// The calling thread's COM state, as the creation calls need it.

#include "base/wintypes.h"

namespace winplat::com {

bool thread_initialized();
// Holds a reference to a server module for the calling thread until its last CoUninitialize, as Windows frees
// the modules a thread loaded then. The caller's reference passes to the thread (one per module and thread).
void keep_server_module(HMODULE module);

}  // namespace winplat::com
