#pragma once
// A COM object for tests: it lives on the test's stack, counts its references (starting at one, the test's
// own) and fails on request with error information, for the interface that says it leaves some.

#include "com/com_frame.h"
#include "com/oleauto.h"

namespace com_test {

inline constexpr IID IID_ITracked = {0x40B09FB5, 0x61A4, 0x435D, {0xA9, 0x8B, 0xA2, 0x1D, 0x64, 0x24, 0xA2, 0xE8}};
inline constexpr IID IID_IUntracked = {0xC717B534, 0xCA96, 0x41CA, {0x95, 0x68, 0x4A, 0xF4, 0x13, 0xE0, 0xE2, 0x98}};
// Asking for this interface fails with E_UNEXPECTED rather than E_NOINTERFACE.
inline constexpr IID IID_IBroken = {0xEF27ED60, 0xC12C, 0x4192, {0x8A, 0x78, 0x54, 0xD7, 0xEB, 0xE5, 0x10, 0x29}};

struct ITracked : IUnknown {
  virtual HRESULT Fail(HRESULT hr, const char16_t* description) = 0;
};

class TrackedObject final : public ITracked, public ISupportErrorInfo {
 public:
  explicit TrackedObject(bool supports_error_info = true) : supports_error_info_(supports_error_info) {}
  ULONG references() const { return references_; }
  ITracked* tracked() { return this; }
  IUnknown* unknown() { return tracked(); }

  HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
    *ppvObject = nullptr;
    if (IsEqualIID(riid, IID_IBroken)) return E_UNEXPECTED;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ITracked)) {
      *ppvObject = static_cast<ITracked*>(this);
    } else if (IsEqualIID(riid, IID_ISupportErrorInfo) && supports_error_info_) {
      *ppvObject = static_cast<ISupportErrorInfo*>(this);
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override { return --references_; }

  HRESULT Fail(HRESULT hr, const char16_t* description) override {
    return winplat::com::fail_with_description(hr, IID_ITracked, description);
  }
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override {
    return IsEqualIID(riid, IID_ITracked) ? S_OK : S_FALSE;
  }

 private:
  bool supports_error_info_;
  ULONG references_ = 1;
};

}  // namespace com_test
