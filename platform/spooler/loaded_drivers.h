#pragma once
// Driver files the running spooler holds. Once Windows' spooler has called a driver's interface DLL for a
// printer it keeps the DLL loaded in its own process, so that the file counts as in use (it cannot be
// deleted or replaced) until the spooler stops. Our spooler runs inside its callers' processes, so it holds
// the file as the loader does (read, sharing only reads) instead of keeping the module in the caller's
// process, where a module found by name would change what the caller loads. Held by the process that made
// the call, for its machine root.

#include <string_view>

namespace winplat::spooler {

// Holds the file at that Windows path, once, until the spooler stops.
void hold_driver_file(std::u16string_view path);

// A held file at that Windows path moved elsewhere: it stays held, and a new file at the path can be held.
void held_driver_file_moved(std::u16string_view path);

// Lets go of every file held: the spooler stopped.
void release_held_driver_files();

// Lets go of the files held for another machine root, whose spooler this process no longer serves.
void release_driver_files_of_other_roots();

}  // namespace winplat::spooler
