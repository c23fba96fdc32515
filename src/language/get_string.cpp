// GetString, the one export of every language DLL: the text of a string id from the DLL's own string table.

#include <algorithm>
#include <cstring>

#include "base/modules.h"
#include "base/resources.h"
#include "base/winapi.h"

namespace {

// Paper form, paper source, roll source and media source names are handed out short.
constexpr int kShortNameLength = 31;

bool IsShortName(UINT id) {
  return (id >= 6035 && id <= 6084) || (id >= 7000 && id <= 7042) || (id >= 7550 && id <= 7573) ||
         (id >= 7575 && id <= 7598);
}

HMODULE OwnModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&OwnModule), &module);
  return module;
}

}  // namespace

// Non-zero when the DLL holds a text for the id; the buffer then holds at most count - 1 characters of
// it and a terminating zero. Without a text, or without room for even the terminator, the buffer is left
// untouched and the answer is 0.
DLLEXPORT int WINAPI GetString(UINT id, WCHAR* buffer, int count) {
  const WCHAR* text = nullptr;
  const int length = LoadStringW(OwnModule(), id, reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0 || text == nullptr || buffer == nullptr || count <= 0) return 0;
  std::fill_n(buffer, count, u'\0');
  int copied = std::min(length, count - 1);
  if (IsShortName(id)) copied = std::min(copied, kShortNameLength);
  std::memcpy(buffer, text, static_cast<std::size_t>(copied) * sizeof(WCHAR));
  return length;
}
