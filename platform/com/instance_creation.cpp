// Class ids and object creation: CLSIDFromProgID, CLSIDFromString, CoCreateInstance and OleRun.

#include <string>

#include "base/modules.h"
#include "base/uuid.h"
#include "com/class_registry.h"
#include "com/class_seams.h"
#include "com/objbase.h"
#include "com/system_classes.h"
#include "com/thread_apartment.h"

namespace winplat::com {
namespace {

// The class object from a server module file: loaded for the calling thread, asked through its
// DllGetClassObject.
HRESULT module_class_object(const std::u16string& server, REFCLSID clsid, IClassFactory** factory) {
  // Loaded on every lookup. On success the module is kept, because the factory's code lives in it.
  const HMODULE module = LoadLibraryW(server.c_str());
  if (!module) return HRESULT_FROM_WIN32(GetLastError());
  const auto get_class_object = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject"));
  const HRESULT hr = get_class_object
                         ? get_class_object(clsid, IID_IClassFactory, reinterpret_cast<void**>(factory))
                         : CO_E_ERRORINDLL;
  // On failure the slot is nulled and the module freed, so the caller never holds a pointer into
  // an unloaded module.
  if (FAILED(hr)) {
    *factory = nullptr;
    FreeLibrary(module);
    return hr;
  }
  keep_server_module(module);
  return hr;
}

HRESULT class_object(REFCLSID clsid, IClassFactory** factory) {
  *factory = nullptr;
  // The seam is consulted before any registry lookup, so a forced failure applies even to a class
  // that is not registered.
  if (const auto failure = forced_creation_failure(clsid)) return *failure;
  // System classes must be registered before the lookup, or the platform's own classes would give
  // REGDB_E_CLASSNOTREG.
  register_system_classes_once();
  const auto server = inproc_server(clsid);
  if (!server) return REGDB_E_CLASSNOTREG;
  // Paths naming the platform's own modules are answered in-process and never loaded as files.
  if (is_platform_server(*server)) return platform_class_object(*server, clsid, factory);
  return module_class_object(*server, clsid, factory);
}

}  // namespace
}  // namespace winplat::com

WINBASEAPI HRESULT WINAPI CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid) {
  if (!lpsz || !pclsid) return E_INVALIDARG;
  const std::u16string_view text(lpsz);
  // 36 characters of the 8-4-4-4-12 hex groups with hyphens, plus two braces.
  constexpr std::size_t kBraced = 38;
  if (text.size() != kBraced || text.front() != u'{' || text.back() != u'}') return CO_E_CLASSSTRING;
  // The braces are stripped into a mutable copy, since UuidFromStringW takes a non-const RPC_WSTR.
  std::u16string inner(text.substr(1, kBraced - 2));
  if (UuidFromStringW(reinterpret_cast<RPC_WSTR>(inner.data()), pclsid) != RPC_S_OK) return CO_E_CLASSSTRING;
  return S_OK;
}

WINBASEAPI HRESULT WINAPI CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid) {
  if (!lpszProgID || !lpclsid) return E_INVALIDARG;
  winplat::com::register_system_classes_once();
  const auto clsid = winplat::com::registered_class_id(lpszProgID);
  if (!clsid) return CO_E_CLASSSTRING;
  *lpclsid = *clsid;
  return S_OK;
}

WINBASEAPI HRESULT WINAPI CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                                           LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // ppv is already null here, so every failure below leaves the caller's pointer null.
  if (!winplat::com::thread_initialized()) return CO_E_NOTINITIALIZED;
  // Only the in-process bit matters. For example, CLSCTX_LOCAL_SERVER alone (0x4) fails here,
  // while CLSCTX_ALL (0x17) passes.
  if (!(dwClsContext & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  IClassFactory* factory = nullptr;
  if (const HRESULT hr = winplat::com::class_object(rclsid, &factory); FAILED(hr)) return hr;
  const HRESULT hr = factory->CreateInstance(pUnkOuter, riid, ppv);
  // The factory is released after creating; the new object keeps its own reference.
  factory->Release();
  return hr;
}

// Only checks for null, since objects here run once created.
WINBASEAPI HRESULT WINAPI OleRun(LPUNKNOWN pUnknown) { return pUnknown ? S_OK : E_INVALIDARG; }
