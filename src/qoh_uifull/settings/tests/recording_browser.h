#pragma once
// A "browser" registered for http links in the machine root that records the arguments it was started with,
// for tests of what a link hands to the browser.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "registry/registry.h"

namespace recording_browser {

// Registers the browser ("C:\web\web.exe", with `options` before the link on its command line); the file
// where it writes its arguments, one per line.
inline std::filesystem::path Register(const std::filesystem::path& root, std::u16string_view options) {
  namespace fs = std::filesystem;
  const fs::path folder = root / "c" / "web";
  fs::create_directories(folder);
  const fs::path record = folder / "arguments.txt";
  {
    // Written whole by a rename, so a reader never sees half a record.
    std::ofstream script(folder / "web.exe");
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (folder / "partial").string()
           << "'\nmv '" << (folder / "partial").string() << "' '" << record.string() << "'\n";
  }
  fs::permissions(folder / "web.exe", fs::perms::owner_all);
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"HTTP\\shell\\open\\command", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  const std::u16string command = u"\"C:\\web\\web.exe\" " + std::u16string(options) + u"\"%1\"";
  EXPECT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                           static_cast<DWORD>((command.size() + 1) * sizeof(char16_t))),
            ERROR_SUCCESS);
  RegCloseKey(key);
  return record;
}

// The arguments the browser recorded once it has run (empty when it has not within 20 s); the record is
// removed, so the next link starts afresh.
inline std::string TakeRecord(const std::filesystem::path& record) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::stringstream arguments;
  arguments << std::ifstream(record).rdbuf();
  std::filesystem::remove(record);
  return arguments.str();
}

}  // namespace recording_browser
