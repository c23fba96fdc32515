#include "base/named_object.h"
#include "base/sync.h"
#include "base/winerror.h"

namespace kernel = winplat::kernel;

WINBASEAPI HANDLE WINAPI CreateSemaphoreW(LPSECURITY_ATTRIBUTES attributes, LONG initial_count, LONG maximum_count,
                                          LPCWSTR name) {
  if (maximum_count <= 0 || initial_count < 0 || initial_count > maximum_count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::u16string text;
  if (!kernel::object_name(name, text)) return nullptr;
  return kernel::create_object(kernel::Kind::semaphore, text, attributes, [&](kernel::Lock&, kernel::Slot& slot) {
    slot.count = initial_count;
    slot.maximum = maximum_count;
    return true;
  });
}

WINBASEAPI HANDLE WINAPI OpenSemaphoreW(DWORD, BOOL inherit, LPCWSTR name) {
  return kernel::open_object(kernel::Kind::semaphore, name, inherit);
}

WINBASEAPI BOOL WINAPI ReleaseSemaphore(HANDLE semaphore, LONG release_count, LPLONG previous_count) {
  return kernel::change_object(semaphore, kernel::Kind::semaphore, [&](kernel::Lock& lock, kernel::Slot& slot) {
    if (release_count <= 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    if (release_count > slot.maximum - slot.count) {
      SetLastError(ERROR_TOO_MANY_POSTS);
      return FALSE;
    }
    if (previous_count) *previous_count = slot.count;
    slot.count += release_count;
    lock.changed();
    return TRUE;
  });
}
