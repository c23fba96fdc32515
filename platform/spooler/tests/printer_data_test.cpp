// Printer data: the printer's PrinterDriverData key, seen alike through the spooler and the registry.

#include "registry/registry.h"
#include "registry/user_rights.h"
#include "spooler/spooler.h"
#include "spooler/tests/spooler_test_support.h"

namespace spooler_test {
namespace {

class PrinterDataTest : public SpoolerTest {
 protected:
  void SetUp() override {
    install_driver();
    printer_ = add_printer();
    ASSERT_NE(printer_, nullptr);
  }
  void TearDown() override { ClosePrinter(printer_); }

  static std::u16string data_key() {
    return u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\" + std::u16string(kPrinter) + u"\\PrinterDriverData";
  }

  // A value read straight from the registry: its type and bytes.
  static std::pair<DWORD, Buffer> registry_value(const std::u16string& key_path, const std::u16string& name) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_path.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0;
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    Buffer data(size);
    EXPECT_EQ(RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &size), ERROR_SUCCESS);
    RegCloseKey(key);
    return {type, data};
  }

  HANDLE printer_ = nullptr;
};

struct TypedValue {
  const char* name;
  DWORD type;
  Buffer bytes;
};

Buffer wide_bytes(std::u16string_view text) {
  const auto* begin = reinterpret_cast<const BYTE*>(text.data());
  return Buffer(begin, begin + text.size() * sizeof(char16_t));
}

