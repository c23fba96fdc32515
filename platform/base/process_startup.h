#pragma once
// What a parent of this platform passes to its child through the environment. The child reads and removes
// these variables before anything else runs, so the program never sees them.

namespace winplat::startup {

constexpr const char* kCommandLineVariable = "WINPLAT_COMMAND_LINE";       // the Windows command line, UTF-8
constexpr const char* kHandlesVariable = "WINPLAT_INHERITED_HANDLES";      // see process_inheritance.h
constexpr const char* kProcessSlotVariable = "WINPLAT_PROCESS_SLOT";       // "<index> <serial>" of the child's
                                                                           // process object
// The values passed; null when the program was not started by CreateProcessW.
const char* command_line();
const char* process_slot();

}  // namespace winplat::startup
