#pragma once
// A library a test loads to call one of its exports, as the library's callers bind it.

#include <gtest/gtest.h>

#include <string>

#include "base/modules.h"
#include "base/winerror.h"

namespace winplat::testing {

// Loads the library (a Windows path of the machine root) and fetches the export; either missing fails the
// test. The caller frees `module` when it is set.
template <class Function>
void load_export(const std::u16string& library, const char* name, HMODULE& module, Function& function) {
  module = LoadLibraryW(library.c_str());
  ASSERT_NE(module, nullptr) << GetLastError();
  function = reinterpret_cast<Function>(GetProcAddress(module, name));
  ASSERT_NE(function, nullptr) << name;
}

}  // namespace winplat::testing
