#pragma once
// Modules: run-time binding of deliverables by file name (LoadLibraryW / GetProcAddress / FreeLibrary).
// A module handle (HMODULE) is the address at which the module is mapped, as on Windows; it is not a kernel
// handle. The process's program is a module too. Libraries load with RTLD_LOCAL and are linked -Bsymbolic,
// so same-named exports of different modules never bind to each other.

#include "base/winerror.h"
#include "base/wintypes.h"

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

#define DONT_RESOLVE_DLL_REFERENCES 0x00000001u
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002u
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008u
#define LOAD_IGNORE_CODE_AUTHZ_LEVEL 0x00000010u
#define LOAD_LIBRARY_AS_IMAGE_RESOURCE 0x00000020u
#define LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE 0x00000040u
#define LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR 0x00000100u
#define LOAD_LIBRARY_SEARCH_APPLICATION_DIR 0x00000200u
#define LOAD_LIBRARY_SEARCH_USER_DIRS 0x00000400u
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800u
#define LOAD_LIBRARY_SEARCH_DEFAULT_DIRS 0x00001000u

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001u
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002u
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004u

// The entry point a module may export; called with DLL_PROCESS_ATTACH after loading (FALSE fails the load)
// and DLL_PROCESS_DETACH before unloading.
using PDLL_MAIN = BOOL(WINAPI*)(HINSTANCE instance, DWORD reason, LPVOID reserved);

namespace winplat {
// One entry of a module's ordinal table (see WINPLAT_EXPORT_ORDINALS).
struct OrdinalExport {
  WORD ordinal;
  const char* name;
};
}  // namespace winplat

// Declares which exports GetProcAddress finds by ordinal, in place of a .def file's ordinals:
//   WINPLAT_EXPORT_ORDINALS({14, "EntryA"}, {15, "EntryW"});
#define WINPLAT_EXPORT_ORDINALS(...) \
  DLLEXPORT const winplat::OrdinalExport winplat_export_ordinals[] = {__VA_ARGS__, {0, nullptr}}

WINBASEAPI HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName);
WINBASEAPI HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName);
WINBASEAPI HMODULE WINAPI LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
WINBASEAPI BOOL WINAPI FreeLibrary(HMODULE hLibModule);
WINBASEAPI FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
WINBASEAPI HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName);
WINBASEAPI HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName);
WINBASEAPI BOOL WINAPI GetModuleHandleExW(DWORD dwFlags, LPCWSTR lpModuleName, HMODULE* phModule);
WINBASEAPI DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);
WINBASEAPI DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
WINBASEAPI BOOL WINAPI DisableThreadLibraryCalls(HMODULE hLibModule);
