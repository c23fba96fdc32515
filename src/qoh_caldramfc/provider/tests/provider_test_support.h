#pragma once
// The provider tests: the frame tests' printer (its driver folder holds jivfykmui.dll and the language DLLs)
// with an accounting store, and in its driver folder, as the test chooses, the scripted stand-in of the URL
// provider, a module without its functions, or nothing.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "fixtures/scripted_provider.h"
#include "frame_test_support.h"
#include "registry/registry.h"

namespace provider_test {

inline constexpr char16_t kStoreName[] = u"0b6f3c1e-8d2a-4c57-9e14-7a35d2c8b901";
inline constexpr char16_t kStorePath[] = u"Printers\\Information\\Nimbel\\0b6f3c1e-8d2a-4c57-9e14-7a35d2c8b901";

enum class Provider { kScripted, kWithoutFunctions, kNone };

// The box that tells the user the provider failed.
inline constexpr char16_t kServiceFailedCaption[] = u"Accounting service not available";
inline constexpr char16_t kServiceFailedMessage[] =
    u"The accounting information could not be obtained from the printer's accounting service.";

// Puts the provider into the driver folder (ending in a backslash), or leaves it without one.
inline void InstallProvider(const std::u16string& driverFolder, Provider provider) {
  if (provider == Provider::kNone) return;
  const std::filesystem::path module = winplat::testing::test_bin_dir() / "url_provider" /
                                       (provider == Provider::kScripted ? "scripted" : "bare") / "jivfyksoap.dll";
  const std::optional<std::filesystem::path> target = winplat::map_path(driverFolder + u"jivfyksoap.dll");
  ASSERT_TRUE(target);
  std::filesystem::copy_file(module, *target, std::filesystem::copy_options::overwrite_existing);
}

// A scripted answer of the stand-in: a number, or a text.
inline void ScriptProvider(const char16_t* name, std::int32_t value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, scripted_provider::kScriptKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  const auto dword = static_cast<DWORD>(value);
  EXPECT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dword), sizeof dword),
            ERROR_SUCCESS);
  RegCloseKey(key);
}
inline void ScriptProviderText(const char16_t* name, std::u16string_view text) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, scripted_provider::kScriptKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  const std::u16string value(text);
  EXPECT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

class ProviderTest : public frame_test::FramePrinterTest {
 protected:
  void SetUp() override {
    FramePrinterTest::SetUp();
    std::u16string name = kStoreName;
    ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(u"F3218"), REG_SZ, reinterpret_cast<LPBYTE>(name.data()),
                              static_cast<DWORD>((name.size() + 1) * sizeof(char16_t))),
              static_cast<DWORD>(ERROR_SUCCESS));
  }

  void Install(Provider provider) const { InstallProvider(driverFolder_, provider); }
  static void Script(const char16_t* name, std::int32_t value) { ScriptProvider(name, value); }
  // A value the provider recorded, as its bytes; nothing when it did not.
  static std::optional<std::u16string> RecordedBytes(const char16_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, scripted_provider::kScriptKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    std::u16string units(150, u'\0');
    DWORD size = static_cast<DWORD>(units.size() * sizeof(char16_t));
    const LONG read = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(units.data()), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS) return std::nullopt;
    units.resize((size + 1) / sizeof(char16_t));
    return units;
  }
  static std::optional<std::int32_t> Recorded(const char16_t* name) {
    const std::optional<std::u16string> bytes = RecordedBytes(name);
    if (!bytes) return std::nullopt;
    std::int32_t value = 0;
    std::memcpy(&value, bytes->data(), sizeof value);
    return value;
  }
  static std::u16string RecordedHost() {
    const std::optional<std::u16string> text = RecordedBytes(scripted_provider::kHostGiven);
    return text ? std::u16string(text->c_str()) : std::u16string();
  }

  // The definition stamp "F3214" as it lies in the store: 4 bytes of REG_BINARY.
  static std::optional<std::int32_t> StoredStamp() {
    BYTE bytes[8] = {};
    DWORD size = sizeof bytes;
    DWORD type = 0;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kStorePath, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    const LONG read = RegQueryValueExW(key, u"F3214", nullptr, &type, bytes, &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS) return std::nullopt;
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(size, 4u);
    std::int32_t stamp = 0;
    std::memcpy(&stamp, bytes, sizeof stamp);
    return stamp;
  }
  static void StoreStamp(std::int32_t stamp) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kStorePath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, u"F3214", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&stamp), sizeof stamp),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
};

}  // namespace provider_test
