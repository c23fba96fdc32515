#pragma once
// The one allocator of the result record's heap parts: the operations allocate with it and
// DeleteDynamicLeftOvers frees with it.

#include <cstddef>

#include "base/memory.h"

// `count` zero-filled elements; null when there is no memory (or count is 0).
template <class Element>
Element* AllocateResultElements(std::size_t count) {
  if (count == 0) return nullptr;
  return static_cast<Element*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, count * sizeof(Element)));
}

inline void FreeResultElements(void* elements) {
  if (elements) HeapFree(GetProcessHeap(), 0, elements);
}
