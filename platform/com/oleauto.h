#pragma once
// Automation calls: BSTR allocation, VARIANT handling and the thread's error information.

#include "com/oaidl.h"

#define DISP_E_TYPEMISMATCH static_cast<HRESULT>(0x80020005)
#define DISP_E_BADVARTYPE static_cast<HRESULT>(0x80020008)

// VariantChangeType: a VT_BOOL becomes "True" or "False" rather than "-1" or "0".
#define VARIANT_ALPHABOOL 0x2

WINBASEAPI BSTR WINAPI SysAllocString(const OLECHAR* psz);
// `ui` characters from `strIn`, or `ui` uninitialised characters when `strIn` is null; terminated either way.
WINBASEAPI BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT ui);
WINBASEAPI void WINAPI SysFreeString(BSTR bstrString);
WINBASEAPI UINT WINAPI SysStringLen(BSTR pbstr);

WINBASEAPI void WINAPI VariantInit(VARIANTARG* pvarg);
// Frees what the variant owns (its BSTR, its interface reference) and leaves it VT_EMPTY.
WINBASEAPI HRESULT WINAPI VariantClear(VARIANTARG* pvarg);
WINBASEAPI HRESULT WINAPI VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc);
// Converts to VT_BSTR (the one target built) from VT_EMPTY, VT_BSTR, VT_BOOL, the integer types and the
// floating types; anything else gives DISP_E_TYPEMISMATCH. `pvargDest` may be `pvarSrc`.
WINBASEAPI HRESULT WINAPI VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags,
                                            VARTYPE vt);

// The thread's error object: set by a failing object, taken (and cleared) by its caller; S_FALSE when none.
WINBASEAPI HRESULT WINAPI SetErrorInfo(ULONG dwReserved, IErrorInfo* perrinfo);
WINBASEAPI HRESULT WINAPI GetErrorInfo(ULONG dwReserved, IErrorInfo** pperrinfo);
WINBASEAPI HRESULT WINAPI CreateErrorInfo(ICreateErrorInfo** pperrinfo);
