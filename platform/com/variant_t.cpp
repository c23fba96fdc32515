// _variant_t: a VARIANT that owns what it holds.

#include <utility>

#include "com/com_frame.h"
#include "com/comdef.h"

namespace {

// Any failing HRESULT becomes a thrown _com_error.
void check(HRESULT hr) {
  if (FAILED(hr)) _com_issue_error(hr);
}

}  // namespace

_variant_t::_variant_t() noexcept { VariantInit(this); }

// It starts empty, so that the clearing inside VariantCopy works on a valid variant.
_variant_t::_variant_t(const VARIANT& value) : _variant_t() { check(VariantCopy(this, &value)); }

_variant_t::_variant_t(const _variant_t& other) : _variant_t(static_cast<const VARIANT&>(other)) {}

// The move takes the bits as they are and re-initialises the source, so only one destructor frees
// them; nothing is allocated.
_variant_t::_variant_t(_variant_t&& other) noexcept : tagVARIANT(other) { VariantInit(&other); }

_variant_t::_variant_t(VARIANT& value, bool copy) : _variant_t() {
  if (copy) {
    check(VariantCopy(this, &value));
  } else {
    // Without a copy the contents are adopted and the source is reset, so the string or reference
    // changes owner without being duplicated.
    static_cast<VARIANT&>(*this) = value;
    VariantInit(&value);
  }
}

_variant_t::_variant_t(const WCHAR* text) : _variant_t(_bstr_t(text)) {}

_variant_t::_variant_t(const char* text) : _variant_t(_bstr_t(text)) {}

_variant_t::_variant_t(const _bstr_t& text) : _variant_t() {
  // The variant gets a BSTR of its own; the _bstr_t keeps its own copy.
  bstrVal = text.copy();
  vt = VT_BSTR;
}

_variant_t::_variant_t(bool value) : _variant_t() {
  vt = VT_BOOL;
  boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

_variant_t::_variant_t(int value) : _variant_t() {
  vt = VT_I4;
  lVal = value;
}

_variant_t::_variant_t(double value) : _variant_t() {
  vt = VT_R8;
  dblVal = value;
}

_variant_t::_variant_t(IUnknown* object) : _variant_t() {
  vt = VT_UNKNOWN;
  punkVal = object;
  // The AddRef is balanced by the release that clearing does in the destructor.
  if (object) object->AddRef();
}

// A failure from VariantClear cannot be thrown from a destructor and is ignored.
_variant_t::~_variant_t() { VariantClear(this); }

_variant_t& _variant_t::operator=(const _variant_t& other) {
  check(VariantCopy(this, &other));
  return *this;
}

_variant_t& _variant_t::operator=(_variant_t&& other) noexcept {
  if (this != &other) {
    VariantClear(this);
    static_cast<VARIANT&>(*this) = other;
    VariantInit(&other);
  }
  return *this;
}

void _variant_t::Clear() { check(VariantClear(this)); }

void _variant_t::ChangeType(VARTYPE type, const _variant_t* source) {
  // A null source converts in place; VariantChangeType reads the text before it clears the
  // destination. With no flags, booleans become "-1" and "0".
  check(VariantChangeType(this, source ? source : this, 0, type));
}

void _variant_t::Attach(VARIANT& value) {
  // The current contents are cleared first, which may throw, before the new ones are taken over.
  Clear();
  static_cast<VARIANT&>(*this) = value;
  VariantInit(&value);
}

VARIANT _variant_t::Detach() noexcept {
  // The caller takes ownership of the returned contents, and this object is left VT_EMPTY.
  VARIANT value = *this;
  VariantInit(this);
  return value;
}
