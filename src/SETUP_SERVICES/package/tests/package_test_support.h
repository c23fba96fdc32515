#pragma once
// The driver packages the build makes for these tests, copied into each test's machine root, and small edits
// of their INF files for the cases a package builder does not make.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "package/package_services.h"
#include "registry/user_rights.h"
#include "testing/machine_root_fixture.h"

namespace package_tests {

// The texts of an IString list, in order.
inline std::vector<std::u16string> TextsOf(IStringList* list) {
  std::vector<std::u16string> texts;
  for (std::int32_t i = 0; list && i < list->GetCount(); ++i) texts.emplace_back(list->GetAt(i)->GetText());
  return texts;
}

class PackageTest : public winplat::testing::MachineRootTest {
 protected:
  void TearDown() override { winplat::set_user_is_administrator(true); }

  // Copies the built package `name` to "C:\packages\<folder>" and answers its INF's Windows path.
  std::u16string CopyPackage(const char* name, const std::u16string& folder = u"") {
    const std::u16string windowsFolder = u"C:\\packages\\" + (folder.empty() ? winplat::from_utf8(name) : folder);
    const auto target = winplat::map_path(windowsFolder);
    EXPECT_TRUE(target.has_value());
    std::filesystem::create_directories(target->parent_path());
    std::filesystem::copy(std::filesystem::path(PACKAGE_FIXTURES) / name, *target,
                          std::filesystem::copy_options::recursive);
    return windowsFolder + u"\\oemsetup.inf";
  }

  static std::filesystem::path HostPath(const std::u16string& windowsPath) {
    const auto host = winplat::map_path(windowsPath);
    EXPECT_TRUE(host.has_value());
    return host.value_or(std::filesystem::path());
  }

  static std::string ReadInf(const std::u16string& inf) {
    std::ifstream in(HostPath(inf), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Replaces every `from` in the INF text with `to`; the text must hold it.
  static void EditInf(const std::u16string& inf, const std::string& from, const std::string& to) {
    std::string text = ReadInf(inf);
    ASSERT_NE(text.find(from), std::string::npos) << from;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
    std::ofstream(HostPath(inf), std::ios::binary | std::ios::trunc) << text;
  }

  static bool Exists(const std::u16string& windowsPath) { return std::filesystem::exists(HostPath(windowsPath)); }

  CPackageServices services_;
};

}  // namespace package_tests
