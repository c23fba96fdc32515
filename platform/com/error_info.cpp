// Error information: the error objects the platform's objects leave behind, one slot per thread.

#include <new>
#include <string>

#include "com/com_frame.h"
#include "com/com_object.h"
#include "com/oleauto.h"

namespace {

// The same object is written through ICreateErrorInfo and read through IErrorInfo. ComObject
// starts its count at one, which is the creator's reference.
class ErrorObject final : public winplat::com::ComObject<IErrorInfo, ICreateErrorInfo> {
 public:
  HRESULT GetGUID(GUID* pGUID) override {
    if (!pGUID) return E_INVALIDARG;
    *pGUID = guid_;
    return S_OK;
  }
  // Each read hands out a new BSTR that the caller frees. A null from make_bstr becomes
  // E_OUTOFMEMORY.
  HRESULT GetSource(BSTR* pBstrSource) override { return copy_out(source_, pBstrSource); }
  HRESULT GetDescription(BSTR* pBstrDescription) override { return copy_out(description_, pBstrDescription); }

  HRESULT SetGUID(REFGUID rguid) override {
    guid_ = rguid;
    return S_OK;
  }
  HRESULT SetSource(LPOLESTR szSource) override { return store(source_, szSource); }
  HRESULT SetDescription(LPOLESTR szDescription) override { return store(description_, szDescription); }

  // Fills the object directly rather than through ICreateErrorInfo, for fail_with_description.
  // Source stays empty.
  void describe(REFIID iid, std::u16string_view description) {
    guid_ = iid;
    description_ = description;
  }

 private:
  void* find_interface(REFIID iid) override {
    // IUnknown maps to the IErrorInfo base, so every IUnknown query on one object gives the same
    // pointer.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IErrorInfo)) return static_cast<IErrorInfo*>(this);
    if (IsEqualIID(iid, IID_ICreateErrorInfo)) return static_cast<ICreateErrorInfo*>(this);
    return nullptr;
  }

  static HRESULT copy_out(const std::u16string& text, BSTR* out) {
    if (!out) return E_INVALIDARG;
    *out = winplat::com::make_bstr(text);
    return *out ? S_OK : E_OUTOFMEMORY;
  }
  static HRESULT store(std::u16string& field, LPOLESTR text) {
    // A null text is stored as empty, so later reads always succeed with some text.
    field = text ? text : u"";
    return S_OK;
  }

  GUID guid_{};
  std::u16string source_;
  std::u16string description_;
};

// The thread's error object, released when the thread ends.
struct ThreadErrorSlot {
  IErrorInfo* error = nullptr;
  ~ThreadErrorSlot() {
    if (error) error->Release();
  }
};
// thread_local gives each thread its own slot. The destructor releases whatever error is still
// unread when the thread ends.
thread_local ThreadErrorSlot thread_error;

}  // namespace

WINBASEAPI HRESULT WINAPI CreateErrorInfo(ICreateErrorInfo** pperrinfo) {
  if (!pperrinfo) return E_INVALIDARG;
  *pperrinfo = new (std::nothrow) ErrorObject;
  return *pperrinfo ? S_OK : E_OUTOFMEMORY;
}

WINBASEAPI HRESULT WINAPI SetErrorInfo(ULONG dwReserved, IErrorInfo* perrinfo) {
  if (dwReserved) return E_INVALIDARG;
  // AddRef comes before releasing the previous object, so setting the slot to the object it
  // already holds cannot destroy it.
  if (perrinfo) perrinfo->AddRef();
  IErrorInfo* previous = thread_error.error;
  thread_error.error = perrinfo;
  if (previous) previous->Release();
  return S_OK;
}

WINBASEAPI HRESULT WINAPI GetErrorInfo(ULONG dwReserved, IErrorInfo** pperrinfo) {
  if (dwReserved || !pperrinfo) return E_INVALIDARG;
  *pperrinfo = thread_error.error;
  thread_error.error = nullptr;
  return *pperrinfo ? S_OK : S_FALSE;
}

namespace winplat::com {

HRESULT fail_with_description(HRESULT hr, REFIID iid, std::u16string_view description) {
  auto* error = new (std::nothrow) ErrorObject;
  if (error) error->describe(iid, description);
  SetErrorInfo(0, error);  // without memory for an object, at least no stale one stays behind
  // SetErrorInfo took its own reference, so dropping the creator's one leaves the slot holding the
  // only one.
  if (error) error->Release();
  return hr;
}

}  // namespace winplat::com
