// The environment switch BKD_FYKMODE: "ON" exactly lets the engine journal the job.

#include <cstring>
#include <memory>
#include <new>

#include "base/environment.h"
#include "definition/ui_module_calls.h"

namespace {

constexpr DWORD kUsualValueChars = 261;

bool IsOn(const char* value) { return std::strcmp(value, "ON") == 0; }

}  // namespace

int ReadBkdModeSwitch() {
  char usual[kUsualValueChars];
  const DWORD length = GetEnvironmentVariableA("BKD_FYKMODE", usual, kUsualValueChars);
  if (length == 0) return 1;
  if (length < kUsualValueChars) return IsOn(usual) ? 0 : 1;
  // A longer value is read again into a buffer of its own size (length counts the terminator here).
  std::unique_ptr<char[]> large(new (std::nothrow) char[length]);
  if (!large) return 1;
  const DWORD again = GetEnvironmentVariableA("BKD_FYKMODE", large.get(), length);
  if (again == 0 || again >= length) return 1;
  return IsOn(large.get()) ? 0 : 1;
}
