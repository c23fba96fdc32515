#include "base/process_startup.h"

#include <cstdlib>
#include <cstring>

#include "base/process_inheritance.h"

namespace winplat::startup {
namespace {

char* passed_command_line = nullptr;
char* passed_process_slot = nullptr;

char* take(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return nullptr;
  char* copy = strdup(value);
  unsetenv(name);
  return copy;
}

// Runs before the library's other initialisers, so that no one sees the variables.
__attribute__((constructor(101))) void take_what_the_parent_passed() {
  passed_command_line = take(kCommandLineVariable);
  passed_process_slot = take(kProcessSlotVariable);
  if (char* handles = take(kHandlesVariable)) {
    inheritance::adopt(handles);
    std::free(handles);
  }
}

}  // namespace

const char* command_line() { return passed_command_line; }
const char* process_slot() { return passed_process_slot; }

}  // namespace winplat::startup
