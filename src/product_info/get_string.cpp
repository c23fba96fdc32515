// jivfykid.dll's export: a product text by number into the caller's buffer, which holds 300 characters.

#include "base/modules.h"
#include "product_texts.h"

namespace {

HMODULE this_module() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&this_module), &module);
  return module;
}

}  // namespace

// Answers 1 with the text and its terminating zero written, or 0 with the buffer untouched when the number has
// no text.
DLLEXPORT int WINAPI GetString(int number, WCHAR* buffer) {
  if (!buffer) return 0;
  const auto text = product_info::product_text(this_module(), number);
  if (!text) return 0;
  *std::copy(text->begin(), text->end(), buffer) = u'\0';
  return 1;
}
