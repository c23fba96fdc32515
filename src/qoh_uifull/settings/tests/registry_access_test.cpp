// The settings store's access paths: printer data through the spooler or the PrinterDriverData key, the
// per-user keys, and the printer's own small values.

#include "base/seams.h"
#include "settings/tests/registry_store_test_support.h"

namespace registry_store_test {
namespace {

using AccessTest = RegistryStoreTest;

TEST(DriverDataKeyTest, LocationFollowsTheServerAndConnectionName) {
  struct Case {
    std::u16string printer;
    const WCHAR* server;
    std::u16string machine;
    bool connect;
    std::u16string keyName;
  };
  const Case cases[] = {
      {u"\\\\server\\plotter", u"\\\\server", u"\\\\server", true, u"plotter"},
      {u"plotter", u"", u"", false, u"plotter"},
      {u"\\\\ipp01\\plotter", nullptr, u"", true, u",,ipp01,plotter"},
      {u"\\\\ipp01", nullptr, u"", true, u",,ipp01"},
      {u"plotter", nullptr, u"", false, u"plotter"},
      {u"\\\\other\\plotter", nullptr, u"", false, u"\\\\other\\plotter"},
  };
  for (const Case& c : cases) {
    const DriverDataKeyLocation location = LocateDriverDataKey(c.printer, c.server);
    EXPECT_EQ(location.machine, c.machine);
    EXPECT_EQ(location.connect, c.connect);
    EXPECT_EQ(location.path,
              u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\" + c.keyName + u"\\PrinterDriverData");
  }
}

TEST(DriverDataKeyTest, PortHostIsTheServerOrTheTextBeforeTheColon) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"\\\\srv\\queue", u"srv"}, {u"plotter1:9100", u"plotter1"}, {u"LPT1:", u""},
      {u"IP_10.0.0.5", u""},       {u"\\\\srv", u""},               {u"", u""},
  };
  for (const auto& [port, host] : cases) EXPECT_EQ(PortHost(port), host);
}

TEST_F(AccessTest, PrinterValuesTravelThroughTheSpoolerAndThroughTheDriverDataKey) {
  struct Case {
    std::u16string name;
    DWORD type;
    Bytes bytes;
  };
  const Case cases[] = {
      {u"Text", REG_SZ, TextBytes(u"plotter", true)},
      {u"Number", REG_DWORD, Word(0x12345678)},
      {u"Bytes", REG_BINARY, {1, 2, 3, 0, 255}},
  };
  for (bool fallback : {false, true}) {
    if (fallback) DenySpooler();
    CRegistryOperations store(printer_);
    for (const Case& c : cases) {
      const std::u16string name = c.name + (fallback ? u"F" : u"S");
      ASSERT_EQ(store.WritePrinterValue(name.c_str(), c.bytes.data(), c.type, static_cast<DWORD>(c.bytes.size())), 1);
      const auto stored = PrinterData(name);
      ASSERT_TRUE(stored);
      EXPECT_EQ(stored->type, c.type);
      EXPECT_EQ(stored->bytes, c.bytes);
      Bytes read(64, 0xEE);
      DWORD size = 64;
      ASSERT_EQ(store.ReadPrinterValue(name.c_str(), read.data(), REG_NONE, &size), 1);
      EXPECT_EQ(size, c.bytes.size());
      EXPECT_EQ(Bytes(read.begin(), read.begin() + size), c.bytes);
      ASSERT_EQ(store.DeletePrinterValue(name.c_str()), 1);
      EXPECT_FALSE(PrinterData(name));
      EXPECT_EQ(store.DeletePrinterValue(name.c_str()), 0);
    }
  }
}

TEST_F(AccessTest, ReadIntoTooSmallBufferFailsAndLeavesTheBuffer) {
  PutPrinterData(u"Long", REG_BINARY, Bytes(8, 7));
  CRegistryOperations store(printer_);
  Bytes buffer(4, 0xEE);
  DWORD size = 4;
  EXPECT_EQ(store.ReadPrinterValue(u"Long", buffer.data(), REG_BINARY, &size), 0);
  EXPECT_EQ(buffer, Bytes(4, 0xEE));
  EXPECT_EQ(size, 8u);
  size = 4;
  EXPECT_EQ(store.ReadPrinterValue(u"Absent", buffer.data(), REG_BINARY, &size), 0);
}

