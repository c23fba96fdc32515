#pragma once
// The shell's folders and its link object. SHGetFolderPathW knows the program files folder and the common
// start menu's programs folder (its Windows 6.0 place or its earlier one, by the machine's version), and
// makes them when missing, as a real machine always has them. "ShellLink" (CLSID_ShellLink) is a system
// class of the COM frame: a link with a target, arguments and a description, saved through IPersistFile
// in a small format of the platform's own (com/shell_link_file.h reads it back).

#include "com/objbase.h"

#define CSIDL_COMMON_PROGRAMS 0x0017
#define CSIDL_PROGRAM_FILES 0x0026
#define CSIDL_FLAG_CREATE 0x8000
#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1

// `path` holds MAX_PATH characters. E_INVALIDARG for another folder id.
WINBASEAPI HRESULT WINAPI SHGetFolderPathW(HWND hwnd, int csidl, HANDLE token, DWORD flags, LPWSTR path);

inline constexpr CLSID CLSID_ShellLink = {0x6C3D9B52, 0x8E4F, 0x4A21, {0x9D, 0x37, 0x51, 0xB0, 0x2E, 0xA8, 0xC4, 0x19}};
inline constexpr IID IID_IShellLinkW = {0x2B7E41C8, 0x5F90, 0x4D63, {0xA2, 0x1E, 0x7C, 0x93, 0x08, 0xDB, 0x4F, 0x65}};
inline constexpr IID IID_IPersistFile = {0x93A1F0D4, 0x27C6, 0x4B8E, {0xB5, 0x4A, 0xE1, 0x6F, 0x3C, 0x02, 0x9D, 0x87}};

struct IShellLinkW : IUnknown {
  virtual HRESULT SetDescription(LPCWSTR description) = 0;
  virtual HRESULT SetArguments(LPCWSTR arguments) = 0;
  virtual HRESULT SetPath(LPCWSTR file) = 0;
};

struct IPersistFile : IUnknown {
  virtual HRESULT GetClassID(CLSID* class_id) = 0;
  // S_OK when something changed since the last save, else S_FALSE.
  virtual HRESULT IsDirty() = 0;
  // Writes the link file (created or replaced); a failure is the file call's error as an HRESULT. With
  // `remember` the file becomes the link's own, and a null name saves to it again.
  virtual HRESULT Save(LPCOLESTR file_name, BOOL remember) = 0;
  virtual HRESULT SaveCompleted(LPCOLESTR file_name) = 0;
};
