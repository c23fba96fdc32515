#pragma once
// The COM frame's own helpers: the test hook on a thread's COM state, the table of the classes the platform
// serves itself, the seams on class registration, and what the platform's objects use to report failures.
// Product code never calls these; it sees them through CoCreateInstance, GetErrorInfo and _com_error.

#include <string>
#include <string_view>

#include "com/objbase.h"

namespace winplat::com {

// ---- Test hook -----------------------------------------------------------------------------------
enum class Apartment { none, single_threaded, multithreaded };
struct ThreadState {
  Apartment apartment = Apartment::none;
  unsigned initializations = 0;  // CoInitialize(Ex) calls not yet matched by CoUninitialize
};
// The calling thread's apartment and count.
WINPLAT_VISIBLE ThreadState thread_state();

// ---- The system's classes ------------------------------------------------------------------------
// A class the platform serves itself. Areas above COM register theirs while the platform library loads
// (the XML document object, the shell's link object). Every machine root gets their registration on the
// frame's first look at its registry, under HKEY_CLASSES_ROOT as any class has it, with InprocServer32 naming
// "<system folder>\<server>" (e.g. C:\windows\system32\msxml3.dll). CoCreateInstance recognises such a path as
// the platform's own module and creates through `create`: no file of that name is ever loaded.
struct SystemClass {
  const char16_t* prog_id;
  CLSID clsid;
  const char16_t* server;       // the module's file name in the system folder
  const char16_t* description;  // the registration's default values
  // A new object asked for `iid` (the creator's reference), as IClassFactory::CreateInstance answers.
  HRESULT (*create)(REFIID iid, void** object);
};
// True, so that a registration can initialise a static.
WINPLAT_VISIBLE bool register_system_class(const SystemClass& entry);

// ---- Seams, for every process of the machine root ------------------------------------------------
// Removes a class's registration (its programmatic id and class id keys). A system class removed this way
// stays unregistered in the root.
WINPLAT_VISIBLE void unregister_class(std::u16string_view prog_id);
// Makes every creation of the class fail with `result`; S_OK lifts the seam.
WINPLAT_VISIBLE void fail_class_creation(REFCLSID clsid, HRESULT result);

// ---- For the platform's objects -------------------------------------------------------------------
// Leaves error information (the interface's id and `description`) for the calling thread; answers `hr`.
WINPLAT_VISIBLE HRESULT fail_with_description(HRESULT hr, REFIID iid, std::u16string_view description);
// A new BSTR holding `text` (null when memory runs out).
WINPLAT_VISIBLE BSTR make_bstr(std::u16string_view text);
inline std::u16string_view text_of(BSTR text) { return {text ? text : u"", SysStringLen(text)}; }

}  // namespace winplat::com
