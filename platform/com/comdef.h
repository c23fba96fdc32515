#pragma once
// The COM support classes: _com_error, and the smart pointers of the frame's interfaces. Interface wrappers
// that throw (as the XML interfaces' Get... methods do) report failures as _com_error through
// _com_issue_errorex, so the caller's catch sees the failing object's description.

#include "com/comip.h"
#include "com/comutil.h"

class WINPLAT_VISIBLE _com_error {
 public:
  // Takes over the reference to `error_info` unless `add_ref` is true.
  explicit _com_error(HRESULT hr, IErrorInfo* error_info = nullptr, bool add_ref = false) noexcept;
  _com_error(const _com_error& other) noexcept;
  _com_error& operator=(const _com_error& other) noexcept;
  virtual ~_com_error();

  HRESULT Error() const noexcept { return hr_; }
  // A new reference to the error information, or null.
  IErrorInfo* ErrorInfo() const noexcept;
  // The failing object's description and source; empty without error information.
  _bstr_t Description() const;
  _bstr_t Source() const;

 private:
  HRESULT hr_;
  IErrorInfo* error_info_;
};

_COM_SMARTPTR_TYPEDEF(IUnknown, IID_IUnknown);
_COM_SMARTPTR_TYPEDEF(IErrorInfo, IID_IErrorInfo);

namespace winplat::com {
// For interface wrappers: a failed result becomes _com_error with the object's error information.
inline HRESULT check(HRESULT hr, IUnknown* object, REFIID iid) {
  if (FAILED(hr)) _com_issue_errorex(hr, object, iid);
  return hr;
}
}  // namespace winplat::com
