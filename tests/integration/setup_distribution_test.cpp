// The setup distribution the build assembles: the setup's modules under their Windows file names beside the
// platform layer and the platform's programs the setup starts, and two single-platform driver packages of the
// same driver files whose INF files differ in the environment's names only.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace setup_session {
namespace {

namespace fs = std::filesystem;

std::string Content(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(fs::file_size(file), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// Every file below a folder, by its path relative to it.
std::set<fs::path> FilesBelow(const fs::path& folder) {
  std::set<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder));
  }
  return files;
}

// The text with the x64 environment's names written as the x86 environment's.
std::string AsX86(std::string text) {
  for (const std::string name : {"amd64", "x64"}) {
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 3)) {
      text.replace(at, name.size(), "x86");
    }
  }
  return text;
}

TEST(SetupDistributionTest, HoldsTheSetupModules) {
  const fs::path folder = SETUP_DISTRIBUTION_DIR;
  for (const char* module : {"Dorvan.exe", "Velnor.dll", "Pellam.dll", "Logger.dll", "Tervo.dll", "Pellamkl64.exe",
                             "Pellamkl86.exe", "jivbccom.dll", "libwinplat.so", "winplat-rundll32", "winplat-print",
                             "winplat-idle"}) {
    EXPECT_TRUE(fs::is_regular_file(folder / module)) << module;
  }
}

TEST(SetupDistributionTest, ItsTwoPackagesHoldTheSameFilesForTheirEnvironments) {
  const fs::path x86 = fs::path(SETUP_DISTRIBUTION_DIR) / "x86";
  const fs::path x64 = fs::path(SETUP_DISTRIBUTION_DIR) / "x64";
  const std::set<fs::path> files = FilesBelow(x86);
  ASSERT_EQ(files, FilesBelow(x64));
  for (const char* file : {"oemsetup.inf", "jivfyk.dll", "jivfykpui.dll", "jivfykmui.dll", "jivfykid.dll"}) {
    EXPECT_TRUE(files.contains(file)) << file;
  }
  for (const fs::path& file : files) {
    if (file == "oemsetup.inf") continue;
    EXPECT_TRUE(Content(x86 / file) == Content(x64 / file)) << file;
  }
  const std::string x86Inf = Content(x86 / "oemsetup.inf");
  EXPECT_NE(x86Inf, Content(x64 / "oemsetup.inf"));
  EXPECT_EQ(x86Inf, AsX86(Content(x64 / "oemsetup.inf"))) << "the INF files differ in the environment's names only";
}

}  // namespace
}  // namespace setup_session