TEST_F(AccessTest, StandardUserReadsThroughTheDriverDataKeyButCannotWrite) {
  PutPrinterData(u"Shared", REG_DWORD, Word(42));
  winplat::set_user_is_administrator(false);
  DenySpooler();
  CRegistryOperations store(printer_);
  std::int32_t value = 0;
  DWORD size = sizeof value;
  ASSERT_EQ(store.ReadPrinterValue(u"Shared", &value, REG_DWORD, &size), 1);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(store.WritePrinterValue(u"Shared", &value, REG_DWORD, 4), 0);
  EXPECT_EQ(store.DeletePrinterValue(u"Shared"), 0);
  EXPECT_EQ(store.CanWritePrinterData(), 0);
  EXPECT_TRUE(PrinterData(u"Shared"));
}

TEST_F(AccessTest, CanWritePrinterDataTriesAndCleansUp) {
  CRegistryOperations store(printer_);
  EXPECT_EQ(store.CanWritePrinterData(), 1);
  EXPECT_FALSE(PrinterData(u"Test"));
  winplat::spooler::testing::deny_printer_data_writes(kPrinterName, true);
  EXPECT_EQ(store.CanWritePrinterData(), 0);
  EXPECT_FALSE(PrinterData(u"Test"));
}

TEST_F(AccessTest, UserKeyIsCreatedOnFirstUseOnlyWhenPrinterDataNamesIt) {
  {
    CRegistryOperations store(printer_);
    EXPECT_EQ(store.OpenUserKey(nullptr), nullptr);
    const std::int32_t one = 1;
    EXPECT_EQ(store.WriteUserKeyValue(u"NW01", &one, REG_BINARY, 4), 0);
    HKEY root = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Printers\\Information\\Nimbel", 0, KEY_READ, &root),
              ERROR_FILE_NOT_FOUND);
  }
  DefineIdentity();
  CRegistryOperations store(printer_);
  HKEY key = store.OpenUserKey(nullptr);
  ASSERT_NE(key, nullptr);
  RegCloseKey(key);
  const std::int32_t seven = 7;
  ASSERT_EQ(store.WriteUserKeyValue(u"Some", &seven, REG_BINARY, 4), 1);
  EXPECT_EQ(PerUserValue(kUserKeyValue, u"Some")->bytes, Word(7));
  std::int32_t read = 0;
  EXPECT_EQ(store.ReadUserKeyValue(u"Some", &read, 4), 1);
  EXPECT_EQ(read, 7);
  HKEY query = nullptr;
  ASSERT_EQ(store.OpenUserKeyForQuery(&query), ERROR_SUCCESS);
  RegCloseKey(query);
}

TEST_F(AccessTest, UserNameIsTerminatedCutAndFallsBackToTheLogonName) {
  winplat::seams::set_user_name(u"logon.user");
  DefineIdentity();
  CRegistryOperations store(printer_);
  WCHAR name[300];
  ASSERT_EQ(store.GetUserName(name), 1);
  EXPECT_EQ(std::u16string(name), u"logon.user");

  PutPerUserValue(kUserKeyValue, u"User", REG_BINARY, TextBytes(u"alice", false));
  std::fill(std::begin(name), std::end(name), u'x');
  ASSERT_EQ(store.GetUserName(name), 1);
  EXPECT_EQ(std::u16string(name), u"alice");

  const std::u16string longName(310, u'n');
  PutPerUserValue(kUserKeyValue, u"User", REG_BINARY, TextBytes(longName, false));
  ASSERT_EQ(store.GetUserName(name), 1);
  EXPECT_EQ(std::u16string(name), longName.substr(0, 299));
}

TEST_F(AccessTest, PrinterOwnValuesAndTheHttpCommand) {
  CRegistryOperations store(printer_);
  WCHAR host[128];
  ASSERT_EQ(store.GetPortHost(host), 1);
  EXPECT_EQ(std::u16string(host), u"plotter1");

  WCHAR server[8];
  PutPrinterData(u"Server", REG_SZ, TextBytes(u"srv01", true));
  store.GetServerName(server, sizeof server);
  EXPECT_EQ(std::u16string(server), u"srv01");
  PutPrinterData(u"Queue", REG_SZ, TextBytes(u"queue-too-long", false));
  store.GetQueueName(server, sizeof server);
  EXPECT_EQ(std::u16string(server), u"");

  EXPECT_EQ(store.GetHttpOpenCommand(), u"");
  PutRawValue(HKEY_CLASSES_ROOT, u"HTTP\\shell\\open\\command", u"", REG_SZ, TextBytes(u"browser \"%1\"", true));
  EXPECT_EQ(store.GetHttpOpenCommand(), u"browser \"%1\"");
}

}  // namespace
}  // namespace registry_store_test
