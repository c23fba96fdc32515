#pragma once
// Code-page conversions, the lstr* family, case mapping and the wide C-runtime helpers the modules use.
// The ANSI code page is Windows-1252.

#include "base/winerror.h"
#include "base/wintypes.h"

#define CP_ACP 0u
#define CP_OEMCP 1u
#define CP_THREAD_ACP 3u
#define CP_UTF8 65001u

#define MB_PRECOMPOSED 0x00000001u
#define MB_COMPOSITE 0x00000002u
#define MB_USEGLYPHCHARS 0x00000004u
#define MB_ERR_INVALID_CHARS 0x00000008u

#define WC_COMPOSITECHECK 0x00000200u
#define WC_DISCARDNS 0x00000010u
#define WC_SEPCHARS 0x00000020u
#define WC_DEFAULTCHAR 0x00000040u
#define WC_ERR_INVALID_CHARS 0x00000080u
#define WC_NO_BEST_FIT_CHARS 0x00000400u

using LPCCH = const CHAR*;
using LPCWCH = const WCHAR*;

WINBASEAPI int WINAPI MultiByteToWideChar(UINT code_page, DWORD flags, LPCCH multi_byte, int multi_byte_count,
                                          LPWSTR wide, int wide_count);
WINBASEAPI int WINAPI WideCharToMultiByte(UINT code_page, DWORD flags, LPCWCH wide, int wide_count, LPSTR multi_byte,
                                          int multi_byte_count, LPCCH default_char, LPBOOL used_default_char);

WINBASEAPI int WINAPI lstrlenW(LPCWSTR text);
WINBASEAPI LPWSTR WINAPI lstrcpyW(LPWSTR destination, LPCWSTR source);
WINBASEAPI LPWSTR WINAPI lstrcpynW(LPWSTR destination, LPCWSTR source, int max_length);
WINBASEAPI LPWSTR WINAPI lstrcatW(LPWSTR destination, LPCWSTR source);
WINBASEAPI int WINAPI lstrcmpW(LPCWSTR a, LPCWSTR b);
WINBASEAPI int WINAPI lstrcmpiW(LPCWSTR a, LPCWSTR b);

// With a high word of zero the argument is one character, and the mapped character is returned;
// otherwise the text is mapped in place and returned.
WINBASEAPI LPWSTR WINAPI CharUpperW(LPWSTR text_or_char);
WINBASEAPI LPWSTR WINAPI CharLowerW(LPWSTR text_or_char);

// C-runtime helpers over WCHAR texts (the Windows C runtime's wide names; Windows `long` is 32-bit).
WINBASEAPI int _wtoi(const WCHAR* text);
WINBASEAPI LONG _wtol(const WCHAR* text);
WINBASEAPI int _wcsicmp(const WCHAR* a, const WCHAR* b);
WINBASEAPI int _wcsnicmp(const WCHAR* a, const WCHAR* b, SIZE_T count);
WINBASEAPI WCHAR* _itow(int value, WCHAR* buffer, int radix);
