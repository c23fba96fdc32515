// GetUserNameW and GetComputerNameW.

#include <algorithm>

#include "base/seams.h"
#include "base/sysinfo.h"
#include "base/winplat.h"

namespace {

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace

WINBASEAPI BOOL WINAPI GetUserNameW(LPWSTR buffer, LPDWORD size) {
  if (!size) return fail(ERROR_INVALID_PARAMETER);
  const std::u16string name = winplat::seams::user_name();
  const auto needed = static_cast<DWORD>(name.size() + 1);
  const bool fits = buffer && *size >= needed;
  *size = needed;  // with or without the room, the size counts the terminator
  if (!fits) return fail(ERROR_INSUFFICIENT_BUFFER);
  std::copy(name.c_str(), name.c_str() + needed, buffer);
  return TRUE;
}

WINBASEAPI BOOL WINAPI GetComputerNameW(LPWSTR buffer, LPDWORD size) {
  if (!size) return fail(ERROR_INVALID_PARAMETER);
  const std::u16string name = winplat::computer_name();
  if (!buffer || *size <= name.size()) {
    *size = static_cast<DWORD>(name.size() + 1);
    return fail(ERROR_BUFFER_OVERFLOW);
  }
  std::copy(name.c_str(), name.c_str() + name.size() + 1, buffer);
  *size = static_cast<DWORD>(name.size());  // on success without the terminator
  return TRUE;
}
