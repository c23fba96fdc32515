#pragma once
// The IUnknown of the platform's own COM objects: a thread-safe reference count that starts at one (the
// creator's reference) and deletes the object at zero, and QueryInterface over the object's interface table.

#include <atomic>

#include "com/unknwn.h"

namespace winplat::com {

template <class... Interfaces>
class ComObject : public Interfaces... {
 public:
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT QueryInterface(REFIID iid, void** out) final {
    if (!out) return E_POINTER;
    *out = find_interface(iid);
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() final { return ++references_; }
  ULONG Release() final {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;
  // The object's interface of that id (IID_IUnknown included), or null.
  virtual void* find_interface(REFIID iid) = 0;

 private:
  std::atomic<ULONG> references_{1};
};

}  // namespace winplat::com
