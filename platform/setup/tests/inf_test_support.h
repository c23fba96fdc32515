#pragma once
// Small INF files written by the tests into the machine root, and the reads the tests make of them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/winplat.h"
#include "setup/setupapi.h"

namespace setup_tests {

// Writes `bytes` to the Windows path (of drive C) and answers the path.
inline std::u16string write_file(std::u16string_view windows_path, std::string_view bytes) {
  const auto host = winplat::map_path(windows_path);
  EXPECT_TRUE(host.has_value());
  std::filesystem::create_directories(host->parent_path());
  std::ofstream(*host, std::ios::binary) << bytes;
  return std::u16string(windows_path);
}

inline std::string read_file(std::u16string_view windows_path) {
  const auto host = winplat::map_path(windows_path);
  std::ifstream in(*host, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool exists(std::u16string_view windows_path) {
  const auto host = winplat::map_path(windows_path);
  return host && std::filesystem::exists(*host);
}

// The line text, read the way callers do: the size first, then into a buffer of that size.
inline std::u16string line_text(const INFCONTEXT& context) {
  DWORD size = 0;
  EXPECT_TRUE(SetupGetLineTextW(&context, nullptr, nullptr, nullptr, nullptr, 0, &size));
  std::u16string text(size, u'#');
  EXPECT_TRUE(SetupGetLineTextW(&context, nullptr, nullptr, nullptr, text.data(), size, nullptr));
  EXPECT_EQ(text.back(), u'\0');
  text.resize(size ? size - 1 : 0);
  return text;
}

inline std::u16string field(const INFCONTEXT& context, DWORD index) {
  DWORD size = 0;
  if (!SetupGetStringFieldW(&context, index, nullptr, 0, &size)) return u"<no field>";
  std::u16string text(size, u'#');
  EXPECT_TRUE(SetupGetStringFieldW(&context, index, text.data(), size, nullptr));
  text.resize(size ? size - 1 : 0);
  return text;
}

// A [Version] head that makes a Windows 4 style file.
inline constexpr std::string_view kVersionHead = "[Version]\r\nSignature=\"$Windows NT$\"\r\n";

}  // namespace setup_tests
