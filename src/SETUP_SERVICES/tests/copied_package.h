#pragma once
// A driver package the build makes, copied into the test's machine root so that a service can read it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/winplat.h"

namespace pellam_test {

// Copies the built package `name` to "C:\packages\<name>" and answers its INF's Windows path.
inline std::u16string CopiedPackageInf(const char* name) {
  const std::u16string folder = u"C:\\packages\\" + winplat::from_utf8(name);
  const auto target = winplat::map_path(folder);
  EXPECT_TRUE(target.has_value());
  if (!target) return folder + u"\\oemsetup.inf";
  std::filesystem::create_directories(target->parent_path());
  std::filesystem::copy(std::filesystem::path(SETUP_PACKAGES) / name, *target,
                        std::filesystem::copy_options::recursive);
  return folder + u"\\oemsetup.inf";
}

}  // namespace pellam_test
