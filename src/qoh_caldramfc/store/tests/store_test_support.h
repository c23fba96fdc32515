#pragma once
// A printer with an accounting store in a fresh machine root (its printer data "F3218" names the store, as
// the settings model sets every printer up), a second printer without one, and the store's values read and
// written byte for byte beside the operations under test. Header-only: the store's and the exports' tests
// share it.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/winplat.h"
#include "registry/registry.h"
#include "spooler/winspool.h"
#include "testing/machine_root_fixture.h"
#include "testing/test_printers.h"

namespace store_test {

namespace fs = std::filesystem;

inline constexpr char16_t kStoreName[] = u"5e0c2a77-41b9-4f3d-8a6e-c19d07b2f4a1";
inline constexpr char16_t kStorePath[] = u"Printers\\Information\\Nimbel\\5e0c2a77-41b9-4f3d-8a6e-c19d07b2f4a1";
inline constexpr char16_t kStoreRoot[] = u"Printers\\Information\\Nimbel";

struct StoredValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;
};

inline std::vector<BYTE> BytesOf(std::u16string_view units) {
  std::vector<BYTE> bytes(units.size() * sizeof(char16_t));
  std::memcpy(bytes.data(), units.data(), bytes.size());
  return bytes;
}

// What a text writer stores: the text, its terminator and one more zero unit.
inline std::vector<BYTE> StoredTextBytes(std::u16string_view text) {
  return BytesOf(std::u16string(text) + std::u16string(2, u'\0'));
}

// The text of stored bytes up to its first terminator.
inline std::u16string TextOfBytes(const std::vector<BYTE>& bytes) {
  std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * sizeof(char16_t));
  return text.substr(0, text.find(u'\0'));
}

inline std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class StorePrinterTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    printer_ = AddPrinter(u"Nimbel Store Plotter 1");
    ASSERT_NE(printer_, nullptr);
    std::u16string name = kStoreName;
    ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(u"F3218"), REG_SZ, reinterpret_cast<LPBYTE>(name.data()),
                              static_cast<DWORD>((name.size() + 1) * sizeof(char16_t))),
              static_cast<DWORD>(ERROR_SUCCESS));
    bare_ = AddPrinter(u"Nimbel Store Plotter 2");
    ASSERT_NE(bare_, nullptr);
  }
  void TearDown() override {
    if (printer_) ClosePrinter(printer_);
    if (bare_) ClosePrinter(bare_);
  }

  static bool KeyExists(const char16_t* path = kStorePath) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }

  // A value of the store's key as it lies in the registry; nothing when it (or the key) is absent.
  static std::optional<StoredValue> Stored(const char16_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kStorePath, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    StoredValue value;
    DWORD size = 0;
    LONG result = RegQueryValueExW(key, name, nullptr, &value.type, nullptr, &size);
    if (result == ERROR_SUCCESS) {
      value.bytes.resize(size);
      result = RegQueryValueExW(key, name, nullptr, &value.type, value.bytes.data(), &size);
    }
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return std::nullopt;
    return value;
  }

  // The text of a stored value; "(absent)" when there is none.
  static std::u16string StoredText(const char16_t* name) {
    const std::optional<StoredValue> value = Stored(name);
    return value ? TextOfBytes(value->bytes) : u"(absent)";
  }

  static void SetStored(const char16_t* name, DWORD type, const std::vector<BYTE>& bytes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kStorePath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  static void SetStoredText(const char16_t* name, std::u16string_view text) {
    SetStored(name, REG_BINARY, StoredTextBytes(text));
  }

  HANDLE printer_ = nullptr;
  HANDLE bare_ = nullptr;

 private:
  // The driver's files only have to exist: nothing here loads them.
  HANDLE AddPrinter(const char16_t* name) {
    const fs::path staging = root() / "c" / "staging";
    if (!fs::exists(staging)) {
      fs::create_directories(staging);
      for (const char* file : {"jivfyk.dll", "jivfyk.def", "jivfykcfg.dll"}) std::ofstream(staging / file) << file;
      const winplat::testing::TestDriver driver{u"Nimbel Store Plotter", u"C:\\staging\\jivfyk.dll",
                                                u"C:\\staging\\jivfyk.def", u"C:\\staging\\jivfykcfg.dll"};
      EXPECT_TRUE(winplat::testing::add_test_driver(driver)) << GetLastError();
    }
    HANDLE printer = winplat::testing::add_test_printer(name, u"Nimbel Store Plotter");
    EXPECT_NE(printer, nullptr) << GetLastError();
    return printer;
  }
};

}  // namespace store_test
