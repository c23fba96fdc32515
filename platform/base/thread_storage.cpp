// Thread-local storage indexes. Each index carries a generation, so that a value stored under a freed index
// is not seen by the index's next owner.

#include <array>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "base/threads.h"
#include "base/winerror.h"

namespace {

constexpr DWORD kIndexCount = TLS_MINIMUM_AVAILABLE + 1024;

// Per index: generation * 2, plus 1 while the index is allocated.
std::array<std::atomic<std::uint64_t>, kIndexCount> indexes;
std::mutex allocation_mutex;

thread_local std::vector<std::pair<std::uint64_t, LPVOID>> values;  // tag of the index when stored, value

// The tag of an allocated index, or 0 with ERROR_INVALID_PARAMETER.
std::uint64_t live_tag(DWORD index) {
  const std::uint64_t tag = index < kIndexCount ? indexes[index].load(std::memory_order_acquire) : 0;
  if (!(tag & 1)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return tag;
}

}  // namespace

WINBASEAPI DWORD WINAPI TlsAlloc(void) {
  std::lock_guard lock(allocation_mutex);
  for (DWORD i = 0; i < kIndexCount; ++i) {
    const std::uint64_t tag = indexes[i].load();
    if (!(tag & 1)) {
      indexes[i].store(tag + 3, std::memory_order_release);  // next generation, allocated
      return i;
    }
  }
  SetLastError(ERROR_NO_MORE_ITEMS);
  return TLS_OUT_OF_INDEXES;
}

WINBASEAPI LPVOID WINAPI TlsGetValue(DWORD index) {
  const std::uint64_t tag = live_tag(index);
  if (!tag) return nullptr;
  SetLastError(ERROR_SUCCESS);  // so that a stored null can be told from a failure
  return index < values.size() && values[index].first == tag ? values[index].second : nullptr;
}

WINBASEAPI BOOL WINAPI TlsSetValue(DWORD index, LPVOID value) {
  const std::uint64_t tag = live_tag(index);
  if (!tag) return FALSE;
  if (values.size() <= index) values.resize(index + 1);
  values[index] = {tag, value};
  return TRUE;
}

WINBASEAPI BOOL WINAPI TlsFree(DWORD index) {
  std::lock_guard lock(allocation_mutex);
  const std::uint64_t tag = live_tag(index);
  if (!tag) return FALSE;
  indexes[index].store(tag - 1, std::memory_order_release);
  return TRUE;
}
