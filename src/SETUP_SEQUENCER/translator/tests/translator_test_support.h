#pragma once
// What the translator tests share: the test modules by handle and texts printed readably.

#include <gtest/gtest.h>

#include <string>

#include "base/modules.h"
#include "base/winplat.h"
#include "testing/machine_root_fixture.h"

namespace translator_test {

// The translator's number of the English language.
inline constexpr int kEnglish = 4;

// A test module of the test programs' folder, loaded for the test's lifetime.
class LoadedModule {
 public:
  explicit LoadedModule(const char* fileName)
      : module_(LoadLibraryW(
            winplat::to_windows_path(winplat::testing::test_bin_dir() / fileName).c_str())) {}
  ~LoadedModule() {
    if (module_) FreeLibrary(module_);
  }
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  HMODULE get() const { return module_; }

 private:
  HMODULE module_;
};

inline std::string Utf8(const std::u16string& text) { return winplat::to_utf8(text); }

}  // namespace translator_test
