#include "testing/machine_root_fixture.h"

#include <cstdlib>
#include <string>

#include "base/winplat.h"

namespace fs = std::filesystem;

namespace winplat::testing {
namespace {

const std::string kRootVariable(kMachineRootVariable);

}  // namespace

FreshMachineRoot::FreshMachineRoot() {
  if (const char* old = std::getenv(kRootVariable.c_str())) previous_ = old;
  std::string pattern = (fs::temp_directory_path() / "winplat-root-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a machine root");
  path_ = pattern;
  setenv(kRootVariable.c_str(), path_.c_str(), 1);
}

FreshMachineRoot::~FreshMachineRoot() {
  if (previous_) setenv(kRootVariable.c_str(), previous_->c_str(), 1);
  else unsetenv(kRootVariable.c_str());
  std::error_code ec;
  fs::remove_all(path_, ec);
}

fs::path output_dir() { return WINPLAT_OUTPUT_DIR; }
fs::path test_bin_dir() { return WINPLAT_TEST_BIN_DIR; }

}  // namespace winplat::testing
