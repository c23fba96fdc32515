// The process heap. HeapAlloc and HeapReAlloc report failure by their result only, as on Win32.

#include "base/memory.h"
#include "base/memory_blocks.h"

namespace mem = winplat::memory;

namespace {

// The one heap of the process; its handle is the address of this marker.
char process_heap_marker;

bool is_process_heap(HANDLE heap) { return heap == &process_heap_marker; }

}  // namespace

WINBASEAPI HANDLE WINAPI GetProcessHeap(void) { return &process_heap_marker; }

WINBASEAPI LPVOID WINAPI HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
  if (!is_process_heap(heap)) return nullptr;
  return mem::allocate(bytes, (flags & HEAP_ZERO_MEMORY) != 0, false);
}

WINBASEAPI LPVOID WINAPI HeapReAlloc(HANDLE heap, DWORD flags, LPVOID memory, SIZE_T bytes) {
  if (!is_process_heap(heap)) return nullptr;
  void* p = memory;
  const auto result = mem::resize(p, bytes, (flags & HEAP_ZERO_MEMORY) != 0, (flags & HEAP_REALLOC_IN_PLACE_ONLY) == 0);
  return result == mem::Resize::done ? p : nullptr;
}

WINBASEAPI BOOL WINAPI HeapFree(HANDLE heap, DWORD, LPVOID memory) {
  if (!memory) return TRUE;
  if (is_process_heap(heap) && mem::release(memory)) return TRUE;
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

WINBASEAPI SIZE_T WINAPI HeapSize(HANDLE heap, DWORD, LPCVOID memory) {
  const auto block = is_process_heap(heap) ? mem::find(memory) : std::nullopt;
  return block ? block->size : static_cast<SIZE_T>(-1);
}
