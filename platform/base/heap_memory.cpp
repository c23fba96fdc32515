// The process heap. HeapAlloc and HeapReAlloc report failure by their result only, as on Win32.

#include <atomic>

#include "base/heap_seams.h"
#include "base/memory.h"
#include "base/memory_blocks.h"

namespace mem = winplat::memory;

namespace {

// The one heap of the process; its handle is the address of this marker.
char process_heap_marker;

bool is_process_heap(HANDLE heap) { return heap == &process_heap_marker; }

// The seam's size from which blocks fail; 0 when none fails.
std::atomic<std::size_t> failing_block_bytes = 0;

}  // namespace

void winplat::memory::fail_heap_blocks_from(std::size_t bytes) { failing_block_bytes.store(bytes); }

WINBASEAPI HANDLE WINAPI GetProcessHeap(void) { return &process_heap_marker; }

WINBASEAPI LPVOID WINAPI HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
  if (!is_process_heap(heap)) return nullptr;
  const std::size_t failing = failing_block_bytes.load();
  if (failing != 0 && bytes >= failing) return nullptr;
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
