#include "module/module_handle.h"

#include "base/modules.h"

namespace jiv_gdi {

HINSTANCE ThisModule() {
  // Asked by address, so that the answer is the module the code is linked into (the driver, or a test
  // program that carries its code and resources).
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

}  // namespace jiv_gdi
