// Stand-in for the accounting module's exports: each records its call and answers what the test set up.

#include <string>

#include "base/winplat.h"
#include "base/wintypes.h"
#include "testing/standins/standin_files.h"
#include "testing/standins/standin_text.h"

namespace {

using namespace motor_testing::standins;

constexpr char kModule[] = "jivfykxml.dll";

// The longest front of the values text that fits `capacity` characters with its terminator and ends after
// a whole item (a closing double quote that no backslash escapes).
std::u16string WholeItemsThatFit(const std::u16string& values, std::size_t capacity) {
  if (values.size() < capacity) return values;
  std::size_t end = 0;
  bool inside = false;
  for (std::size_t i = 0; i < values.size() && i + 1 < capacity; ++i) {
    if (values[i] == u'\\') {
      ++i;
      continue;
    }
    if (values[i] != u'"') continue;
    inside = !inside;
    if (!inside) end = i + 1;
  }
  return values.substr(0, end);
}

}  // namespace

DLLEXPORT int GetAcctgValuesFromRegistry(HANDLE, LPWSTR buffer, int capacity) {
  RecordCall(kModule, "GetAcctgValuesFromRegistry");
  const auto text = ReadAnswer("GetAcctgValuesFromRegistry");
  if (!text || !buffer || capacity <= 0) return 1;
  const auto limit = static_cast<std::size_t>(capacity);
  CopyText(WholeItemsThatFit(winplat::from_utf8(*text), limit), buffer, limit);
  return 0;
}

DLLEXPORT int CleanClearValuesFromRegistry(HANDLE) {
  RecordCall(kModule, "CleanClearValuesFromRegistry");
  return 0;
}
