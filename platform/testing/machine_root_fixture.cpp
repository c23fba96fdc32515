#include "testing/machine_root_fixture.h"

#include <cstdlib>
#include <string>

namespace fs = std::filesystem;

namespace winplat::testing {

FreshMachineRoot::FreshMachineRoot() {
  if (const char* old = std::getenv("WINPLAT_ROOT")) previous_ = old;
  std::string pattern = (fs::temp_directory_path() / "winplat-root-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a machine root");
  path_ = pattern;
  setenv("WINPLAT_ROOT", path_.c_str(), 1);
}

FreshMachineRoot::~FreshMachineRoot() {
  if (previous_) setenv("WINPLAT_ROOT", previous_->c_str(), 1);
  else unsetenv("WINPLAT_ROOT");
  std::error_code ec;
  fs::remove_all(path_, ec);
}

fs::path output_dir() { return WINPLAT_OUTPUT_DIR; }
fs::path test_bin_dir() { return WINPLAT_TEST_BIN_DIR; }

}  // namespace winplat::testing
