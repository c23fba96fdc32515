#pragma once
// Handles a child inherits keep their values. The parent lists its inheritable handles in one environment
// variable: the kernel-object table's file on the first line, then one line per handle, either
// "<value> F <fd> <can read> <can write>" (an open file), "<value> f <fd>" (another host descriptor, such as a
// pipe end) or "<value> o <index> <serial>" (a kernel object of the table). Descriptors stay open across the
// start of the child, so both processes share the file position as on Windows, but not across the starts of
// the child's own children, which get them only as handles they inherit. The child enters the handles into its
// table before anything else runs.

#include <memory>
#include <string>
#include <vector>

#include "base/named_object.h"

namespace winplat::inheritance {

struct Passed {
  std::string list;                                  // the variable's value; empty when nothing is passed
  std::vector<int> fds;                              // descriptors the child keeps
  std::vector<std::shared_ptr<kernel::KernelObject>> objects;  // held by the parent until the child ends
};

// What a child started with inherited handles receives.
Passed collect();
// In the child: enters the listed handles under their values. Unusable lines are skipped.
void adopt(const char* list);

}  // namespace winplat::inheritance
