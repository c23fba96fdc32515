#pragma once
// Helpers of the module, resource and version tests: the fixture modules, DllMain's event log and
// running a program to read what it prints.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>

#include "base/modules.h"
#include "base/winplat.h"
#include "fixtures/fixture_ids.h"
#include "testing/machine_root_fixture.h"

namespace module_test {

namespace fs = std::filesystem;

inline fs::path fixture_file(const char* name) { return winplat::testing::test_bin_dir() / name; }
inline std::u16string fixture_windows_path(const char* name) { return winplat::to_windows_path(fixture_file(name)); }

using FixtureValueProc = int (*)();
using FixtureOwnModuleProc = HMODULE (*)();

// An export as the function type it has.
template <class Proc>
Proc export_of(HMODULE module, const char* name) {
  return reinterpret_cast<Proc>(GetProcAddress(module, name));
}

inline int fixture_value(HMODULE module) {
  auto proc = export_of<FixtureValueProc>(module, "FixtureValue");
  return proc ? proc() : -1;
}

// Frees what a test loaded, also when the test fails half-way.
class Loaded {
 public:
  explicit Loaded(HMODULE module) : module_(module) {}
  ~Loaded() {
    if (module_) FreeLibrary(module_);
  }
  Loaded(const Loaded&) = delete;
  Loaded& operator=(const Loaded&) = delete;
  HMODULE get() const { return module_; }
  HMODULE release() { return std::exchange(module_, nullptr); }

 private:
  HMODULE module_;
};

// A fresh machine root and a DllMain event log in it ("attach fixturea", "detach fixtureb", ...).
class ModuleTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override { setenv("MODULE_FIXTURE_LOG", log_file().c_str(), 1); }
  void TearDown() override { unsetenv("MODULE_FIXTURE_LOG"); }

  fs::path log_file() const { return root() / "dllmain.log"; }
  std::vector<std::string> events() const {
    std::vector<std::string> lines;
    std::ifstream in(log_file());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// A test with the first fixture module loaded for its whole run.
class FixtureModuleTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    module_ = LoadLibraryW(u"fixturea.dll");
    ASSERT_TRUE(module_);
  }
  void TearDown() override {
    FreeLibrary(module_);
    ModuleTest::TearDown();
  }

  HMODULE module_ = nullptr;
};

struct ProcessResult {
  int exit_code = -1;
  std::string output;  // stdout and stderr
};

// Runs a command line to its end (the programs run here finish on their own).
inline ProcessResult run(const std::string& command) {
  ProcessResult result;
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
  const int status = pclose(pipe);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace module_test
