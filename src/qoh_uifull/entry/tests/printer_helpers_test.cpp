#include "entry/printer_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "base/memory.h"
#include "base/seams.h"
#include "settings/plot_devmode.h"
#include "settings/registry_operations.h"
#include "settings/tests/registry_store_test_support.h"

namespace {

using registry_store_test::RegistryStoreTest;

class PrinterHelpersTest : public RegistryStoreTest {
 protected:
  std::unique_ptr<DriverDevMode> DriverDefaults() {
    auto devMode = std::make_unique<DriverDevMode>();
    std::memset(static_cast<void*>(devMode.get()), 0, sizeof(DriverDevMode));
    CPlotDevMode().FillDefaults(printer_, devMode.get(), FALSE, nullptr, 0);
    return devMode;
  }
  // The DEVMODE of the printer's level-8 or level-9 default, or nothing.
  std::unique_ptr<DriverDevMode> StoredDefault(DWORD level) {
    PRINTER_INFO_8W* info = nullptr;
    const int read = level == 8 ? GetPrinterInfo8(printer_, &info)
                                : GetPrinterInfo9(printer_, reinterpret_cast<PRINTER_INFO_9W**>(&info));
    EXPECT_EQ(read, 1);
    std::unique_ptr<DriverDevMode> copy;
    if (info && info->pDevMode && info->pDevMode->dmDriverExtra == kPrivateDevModeSize) {
      copy = std::make_unique<DriverDevMode>();
      std::memcpy(static_cast<void*>(copy.get()), info->pDevMode, sizeof(DriverDevMode));
    }
    LocalFree(info);
    return copy;
  }
  void SetPort(const char16_t* port, DWORD attributes) {
    PRINTER_INFO_2W* info = nullptr;
    ASSERT_EQ(GetPrinterInfo2(printer_, &info), 1);
    std::u16string text = port;
    info->pPortName = text.data();
    info->Attributes = attributes;
    info->pDevMode = nullptr;
    info->pSecurityDescriptor = nullptr;
    ASSERT_TRUE(SetPrinterW(printer_, 2, reinterpret_cast<LPBYTE>(info), 0)) << GetLastError();
    LocalFree(info);
  }
};

TEST_F(PrinterHelpersTest, InfoBlocksCarryTenZeroedSpareBytes) {
  PRINTER_INFO_2W* info = nullptr;
  ASSERT_EQ(GetPrinterInfo2(printer_, &info), 1);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(std::u16string(info->pPrinterName), registry_store_test::kPrinterName);
  DWORD needed = 0;
  GetPrinterW(printer_, 2, nullptr, 0, &needed);
  EXPECT_EQ(LocalSize(info), needed + 10);
  const auto* spare = reinterpret_cast<const BYTE*>(info) + needed;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(spare[i], 0);
  LocalFree(info);

  PRINTER_INFO_4W* info4 = nullptr;
  EXPECT_EQ(GetPrinterInfo4(nullptr, &info4), 0);
  EXPECT_EQ(info4, nullptr);
}

TEST_F(PrinterHelpersTest, DefaultWritersStoreOnlyThisDriversDevMode) {
  auto ours = DriverDefaults();
  ours->UnitsMM = 0;
  SetGlobalDefaultDevMode(printer_, &ours->dmPublic);
  ours->UnitsMM = 1;
  ours->Copy = 7;
  SetUserDefaultDevMode(printer_, &ours->dmPublic);
  auto global = StoredDefault(8);
  auto user = StoredDefault(9);
  ASSERT_TRUE(global && user);
  EXPECT_EQ(global->UnitsMM, 0);
  EXPECT_EQ(user->Copy, 7);

  // Another driver's DEVMODE of size 220 (or any record missing one of the three marks) is refused.
  struct Foreign {
    WORD size;
    WORD extra;
    std::uint32_t signature;
  };
  for (const Foreign f : {Foreign{220, 3780, 0x12345678}, Foreign{220, 100, kDevModeSignature},
                          Foreign{212, 3780, kDevModeSignature}}) {
    auto other = DriverDefaults();
    other->dmPublic.dmSize = f.size;
    other->dmPublic.dmDriverExtra = f.extra;
    other->Signature = f.signature;
    other->Copy = 99;
    SetUserDefaultDevMode(printer_, &other->dmPublic);
    SetGlobalDefaultDevMode(printer_, &other->dmPublic);
    EXPECT_EQ(StoredDefault(9)->Copy, 7);
    EXPECT_EQ(StoredDefault(8)->Copy, global->Copy);
  }
  SetUserDefaultDevMode(printer_, nullptr);
}

TEST_F(PrinterHelpersTest, PrintToFileByPortOrRawOnly) {
  struct Case {
    const char16_t* port;
    DWORD attributes;
    int expected;
  };
  const Case cases[] = {
      {u"FILE:", PRINTER_ATTRIBUTE_QUEUED, 1},
      {u"file:", PRINTER_ATTRIBUTE_QUEUED, 0},  // case matters
      {u"file:", PRINTER_ATTRIBUTE_QUEUED | PRINTER_ATTRIBUTE_RAW_ONLY, 1},
      {u"plotter1:9100", PRINTER_ATTRIBUTE_QUEUED, 0},
  };
  for (const auto& c : cases) {
    SetPort(c.port, c.attributes);
    EXPECT_EQ(IsPrintToFile(printer_), c.expected) << std::u16string(c.port).size();
  }
  EXPECT_EQ(IsPrintToFile(nullptr), 0);
}

TEST_F(PrinterHelpersTest, DriverAndEndUserNames) {
  CString name;
  GetPrinterDriverNameText(name, nullptr);
  EXPECT_EQ(name, CString(u"Unknown"));
  GetPrinterDriverNameText(name, printer_);
  EXPECT_EQ(name, CString(registry_store_test::kDriverName));

  winplat::seams::set_user_name(u"logon.user");
  CString user = u"kept";
  GetEndUserNameText(nullptr, user);
  EXPECT_EQ(user, CString(u"kept"));
  GetEndUserNameText(printer_, user);  // no stored name: the logged-on user
  EXPECT_EQ(user, CString(u"logon.user"));
  DefineIdentity();
  CRegistryOperations store(printer_);
  store.WriteCredentialValue(u"Stored User", 0);
  GetEndUserNameText(printer_, user);
  EXPECT_EQ(user, CString(u"Stored User"));
}

TEST_F(PrinterHelpersTest, WindowsXpOnlyForVersionFiveOne) {
  struct Case {
    DWORD major;
    DWORD minor;
    int expected;
  };
  for (const Case c : {Case{5, 1, 1}, Case{5, 2, 0}, Case{6, 1, 0}, Case{5, 0, 0}}) {
    winplat::seams::OsProfile profile;
    profile.major = c.major;
    profile.minor = c.minor;
    winplat::seams::set_os_profile(profile);
    EXPECT_EQ(IsWindowsXp(), c.expected) << c.major << "." << c.minor;
  }
}

TEST(FindNamedEntry, MatchesTheMediaNameOfALoadedFeeder) {
  MediaEntry paper{};
  std::u16string_view text = u"Plain paper";
  std::copy(text.begin(), text.end(), paper.mediaTypeName);
  MediaEntry full{};
  std::fill(std::begin(full.mediaTypeName), std::end(full.mediaTypeName), u'x');  // no terminator
  FeederEntry feeders[3]{};
  feeders[1].media.set(&full);
  feeders[2].media.set(&paper);
  EXPECT_EQ(FindNamedEntry(feeders, 3, u"Plain paper"), 0x1000000);
  EXPECT_EQ(FindNamedEntry(feeders, 3, u"plain paper"), 0);
  EXPECT_EQ(FindNamedEntry(feeders, 2, u"Plain paper"), 0);
  EXPECT_EQ(FindNamedEntry(feeders, 3, CString(u'x', 128)), 0x1000000);
  EXPECT_EQ(FindNamedEntry(nullptr, 3, u"Plain paper"), 0);
}

}  // namespace
