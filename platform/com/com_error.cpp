// _com_error and the calls that throw it.

#include <utility>

#include "com/comdef.h"

// Adopts the caller's reference to error_info unless add_ref is true, so the destructor's single
// Release always balances what this object holds.
_com_error::_com_error(HRESULT hr, IErrorInfo* error_info, bool add_ref) noexcept : hr_(hr), error_info_(error_info) {
  if (error_info_ && add_ref) error_info_->AddRef();
}

// The copy takes a reference of its own, so each copy's destructor releases exactly one.
_com_error::_com_error(const _com_error& other) noexcept : _com_error(other.hr_, other.error_info_, true) {}

_com_error& _com_error::operator=(const _com_error& other) noexcept {
  if (this != &other) {
    // The incoming reference is taken before the old one is released, so assigning an error that
    // shares the same error_info never drops its count to zero in between.
    if (other.error_info_) other.error_info_->AddRef();
    if (error_info_) error_info_->Release();
    hr_ = other.hr_;
    error_info_ = other.error_info_;
  }
  return *this;
}

_com_error::~_com_error() {
  if (error_info_) error_info_->Release();
}

// The caller owns the returned reference and must Release it.
IErrorInfo* _com_error::ErrorInfo() const noexcept {
  if (error_info_) error_info_->AddRef();
  return error_info_;
}

_bstr_t _com_error::Description() const {
  BSTR text = nullptr;
  // GetDescription allocates the BSTR; _bstr_t with false takes it over rather than copying.
  // Without error information text stays null, giving an empty _bstr_t.
  if (error_info_) error_info_->GetDescription(&text);
  return _bstr_t(text, false);
}

_bstr_t _com_error::Source() const {
  BSTR text = nullptr;
  if (error_info_) error_info_->GetSource(&text);
  return _bstr_t(text, false);
}

void _com_issue_error(HRESULT hr) { throw _com_error(hr); }

void _com_issue_errorex(HRESULT hr, IUnknown* object, REFIID riid) {
  IErrorInfo* error_info = nullptr;
  ISupportErrorInfo* support = nullptr;
  // Error information is fetched only when the object answers S_OK for that interface.
  // GetErrorInfo takes and clears the thread's slot, and _com_error adopts that reference.
  if (object && SUCCEEDED(object->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support)))) {
    if (support->InterfaceSupportsErrorInfo(riid) == S_OK) GetErrorInfo(0, &error_info);
    // Released before throwing so the query's reference does not leak; on S_FALSE error_info stays
    // null.
    support->Release();
  }
  throw _com_error(hr, error_info);
}
