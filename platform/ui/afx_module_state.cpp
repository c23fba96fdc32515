// Per-module framework state: each module that links the framework has its own instance, resource handle
// and application object; a thread enters a module's state for a scope with AFX_MANAGE_STATE.

#include <map>
#include <memory>
#include <mutex>

#include "base/modules.h"
#include "ui/afxwin.h"

namespace {

std::mutex states_lock;
std::map<HMODULE, std::unique_ptr<AFX_MODULE_STATE>> states;

thread_local AFX_MODULE_STATE* entered_state = nullptr;

AFX_MODULE_STATE* state_of(HMODULE module) {
  std::lock_guard<std::mutex> guard(states_lock);
  auto& state = states[module];
  if (!state) {
    state = std::make_unique<AFX_MODULE_STATE>();
    state->m_hCurrentInstanceHandle = module;
  }
  return state.get();
}

}  // namespace

namespace winplat::ui {

AFX_MODULE_STATE* module_state_at(const void* address) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCWSTR>(address), &module)) {
    module = GetModuleHandleW(nullptr);
  }
  return state_of(module);
}

}  // namespace winplat::ui

AFX_MODULE_STATE* AfxGetModuleState() { return entered_state ? entered_state : state_of(GetModuleHandleW(nullptr)); }

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state) : previous_(entered_state) {
  if (state) entered_state = state;
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() { entered_state = previous_; }
