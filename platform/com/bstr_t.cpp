// _bstr_t: an owned BSTR with value semantics.

#include <utility>

#include "base/winplat.h"
#include "com/com_frame.h"
#include "com/comdef.h"

namespace {

// A BSTR of the text, or _com_error(E_OUTOFMEMORY).
BSTR checked_bstr(std::u16string_view text) {
  // Allocation failure is raised as a _com_error instead of returning a null BSTR.
  BSTR copy = winplat::com::make_bstr(text);
  if (!copy) _com_issue_error(E_OUTOFMEMORY);
  return copy;
}

BSTR copy_of(BSTR text) { return text ? checked_bstr(winplat::com::text_of(text)) : nullptr; }

}  // namespace

_bstr_t::_bstr_t(const _bstr_t& other) : bstr_(copy_of(other.bstr_)) {}

_bstr_t::_bstr_t(_bstr_t&& other) noexcept : bstr_(std::exchange(other.bstr_, nullptr)) {}

_bstr_t::_bstr_t(const WCHAR* text) : bstr_(text ? checked_bstr(text) : nullptr) {}

_bstr_t::_bstr_t(const char* text) : bstr_(text ? checked_bstr(winplat::from_cp1252(text)) : nullptr) {}

_bstr_t::_bstr_t(BSTR bstr, bool copy) : bstr_(copy ? copy_of(bstr) : bstr) {}

// A BSTR variant is copied. Any other type is converted into a temporary, whose string is taken
// over and cleared so that the temporary's destruction leaves it alone.
_bstr_t::_bstr_t(const _variant_t& value) {
  if (value.vt == VT_BSTR) {
    bstr_ = copy_of(value.bstrVal);
    return;
  }
  _variant_t text;
  text.ChangeType(VT_BSTR, &value);
  bstr_ = std::exchange(text.bstrVal, nullptr);
}

_bstr_t::~_bstr_t() { SysFreeString(bstr_); }

_bstr_t& _bstr_t::operator=(const _bstr_t& other) {
  // The copy is made before Attach frees the old string; the self-check skips a needless copy.
  if (this != &other) Attach(copy_of(other.bstr_));
  return *this;
}

_bstr_t& _bstr_t::operator=(_bstr_t&& other) noexcept {
  if (this != &other) {
    SysFreeString(bstr_);
    bstr_ = std::exchange(other.bstr_, nullptr);
  }
  return *this;
}

// Each converting assignment builds a temporary and moves it in, which frees the old string.
_bstr_t& _bstr_t::operator=(const WCHAR* text) { return *this = _bstr_t(text); }
_bstr_t& _bstr_t::operator=(const char* text) { return *this = _bstr_t(text); }
_bstr_t& _bstr_t::operator=(const _variant_t& value) { return *this = _bstr_t(value); }

_bstr_t& _bstr_t::operator+=(const _bstr_t& other) {
  // Joins both texts into a fresh BSTR and attaches it in place of the old one.
  std::u16string joined(winplat::com::text_of(bstr_));
  joined += winplat::com::text_of(other.bstr_);
  Attach(checked_bstr(joined));
  return *this;
}

_bstr_t operator+(const _bstr_t& a, const _bstr_t& b) {
  _bstr_t joined(a);
  joined += b;
  return joined;
}

bool operator==(const _bstr_t& a, const _bstr_t& b) noexcept {
  return winplat::com::text_of(a) == winplat::com::text_of(b);
}

bool operator==(const _bstr_t& a, const WCHAR* b) noexcept {
  return winplat::com::text_of(a) == std::u16string_view(b ? b : u"");
}

BSTR _bstr_t::copy(bool copy) const { return copy ? copy_of(bstr_) : bstr_; }

void _bstr_t::Attach(BSTR bstr) {
  // Attaching the held pointer again must not free it, or the object would keep a freed string.
  if (bstr == bstr_) return;
  SysFreeString(bstr_);
  bstr_ = bstr;
}

// The caller becomes the owner and must free the result with SysFreeString.
BSTR _bstr_t::Detach() noexcept { return std::exchange(bstr_, nullptr); }

BSTR* _bstr_t::GetAddress() {
  // Frees any held string first, so a callee writing a new BSTR through the address doesn't leak
  // the old one.
  Attach(nullptr);
  return &bstr_;
}
