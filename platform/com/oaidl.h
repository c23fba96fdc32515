#pragma once
// Automation types: BSTR, VARIANT and the error-information interfaces, in Windows' x64 layouts.

#include <cstddef>

#include "base/uuid.h"
#include "com/unknwn.h"

// A BSTR points at the first character of a NUL-terminated UTF-16 text whose length in bytes (without the
// terminator) is stored in the four bytes before it, so it may hold NULs. A null BSTR is the empty text.
using OLECHAR = WCHAR;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;

using VARTYPE = unsigned short;
using VARIANT_BOOL = short;
using SCODE = LONG;
#define VARIANT_TRUE static_cast<VARIANT_BOOL>(-1)
#define VARIANT_FALSE static_cast<VARIANT_BOOL>(0)

enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
};

struct IRecordInfo;

struct tagVARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONGLONG llVal;
    LONG lVal;
    BYTE bVal;
    SHORT iVal;
    FLOAT fltVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    BSTR bstrVal;
    IUnknown* punkVal;
    CHAR cVal;
    USHORT uiVal;
    ULONG ulVal;
    ULONGLONG ullVal;
    INT intVal;
    UINT uintVal;
    PVOID byref;
    struct {
      PVOID pvRecord;
      IRecordInfo* pRecInfo;
    };
  };
};
using VARIANT = tagVARIANT;
using VARIANTARG = tagVARIANT;
using LPVARIANT = VARIANT*;
static_assert(sizeof(VARIANT) == 24 && offsetof(VARIANT, llVal) == 8, "the x64 VARIANT");

// What went wrong in the last failed call on this thread, as the failing object described it.
struct IErrorInfo : IUnknown {
  virtual HRESULT GetGUID(GUID* pGUID) = 0;
  virtual HRESULT GetSource(BSTR* pBstrSource) = 0;
  virtual HRESULT GetDescription(BSTR* pBstrDescription) = 0;
};

// The writing side of an error object (CreateErrorInfo).
struct ICreateErrorInfo : IUnknown {
  virtual HRESULT SetGUID(REFGUID rguid) = 0;
  virtual HRESULT SetSource(LPOLESTR szSource) = 0;
  virtual HRESULT SetDescription(LPOLESTR szDescription) = 0;
};

// Whether an object's failures through an interface leave error information behind (S_OK) or not (S_FALSE).
struct ISupportErrorInfo : IUnknown {
  virtual HRESULT InterfaceSupportsErrorInfo(REFIID riid) = 0;
};

inline constexpr IID IID_IErrorInfo = {0x62FA2436, 0x6AB3, 0x4BC7, {0x82, 0xC9, 0x2D, 0xEB, 0xFC, 0x95, 0xCB, 0xE2}};
inline constexpr IID IID_ICreateErrorInfo = {
    0x2A3EE6B9, 0x96BF, 0x45C1, {0x8B, 0x7C, 0x10, 0x30, 0x7B, 0x0D, 0x17, 0xA4}};
inline constexpr IID IID_ISupportErrorInfo = {
    0x54AC2C9B, 0xB29D, 0x4F67, {0x9B, 0x0D, 0xF1, 0x91, 0xFC, 0x96, 0x92, 0x6C}};