TEST_F(PrinterDataTest, ValuesRoundTripThroughTheSpoolerAndTheRegistryAlike) {
  const TypedValue values[] = {
      {"Text", REG_SZ, wide_bytes(std::u16string_view(u"plotter\0", 8))},
      {"Number", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
      {"Bytes", REG_BINARY, {1, 2, 3, 0, 255}},
      {"List", REG_MULTI_SZ, wide_bytes(std::u16string_view(u"a\0bc\0\0", 6))},
  };
  for (const auto& value : values) {
    std::u16string name = winplat::from_utf8(value.name);
    Buffer bytes = value.bytes;
    ASSERT_EQ(SetPrinterDataW(printer_, name.data(), value.type, bytes.data(), static_cast<DWORD>(bytes.size())),
              static_cast<DWORD>(ERROR_SUCCESS))
        << value.name;
  }
  for (const auto& value : values) {
    std::u16string name = winplat::from_utf8(value.name);
    DWORD type = 0;
    DWORD needed = 0;
    Buffer data(64);
    EXPECT_EQ(GetPrinterDataW(printer_, name.data(), &type, data.data(), 64, &needed),
              static_cast<DWORD>(ERROR_SUCCESS));
    data.resize(needed);
    EXPECT_EQ(type, value.type) << value.name;
    EXPECT_EQ(data, value.bytes) << value.name;
    const auto [registry_type, registry_bytes] = registry_value(data_key(), name);
    EXPECT_EQ(registry_type, value.type) << value.name;
    EXPECT_EQ(registry_bytes, value.bytes) << value.name;
  }
}

TEST_F(PrinterDataTest, RegistryWritesAreSeenAsPrinterData) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, data_key().c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  const DWORD number = 3;
  ASSERT_EQ(RegSetValueExW(key, u"Test", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4), ERROR_SUCCESS);
  RegCloseKey(key);
  std::u16string name = u"TEST";
  DWORD read = 0;
  DWORD needed = 0;
  EXPECT_EQ(GetPrinterDataW(printer_, name.data(), nullptr, reinterpret_cast<LPBYTE>(&read), 4, &needed),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(read, 3u);
}

TEST_F(PrinterDataTest, ShortBuffersAnswerMoreDataWithTheSizeAndMissingValuesFileNotFound) {
  std::u16string name = u"Server";
  std::u16string host = u"plotter.example";
  ASSERT_EQ(SetPrinterDataW(printer_, name.data(), REG_SZ, reinterpret_cast<LPBYTE>(host.data()),
                            static_cast<DWORD>((host.size() + 1) * 2)),
            static_cast<DWORD>(ERROR_SUCCESS));
  BYTE small[4] = {9, 9, 9, 9};
  DWORD type = 0;
  DWORD needed = 0;
  EXPECT_EQ(GetPrinterDataW(printer_, name.data(), &type, small, sizeof(small), &needed),
            static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(needed, (host.size() + 1) * 2);
  EXPECT_EQ(small[0], 9);  // untouched
  std::u16string missing = u"Queue";
  EXPECT_EQ(GetPrinterDataW(printer_, missing.data(), &type, small, sizeof(small), &needed),
            static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(DeletePrinterDataW(printer_, name.data()), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(DeletePrinterDataW(printer_, name.data()), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetPrinterDataW(printer_, name.data(), &type, small, sizeof(small), &needed),
            static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(PrinterDataTest, ExFormsAddressKeysBelowPrinterDriverData) {
  const DWORD number = 7;
  // "PrinterDriverData" itself is what the plain calls use.
  ASSERT_EQ(SetPrinterDataExW(printer_, u"PrinterDriverData", u"Plain", REG_DWORD,
                              reinterpret_cast<LPBYTE>(const_cast<DWORD*>(&number)), 4),
            static_cast<DWORD>(ERROR_SUCCESS));
  std::u16string plain = u"Plain";
  DWORD read = 0;
  DWORD needed = 0;
  EXPECT_EQ(GetPrinterDataW(printer_, plain.data(), nullptr, reinterpret_cast<LPBYTE>(&read), 4, &needed),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(read, 7u);

  ASSERT_EQ(SetPrinterDataExW(printer_, u"Profiles\\Office", u"Copies", REG_DWORD,
                              reinterpret_cast<LPBYTE>(const_cast<DWORD*>(&number)), 4),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(
      GetPrinterDataExW(printer_, u"profiles\\OFFICE", u"copies", nullptr, reinterpret_cast<LPBYTE>(&read), 4, &needed),
      static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(registry_value(data_key() + u"\\Profiles\\Office", u"Copies").second, (Buffer{7, 0, 0, 0}));
  EXPECT_EQ(GetPrinterDataExW(printer_, u"Nowhere", u"Copies", nullptr, nullptr, 0, &needed),
            static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(DeletePrinterDataExW(printer_, u"Profiles\\Office", u"Copies"), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(GetPrinterDataExW(printer_, u"", u"Copies", nullptr, nullptr, 0, &needed),
            static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(PrinterDataTest, DeniedPrinterRefusesWritesInEveryProcessButStillReads) {
  std::u16string name = u"Test";
  const DWORD number = 3;
  ASSERT_EQ(SetPrinterDataW(printer_, name.data(), REG_DWORD, reinterpret_cast<LPBYTE>(const_cast<DWORD*>(&number)), 4),
            static_cast<DWORD>(ERROR_SUCCESS));
  winplat::spooler::testing::deny_printer_data_writes(u"FIXTURE PLOTTER 1", true);
  EXPECT_EQ(SetPrinterDataW(printer_, name.data(), REG_DWORD, reinterpret_cast<LPBYTE>(const_cast<DWORD*>(&number)), 4),
            static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(DeletePrinterDataW(printer_, name.data()), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(run_peer("spooler_peer_set_data", {winplat::to_utf8(kPrinter), "Other", "x"}), ERROR_ACCESS_DENIED);
  DWORD read = 0;
  DWORD needed = 0;
  EXPECT_EQ(GetPrinterDataW(printer_, name.data(), nullptr, reinterpret_cast<LPBYTE>(&read), 4, &needed),
            static_cast<DWORD>(ERROR_SUCCESS));

  winplat::spooler::testing::deny_printer_data_writes(kPrinter, false);
  EXPECT_EQ(run_peer("spooler_peer_set_data", {winplat::to_utf8(kPrinter), "Other", "x"}), ERROR_SUCCESS);
}

TEST_F(PrinterDataTest, ChangeIdIsRenewedByEveryWriteOfAnyProcessAndKeptByReads) {
  const auto change_id = [this] {
    std::u16string name = u"ChangeID";
    DWORD id = 0;
    DWORD type = 0;
    DWORD needed = 0;
    EXPECT_EQ(GetPrinterDataW(printer_, name.data(), &type, reinterpret_cast<LPBYTE>(&id), 4, &needed),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(needed, 4u);
    return id;
  };
  const DWORD first = change_id();
  std::u16string name = u"Test";
  DWORD read = 0;
  DWORD needed = 0;
  GetPrinterDataW(printer_, name.data(), nullptr, reinterpret_cast<LPBYTE>(&read), 4, &needed);
  EXPECT_EQ(change_id(), first);

  ASSERT_EQ(run_peer("spooler_peer_set_data", {winplat::to_utf8(kPrinter), "Other", "x"}), ERROR_SUCCESS);
  const DWORD afterPeer = change_id();
  EXPECT_NE(afterPeer, first);
  EXPECT_EQ(change_id(), afterPeer);

  const DWORD number = 3;
  ASSERT_EQ(SetPrinterDataW(printer_, name.data(), REG_DWORD, reinterpret_cast<LPBYTE>(const_cast<DWORD*>(&number)), 4),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_NE(change_id(), afterPeer);
}

TEST_F(PrinterDataTest, WritesNeedAnAdministeringHandleAndAnAdministrator) {
  HANDLE user = open_printer(kPrinter, PRINTER_ACCESS_USE);
  std::u16string name = u"Test";
  DWORD number = 1;
  EXPECT_EQ(SetPrinterDataW(user, name.data(), REG_DWORD, reinterpret_cast<LPBYTE>(&number), 4),
            static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ClosePrinter(user);
  winplat::set_user_is_administrator(false);
  EXPECT_EQ(SetPrinterDataW(printer_, name.data(), REG_DWORD, reinterpret_cast<LPBYTE>(&number), 4),
            static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(PrinterDataTest, ServerHandlesAndClosedHandlesHaveNoPrinterData) {
  HANDLE server = nullptr;
  ASSERT_TRUE(OpenPrinterW(nullptr, &server, nullptr));
  std::u16string name = u"Test";
  DWORD needed = 0;
  EXPECT_EQ(GetPrinterDataW(server, name.data(), nullptr, nullptr, 0, &needed),
            static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  ClosePrinter(server);
  EXPECT_EQ(GetPrinterDataW(server, name.data(), nullptr, nullptr, 0, &needed),
            static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
}  // namespace spooler_test
