#pragma once
// A fresh machine root per test, so that tests run in parallel without sharing state.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace winplat::testing {

// Creates an empty machine root in the temporary folder and points WINPLAT_ROOT at it for its lifetime.
class FreshMachineRoot {
 public:
  FreshMachineRoot();
  ~FreshMachineRoot();
  FreshMachineRoot(const FreshMachineRoot&) = delete;
  FreshMachineRoot& operator=(const FreshMachineRoot&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::optional<std::string> previous_;
};

// Base fixture: every test gets its own machine root.
class MachineRootTest : public ::testing::Test {
 protected:
  const std::filesystem::path& root() const { return root_.path(); }

 private:
  FreshMachineRoot root_;
};

// The folder holding the deliverables (the build's driver folder).
std::filesystem::path output_dir();
// The folder holding test programs and test peers.
std::filesystem::path test_bin_dir();

}  // namespace winplat::testing
