#pragma once
// The journal of effects: what processes of the machine root asked of the system that the platform only
// records, such as a restart of the machine or a program started through the shell (batch files are never
// run). Every process appends; tests read the entries in the order they were written.

#include <map>
#include <string>
#include <vector>

#include "base/winapi.h"

namespace winplat::journal {

struct Entry {
  std::string call;                                // the Windows call, e.g. "ExitWindowsEx"
  std::map<std::string, std::u16string> details;  // what it was asked, by name
};

WINPLAT_VISIBLE void append(const Entry& entry);
WINPLAT_VISIBLE std::vector<Entry> entries();

}  // namespace winplat::journal
