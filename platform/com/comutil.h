#pragma once
// The COM support classes for texts and variants: _bstr_t owns a BSTR, _variant_t is a VARIANT that frees
// what it holds. Failures throw _com_error (com/comdef.h) through _com_issue_error.

#include "com/oleauto.h"

// Throws _com_error(hr); _com_issue_errorex also attaches the thread's error information when `object`
// says that its interface `riid` leaves some (ISupportErrorInfo).
[[noreturn]] WINPLAT_VISIBLE void _com_issue_error(HRESULT hr);
[[noreturn]] WINPLAT_VISIBLE void _com_issue_errorex(HRESULT hr, IUnknown* object, REFIID riid);

class _variant_t;

class WINPLAT_VISIBLE _bstr_t {
 public:
  _bstr_t() noexcept = default;
  _bstr_t(const _bstr_t& other);
  _bstr_t(_bstr_t&& other) noexcept;
  _bstr_t(const WCHAR* text);
  // A text in the ANSI code page (Windows-1252).
  _bstr_t(const char* text);
  // Takes `bstr` over, or copies it when `copy` is true.
  _bstr_t(BSTR bstr, bool copy);
  // The variant's text, converted when it holds another type (_com_error when it cannot be).
  _bstr_t(const _variant_t& value);
  ~_bstr_t();

  _bstr_t& operator=(const _bstr_t& other);
  _bstr_t& operator=(_bstr_t&& other) noexcept;
  _bstr_t& operator=(const WCHAR* text);
  _bstr_t& operator=(const char* text);
  _bstr_t& operator=(const _variant_t& value);
  _bstr_t& operator+=(const _bstr_t& other);

  // The text, or null for an empty _bstr_t that was never given one.
  operator const WCHAR*() const noexcept { return bstr_; }
  operator WCHAR*() const noexcept { return bstr_; }
  bool operator!() const noexcept { return bstr_ == nullptr; }

  unsigned int length() const noexcept { return SysStringLen(bstr_); }
  // A copy for the caller to free, or the text itself when `copy` is false.
  BSTR copy(bool copy = true) const;
  void Attach(BSTR bstr);
  BSTR Detach() noexcept;
  BSTR& GetBSTR() noexcept { return bstr_; }
  // Frees the text and answers the slot, for a call that fills it.
  BSTR* GetAddress();

 private:
  BSTR bstr_ = nullptr;
};

WINPLAT_VISIBLE _bstr_t operator+(const _bstr_t& a, const _bstr_t& b);
// Texts compare by their characters; null and empty are equal.
WINPLAT_VISIBLE bool operator==(const _bstr_t& a, const _bstr_t& b) noexcept;
WINPLAT_VISIBLE bool operator==(const _bstr_t& a, const WCHAR* b) noexcept;

class WINPLAT_VISIBLE _variant_t : public tagVARIANT {
 public:
  _variant_t() noexcept;
  _variant_t(const VARIANT& value);
  _variant_t(const _variant_t& other);
  _variant_t(_variant_t&& other) noexcept;
  // Takes `value` over (it is left VT_EMPTY), or copies it when `copy` is true.
  _variant_t(VARIANT& value, bool copy);
  _variant_t(const WCHAR* text);
  _variant_t(const char* text);
  _variant_t(const _bstr_t& text);
  _variant_t(bool value);
  _variant_t(int value);
  _variant_t(double value);
  // Holds a reference of its own.
  _variant_t(IUnknown* object);
  ~_variant_t();

  _variant_t& operator=(const _variant_t& other);
  _variant_t& operator=(_variant_t&& other) noexcept;

  void Clear();
  // Converts in place, or from `source` into this one (_com_error on failure).
  void ChangeType(VARTYPE type, const _variant_t* source = nullptr);
  void Attach(VARIANT& value);
  VARIANT Detach() noexcept;
  operator _bstr_t() const { return _bstr_t(*this); }
};
