// VARIANT handling: initialising, clearing, copying and the conversion to text.

#include <cstdio>
#include <optional>
#include <string>

#include "base/winplat.h"
#include "com/com_frame.h"
#include "com/oleauto.h"

namespace {

// These are the only two types that hold an interface reference, which clearing must release.
bool holds_interface(VARTYPE vt) { return vt == VT_UNKNOWN || vt == VT_DISPATCH; }

// Types whose value sits in the variant itself, owning nothing.
bool is_plain(VARTYPE vt) {
  // Types outside this list, other than BSTRs and interfaces, make VariantClear and VariantCopy
  // fail with DISP_E_BADVARTYPE.
  switch (vt) {
    case VT_EMPTY: case VT_NULL: case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_UI1: case VT_UI2:
    case VT_UI4: case VT_UI8: case VT_INT: case VT_UINT: case VT_R4: case VT_R8: case VT_BOOL: case VT_ERROR:
      return true;
    default:
      return (vt & VT_BYREF) != 0;  // a reference owns nothing either
  }
}

// Only ASCII digits, signs, points and exponent letters reach here, so decoding them as UTF-8
// changes nothing.
std::u16string ascii_text(const char* text) { return winplat::from_utf8(text); }

template <class Number>
std::u16string integer_text(Number value) {
  return ascii_text(std::to_string(value).c_str());
}

// As automation writes numbers: up to the type's significant digits, an exponent only where needed.
std::u16string floating_text(double value, int digits) {
  // 40 bytes hold any %G output of up to 15 significant digits, with its sign, point and exponent.
  char text[40];
  // %G drops trailing zeros and uses an exponent only for very large or very small values. With 15
  // digits, 2.5 prints as "2.5" and 1e20 as "1E+20".
  std::snprintf(text, sizeof text, "%.*G", digits, value);
  return ascii_text(text);
}

// The result is nullopt for types with no text form here, such as VT_NULL, VT_ERROR and
// interfaces, which the caller reports as DISP_E_TYPEMISMATCH.
std::optional<std::u16string> text_of(const VARIANT& value, USHORT flags) {
  switch (value.vt) {
    case VT_EMPTY: return std::u16string();
    case VT_BSTR: return std::u16string(winplat::com::text_of(value.bstrVal));
    case VT_BOOL:
      // VARIANT_ALPHABOOL chooses the words; otherwise the numbers -1 and 0 are written. Any
      // nonzero boolVal counts as true.
      if (flags & VARIANT_ALPHABOOL) return std::u16string(value.boolVal ? u"True" : u"False");
      return std::u16string(value.boolVal ? u"-1" : u"0");
    // The 8-bit values are widened so that to_string prints them as numbers, not as characters.
    case VT_I1: return integer_text(static_cast<int>(value.cVal));
    case VT_I2: return integer_text(value.iVal);
    case VT_I4: return integer_text(value.lVal);
    case VT_INT: return integer_text(value.intVal);
    case VT_I8: return integer_text(value.llVal);
    case VT_UI1: return integer_text(static_cast<unsigned>(value.bVal));
    case VT_UI2: return integer_text(value.uiVal);
    case VT_UI4: return integer_text(value.ulVal);
    case VT_UINT: return integer_text(value.uintVal);
    case VT_UI8: return integer_text(value.ullVal);
    // 7 and 15 significant digits fit the precision of float and double.
    case VT_R4: return floating_text(value.fltVal, 7);
    case VT_R8: return floating_text(value.dblVal, 15);
    default: return std::nullopt;
  }
}

}  // namespace

// Only the type and the reserved words are set; the value union is left as it is, and VT_EMPTY
// never reads it.
WINBASEAPI void WINAPI VariantInit(VARIANTARG* pvarg) {
  pvarg->vt = VT_EMPTY;
  pvarg->wReserved1 = pvarg->wReserved2 = pvarg->wReserved3 = 0;
}

// The variant owns a BSTR or one interface reference, and these are freed before it is marked
// empty. An unknown type returns DISP_E_BADVARTYPE and leaves the variant untouched.
WINBASEAPI HRESULT WINAPI VariantClear(VARIANTARG* pvarg) {
  if (!pvarg) return E_INVALIDARG;
  if (pvarg->vt == VT_BSTR) {
    SysFreeString(pvarg->bstrVal);
  } else if (holds_interface(pvarg->vt)) {
    if (pvarg->punkVal) pvarg->punkVal->Release();
  } else if (!is_plain(pvarg->vt)) {
    return DISP_E_BADVARTYPE;
  }
  pvarg->vt = VT_EMPTY;
  return S_OK;
}

WINBASEAPI HRESULT WINAPI VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc) {
  if (!pvargDest || !pvargSrc) return E_INVALIDARG;
  // Without this early return, clearing the destination would free the source's string before it
  // is copied.
  if (pvargDest == pvargSrc) return S_OK;
  // The source type is checked before the destination is cleared, so a rejected copy leaves the
  // destination intact.
  if (pvargSrc->vt != VT_BSTR && !holds_interface(pvargSrc->vt) && !is_plain(pvargSrc->vt)) return DISP_E_BADVARTYPE;
  if (const HRESULT hr = VariantClear(pvargDest); FAILED(hr)) return hr;
  *pvargDest = *pvargSrc;
  if (pvargSrc->vt == VT_BSTR && pvargSrc->bstrVal) {
    // Copying by SysStringLen keeps any embedded null characters.
    pvargDest->bstrVal = SysAllocStringLen(pvargSrc->bstrVal, SysStringLen(pvargSrc->bstrVal));
    if (!pvargDest->bstrVal) {
      // If allocation fails, the destination is left empty rather than pointing at the source's
      // string.
      pvargDest->vt = VT_EMPTY;
      return E_OUTOFMEMORY;
    }
  } else if (holds_interface(pvargSrc->vt) && pvargSrc->punkVal) {
    pvargSrc->punkVal->AddRef();
  }
  return S_OK;
}

WINBASEAPI HRESULT WINAPI VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags,
                                            VARTYPE vt) {
  if (!pvargDest || !pvarSrc) return E_INVALIDARG;
  // The same type is a plain copy, even for types that have no text form.
  if (pvarSrc->vt == vt) return VariantCopy(pvargDest, pvarSrc);
  // Text is the only conversion offered; any other pair of types is a mismatch.
  if (vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
  // Taken before the destination is cleared: it may be the source.
  const auto text = text_of(*pvarSrc, wFlags);
  if (!text) return DISP_E_TYPEMISMATCH;
  BSTR converted = winplat::com::make_bstr(*text);
  if (!converted) return E_OUTOFMEMORY;
  // If clearing fails, the new string is freed and the destination is left as it was.
  if (const HRESULT hr = VariantClear(pvargDest); FAILED(hr)) {
    SysFreeString(converted);
    return hr;
  }
  pvargDest->vt = VT_BSTR;
  pvargDest->bstrVal = converted;
  return S_OK;
}
