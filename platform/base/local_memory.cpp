// LocalAlloc and GlobalAlloc families. Handles of movable blocks are their addresses too, so locking
// only counts; the Global calls are the Local ones under their other name, as on Win32.

#include "base/memory.h"
#include "base/memory_blocks.h"

namespace mem = winplat::memory;

namespace {

template <class T>
T fail(DWORD error, T result) {
  SetLastError(error);
  return result;
}

}  // namespace

WINBASEAPI HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes) {
  void* p = mem::allocate(bytes, (flags & LMEM_ZEROINIT) != 0, (flags & LMEM_MOVEABLE) != 0);
  return p ? p : fail<HLOCAL>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
}

WINBASEAPI HLOCAL WINAPI LocalReAlloc(HLOCAL memory, SIZE_T bytes, UINT flags) {
  const auto block = mem::find(memory);
  if (!block) return fail<HLOCAL>(ERROR_INVALID_HANDLE, nullptr);
  if (flags & LMEM_MODIFY) {
    // A fixed block cannot be turned into a movable one.
    if ((flags & LMEM_MOVEABLE) && !block->moveable) return fail<HLOCAL>(ERROR_INVALID_PARAMETER, nullptr);
    return memory;
  }
  // Fixed and locked blocks stay where they are unless the caller allows a move.
  const bool may_move = (flags & LMEM_MOVEABLE) || (block->moveable && block->locks == 0);
  void* p = memory;
  switch (mem::resize(p, bytes, (flags & LMEM_ZEROINIT) != 0, may_move)) {
    case mem::Resize::done:
      return p;
    case mem::Resize::not_a_block:
      return fail<HLOCAL>(ERROR_INVALID_HANDLE, nullptr);
    case mem::Resize::no_memory:
      break;
  }
  return fail<HLOCAL>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
}

WINBASEAPI HLOCAL WINAPI LocalFree(HLOCAL memory) {
  if (!memory || mem::release(memory)) return nullptr;
  return fail<HLOCAL>(ERROR_INVALID_HANDLE, memory);
}

WINBASEAPI SIZE_T WINAPI LocalSize(HLOCAL memory) {
  const auto block = mem::find(memory);
  return block ? block->size : fail<SIZE_T>(ERROR_INVALID_HANDLE, 0);
}

WINBASEAPI UINT WINAPI LocalFlags(HLOCAL memory) {
  const auto block = mem::find(memory);
  return block ? (block->locks & LMEM_LOCKCOUNT) : fail<UINT>(ERROR_INVALID_HANDLE, LMEM_INVALID_HANDLE);
}

WINBASEAPI LPVOID WINAPI LocalLock(HLOCAL memory) {
  const bool found = mem::update(memory, [](mem::Block& block) {
    if (block.moveable && block.locks < LMEM_LOCKCOUNT) ++block.locks;
  });
  return found ? memory : fail<LPVOID>(ERROR_INVALID_HANDLE, nullptr);
}

WINBASEAPI BOOL WINAPI LocalUnlock(HLOCAL memory) {
  BOOL still_locked = TRUE;
  DWORD error = NO_ERROR;
  const bool found = mem::update(memory, [&](mem::Block& block) {
    if (!block.moveable) return;  // fixed blocks have no lock count
    if (block.locks == 0) {
      error = ERROR_NOT_LOCKED;
    } else {
      --block.locks;
    }
    still_locked = block.locks > 0;
  });
  if (!found) return fail<BOOL>(ERROR_INVALID_HANDLE, FALSE);
  if (still_locked) return TRUE;
  return fail<BOOL>(error, FALSE);
}

WINBASEAPI HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) { return LocalAlloc(flags, bytes); }
WINBASEAPI HGLOBAL WINAPI GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags) {
  return LocalReAlloc(memory, bytes, flags);
}
WINBASEAPI HGLOBAL WINAPI GlobalFree(HGLOBAL memory) { return LocalFree(memory); }
WINBASEAPI SIZE_T WINAPI GlobalSize(HGLOBAL memory) { return LocalSize(memory); }
WINBASEAPI UINT WINAPI GlobalFlags(HGLOBAL memory) { return LocalFlags(memory); }
WINBASEAPI LPVOID WINAPI GlobalLock(HGLOBAL memory) { return LocalLock(memory); }
WINBASEAPI BOOL WINAPI GlobalUnlock(HGLOBAL memory) { return LocalUnlock(memory); }
