// CoInitialize(Ex) and CoUninitialize: each thread's apartment, its count of initialisations and the server
// modules loaded for its objects.

#include <algorithm>
#include <vector>

#include "base/modules.h"
#include "com/com_frame.h"
#include "com/objbase.h"
#include "com/thread_apartment.h"

namespace winplat::com {
namespace {

// Any other bit makes CoInitializeEx answer E_INVALIDARG. The multithreaded model is chosen by
// leaving COINIT_APARTMENTTHREADED out.
constexpr DWORD kKnownFlags =
    COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE | COINIT_SPEED_OVER_MEMORY;

struct ThreadCom {
  ThreadState state;
  std::vector<HMODULE> servers;
};
// A thread that ends without its last CoUninitialize keeps its modules loaded, as on Windows.
thread_local ThreadCom current;

}  // namespace

ThreadState thread_state() { return current.state; }

bool thread_initialized() { return current.state.initializations > 0; }

// Keeps one reference per module for the thread. A module already held has its new reference freed
// at once, so the single FreeLibrary in CoUninitialize balances each one.
void keep_server_module(HMODULE module) {
  if (std::find(current.servers.begin(), current.servers.end(), module) != current.servers.end()) {
    FreeLibrary(module);
    return;
  }
  current.servers.push_back(module);
}

}  // namespace winplat::com

using winplat::com::Apartment;

WINBASEAPI HRESULT WINAPI CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit) {
  if (pvReserved || (dwCoInit & ~winplat::com::kKnownFlags)) return E_INVALIDARG;
  const Apartment wanted =
      (dwCoInit & COINIT_APARTMENTTHREADED) ? Apartment::single_threaded : Apartment::multithreaded;
  auto& state = winplat::com::current.state;
  // A call asking for the other model fails without counting, so it must not be paired with a
  // CoUninitialize. The first counted call gives S_OK and each later one gives S_FALSE.
  if (state.initializations > 0 && state.apartment != wanted) return RPC_E_CHANGED_MODE;
  state.apartment = wanted;
  return state.initializations++ == 0 ? S_OK : S_FALSE;
}

WINBASEAPI HRESULT WINAPI CoInitialize(LPVOID pvReserved) {
  return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED);
}

WINBASEAPI void WINAPI CoUninitialize() {
  auto& thread = winplat::com::current;
  // Calls with no initialisation left are ignored. Only the call that brings the count to zero
  // resets the apartment, clears the error info and frees the server modules, for example the
  // second call after two CoInitialize calls.
  if (thread.state.initializations == 0 || --thread.state.initializations > 0) return;
  thread.state.apartment = Apartment::none;
  SetErrorInfo(0, nullptr);
  for (const HMODULE module : thread.servers) FreeLibrary(module);
  thread.servers.clear();
}
