// The stubs' allocator is the process heap's.

#include "base/memory.h"
#include "rpc/rpcndr.h"

void* MIDL_user_allocate(size_t size) { return HeapAlloc(GetProcessHeap(), 0, size); }

void MIDL_user_free(void* block) {
  if (block) HeapFree(GetProcessHeap(), 0, block);
}
