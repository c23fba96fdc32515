#pragma once
// Shared pieces of the settings-store tests: a fresh machine root with one printer installed in the
// spooler (its printer-interface DLL is a plain file, so the spooler skips the driver calls), and direct
// looks at the registry database behind the store.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "registry/registry.h"
#include "registry/user_rights.h"
#include "settings/registry_operations.h"
#include "spooler/spooler.h"
#include "spooler/winspool.h"
#include "testing/machine_root_fixture.h"
#include "testing/test_printers.h"

namespace registry_store_test {

namespace fs = std::filesystem;
using Bytes = std::vector<BYTE>;

inline constexpr char16_t kDriverName[] = u"Nimbel Store Plotter";
inline constexpr char16_t kPrinterName[] = u"Nimbel Store Plotter 1";

struct StoredValue {
  DWORD type = 0;
  Bytes bytes;
};

inline Bytes BytesOf(const void* data, std::size_t size) {
  const auto* begin = static_cast<const BYTE*>(data);
  return Bytes(begin, begin + size);
}

inline Bytes TextBytes(std::u16string_view text, bool terminated) {
  Bytes bytes = BytesOf(text.data(), text.size() * sizeof(char16_t));
  if (terminated) bytes.insert(bytes.end(), 2, 0);
  return bytes;
}

inline Bytes Word(std::int32_t value) { return BytesOf(&value, sizeof value); }

// A value straight from the registry database; nothing when absent.
inline std::optional<StoredValue> RawValue(HKEY root, const std::u16string& path, const std::u16string& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  StoredValue value;
  DWORD size = 0;
  LONG result = RegQueryValueExW(key, name.c_str(), nullptr, &value.type, nullptr, &size);
  if (result == ERROR_SUCCESS) {
    value.bytes.resize(size);
    result = RegQueryValueExW(key, name.c_str(), nullptr, &value.type, value.bytes.data(), &size);
  }
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return std::nullopt;
  return value;
}

inline void PutRawValue(HKEY root, const std::u16string& path, const std::u16string& name, DWORD type,
                        const Bytes& bytes) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, type, bytes.data(), static_cast<DWORD>(bytes.size())), ERROR_SUCCESS);
  RegCloseKey(key);
}

class RegistryStoreTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    InstallDriver();
    printer_ = winplat::testing::add_test_printer(kPrinterName, kDriverName, u"plotter1:9100");
    ASSERT_NE(printer_, nullptr) << GetLastError();
  }
  void TearDown() override {
    if (printer_) ClosePrinter(printer_);
  }

  // A file under C:\staging, as an installer leaves it; answers its Windows path.
  std::u16string Stage(const std::string& name, const std::string& content) {
    const fs::path folder = root() / "c" / "staging";
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << content;
    return u"C:\\staging\\" + winplat::from_utf8(name);
  }

  // The bytes of the driver's definition file.
  virtual std::string DefinitionBytes() const { return "definition"; }

  void InstallDriver() {
    const winplat::testing::TestDriver driver{kDriverName, Stage("storegfx.dll", "graphics"),
                                              Stage("store.def", DefinitionBytes()), Stage("storeui.dll", "not a module")};
    ASSERT_TRUE(winplat::testing::add_test_driver(driver)) << GetLastError();
  }

  static std::u16string DataKeyPath() {
    return u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\" + std::u16string(kPrinterName) +
           u"\\PrinterDriverData";
  }

  static std::optional<StoredValue> PrinterData(const std::u16string& name) {
    return RawValue(HKEY_LOCAL_MACHINE, DataKeyPath(), name);
  }
  static void PutPrinterData(const std::u16string& name, DWORD type, const Bytes& bytes) {
    PutRawValue(HKEY_LOCAL_MACHINE, DataKeyPath(), name, type, bytes);
  }

  // The GUID text a key-name value of printer data holds.
  static std::u16string KeyNameOf(const WCHAR* valueName) {
    const auto value = PrinterData(valueName);
    if (!value) return {};
    return std::u16string(reinterpret_cast<const char16_t*>(value->bytes.data()));
  }
  static std::u16string PerUserKey(const WCHAR* valueName) {
    return u"Printers\\Information\\Nimbel\\" + KeyNameOf(valueName);
  }
  static std::optional<StoredValue> PerUserValue(const WCHAR* keyValueName, const std::u16string& name) {
    return RawValue(HKEY_CURRENT_USER, PerUserKey(keyValueName), name);
  }
  static void PutPerUserValue(const WCHAR* keyValueName, const std::u16string& name, DWORD type, const Bytes& bytes) {
    PutRawValue(HKEY_CURRENT_USER, PerUserKey(keyValueName), name, type, bytes);
  }

  // Printer data through the spooler fails from here on; the PrinterDriverData key still serves.
  static void DenySpooler() {
    winplat::spooler::testing::deny_printer_data_writes(kPrinterName, true);
    winplat::spooler::testing::deny_printer_data_reads(kPrinterName, true);
  }

  // The printer's identity values, as the printer-initialise event creates them.
  void DefineIdentity() {
    CRegistryOperations store(printer_);
    ASSERT_EQ(store.DefinePrinterInReg(), 1);
  }

  HANDLE printer_ = nullptr;
};

}  // namespace registry_store_test
