// The shell's task allocator (SHGetMalloc) and ILFree over it. Each block carries its size in front, so that
// Realloc and GetSize work without asking the C library.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "ui/commdlg.h"

namespace {

// Keeps the block behind it aligned for any type.
struct alignas(std::max_align_t) BlockHeader {
  SIZE_T size;
};

BlockHeader* header_of(void* block) { return static_cast<BlockHeader*>(block) - 1; }

class ShellAllocator final : public IMalloc {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
    if (!ppvObject) return E_INVALIDARG;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IMalloc)) {
      *ppvObject = nullptr;
      return E_NOINTERFACE;
    }
    *ppvObject = static_cast<IMalloc*>(this);
    AddRef();
    return S_OK;
  }
  // The allocator lives as long as the process: the count is kept, but it never ends the object.
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override { return references_ > 1 ? --references_ : 1; }

  void* Alloc(SIZE_T cb) override {
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + cb));
    if (!header) return nullptr;
    header->size = cb;
    return header + 1;
  }
  void* Realloc(void* pv, SIZE_T cb) override {
    if (!pv) return Alloc(cb);
    if (cb == 0) {
      Free(pv);
      return nullptr;
    }
    // A failed reallocation leaves the old block as it was.
    auto* header = static_cast<BlockHeader*>(std::realloc(header_of(pv), sizeof(BlockHeader) + cb));
    if (!header) return nullptr;
    header->size = cb;
    return header + 1;
  }
  void Free(void* pv) override {
    if (pv) std::free(header_of(pv));
  }
  SIZE_T GetSize(void* pv) override { return pv ? header_of(pv)->size : static_cast<SIZE_T>(-1); }
  int DidAlloc(void*) override { return -1; }
  void HeapMinimize() override {}

 private:
  std::atomic<ULONG> references_{1};
};

ShellAllocator& shell_allocator() {
  static ShellAllocator allocator;
  return allocator;
}

}  // namespace

HRESULT WINAPI SHGetMalloc(IMalloc** ppMalloc) {
  if (!ppMalloc) return E_INVALIDARG;
  *ppMalloc = &shell_allocator();
  shell_allocator().AddRef();
  return S_OK;
}

void WINAPI ILFree(PIDLIST_ABSOLUTE pidl) { shell_allocator().Free(pidl); }
