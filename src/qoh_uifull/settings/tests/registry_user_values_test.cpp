// Stamp defaults, credentials and the user's other small values.

#include <algorithm>
#include <memory>

#include "base/memory.h"
#include "base/trace.h"
#include "settings/printer_description.h"
#include "settings/tests/registry_store_test_support.h"

namespace registry_store_test {
namespace {

class UserValuesTest : public RegistryStoreTest {
 protected:
  void SetUp() override {
    RegistryStoreTest::SetUp();
    DefineIdentity();
  }

  static std::u16string ReadCredential(CRegistryOperations& store, int kind, DWORD capacity, LONG* result,
                                       DWORD* size) {
    std::vector<WCHAR> buffer(capacity / 2 + 1, u'#');
    *size = capacity;
    *result = store.ReadCredentialValue(kind, buffer.data(), size);
    return std::u16string(buffer.data());
  }

  // A stored description image with a version text.
  void StoreDescription(const char* version) {
    auto description = std::make_unique<PrinterDescription>();
    std::memset(static_cast<void*>(description.get()), 0, sizeof(PrinterDescription));
    std::strncpy(description->VersionText, version, sizeof description->VersionText - 1);
    PutPrinterData(u"4650F", REG_BINARY, BytesOf(description.get(), sizeof(PrinterDescription)));
  }
};

TEST_F(UserValuesTest, StampValuesAndTheirDefaults) {
  for (bool fallback : {false, true}) {
    if (fallback) DenySpooler();
    CRegistryOperations store(printer_);
    EXPECT_EQ(store.ReadStampValue(0), 9999);
    EXPECT_EQ(store.ReadStampValue(1), 0);
    EXPECT_EQ(store.WriteStampValue(2, 5), 0);
    EXPECT_EQ(CRegistryOperations::StampValueName(2), u"");
    const std::pair<int, std::u16string> kinds[] = {{0, u"STDEF"}, {1, u"STPOS"}, {3, u"STFN"}, {4, u"STFS"}};
    for (const auto& [kind, name] : kinds) {
      ASSERT_EQ(store.WriteStampValue(kind, 40 + kind), 1);
      const auto stored = PrinterData(name);
      ASSERT_TRUE(stored);
      EXPECT_EQ(stored->type, static_cast<DWORD>(REG_DWORD));
      EXPECT_EQ(stored->bytes, Word(40 + kind));
      EXPECT_EQ(store.ReadStampValue(kind), 40 + kind);
      ASSERT_EQ(store.DeletePrinterValue(name.c_str()), 1);
    }
  }
}

TEST_F(UserValuesTest, StampTextIsStoredWithoutTerminatorAndCut) {
  CRegistryOperations store(printer_);
  EXPECT_EQ(store.ReadStampText(), u"");
  ASSERT_EQ(store.WriteStampText(u"%User% %Date%"), 1);
  EXPECT_EQ(PrinterData(u"STTEXT")->bytes, TextBytes(u"%User% %Date%", false));
  EXPECT_EQ(store.ReadStampText(), u"%User% %Date%");
  const std::u16string text1500(1500, u's');
  ASSERT_EQ(store.WriteStampText(text1500), 1);
  EXPECT_EQ(PrinterData(u"STTEXT")->bytes.size(), 2048u);
  EXPECT_EQ(store.ReadStampText(), text1500.substr(0, 1024));
  EXPECT_EQ(store.RefreshStampText(), 1);
  EXPECT_EQ(store.ReadStampText(), text1500.substr(0, 1024));
}

TEST_F(UserValuesTest, CredentialsReadBackTerminatedAndTheLogonIsNeverClear) {
  winplat::trace::enable(true);
  CRegistryOperations store(printer_);
  LONG result = 0;
  DWORD size = 0;
  EXPECT_EQ(ReadCredential(store, 0, 64, &result, &size), u"");
  EXPECT_EQ(result, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(size, 0u);

  store.WriteCredentialValue(u"alice", 0);
  EXPECT_EQ(PerUserValue(kUserKeyValue, u"User")->bytes, TextBytes(u"alice", false));
  EXPECT_EQ(PerUserValue(kUserKeyValue, u"User")->type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(ReadCredential(store, 0, 64, &result, &size), u"alice");
  EXPECT_EQ(result, ERROR_SUCCESS);
  EXPECT_EQ(size, 10u);
  store.WriteCredentialValue(u"tok-1", 2);
  EXPECT_EQ(PerUserValue(kUserKeyValue, u"Token")->bytes, TextBytes(u"tok-1", false));
  EXPECT_EQ(ReadCredential(store, 2, 64, &result, &size), u"tok-1");
  store.DeleteCredentialValue(2);
  EXPECT_FALSE(PerUserValue(kUserKeyValue, u"Token"));
  // Exactly the buffer's size: no room for the terminator, so it is refused, not left unterminated.
  EXPECT_EQ(ReadCredential(store, 0, 10, &result, &size), u"");
  EXPECT_EQ(result, ERROR_MORE_DATA);

  const std::u16string secret = u"S3cr3t-pass";
  store.WriteCredentialValue(secret.c_str(), 1);
  const auto stored = PerUserValue(kUserKeyValue, u"LogOn");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->type, static_cast<DWORD>(REG_BINARY));
  const Bytes clear = TextBytes(secret, false);
  EXPECT_EQ(std::search(stored->bytes.begin(), stored->bytes.end(), clear.begin(), clear.end()), stored->bytes.end());
  EXPECT_EQ(ReadCredential(store, 1, 64, &result, &size), secret);
  EXPECT_EQ(result, ERROR_SUCCESS);
  EXPECT_EQ(size, secret.size() * 2);
  for (const std::u16string& line : winplat::trace::read_all()) EXPECT_EQ(line.find(secret), std::u16string::npos);

  // A changed blob is refused cleanly.
  Bytes changed = stored->bytes;
  changed.back() ^= 1;
  PutPerUserValue(kUserKeyValue, u"LogOn", REG_BINARY, changed);
  EXPECT_EQ(ReadCredential(store, 1, 64, &result, &size), u"");
  EXPECT_EQ(result, ERROR_INVALID_DATA);

  store.DeleteCredentialValue(1);
  EXPECT_FALSE(PerUserValue(kUserKeyValue, u"LogOn"));
  PutPerUserValue(kAccountingKeyValue, u"F3219", REG_BINARY, Bytes(4, 1));
  store.DeleteCredentialValue(3);
  EXPECT_FALSE(PerUserValue(kAccountingKeyValue, u"F3219"));
}

TEST_F(UserValuesTest, CadWarningAnswerCountsOnlyForTheDescriptionVersionItWasGivenUnder) {
  CRegistryOperations store(printer_);
  ASSERT_EQ(store.SetCadWarningSuppressed(1), 1);
  EXPECT_EQ(store.IsCadWarningSuppressed(), 0);  // no stored description
  StoreDescription("12.06.14.1");
  EXPECT_EQ(store.IsCadWarningSuppressed(), 0);  // first check under this version
  EXPECT_EQ(PerUserValue(kUserKeyValue, u"NW02")->bytes, BytesOf("12.06.14.1", 11));
  EXPECT_EQ(store.IsCadWarningSuppressed(), 1);
  StoreDescription("12.06.14.2");
  EXPECT_EQ(store.IsCadWarningSuppressed(), 0);
}

TEST_F(UserValuesTest, ControllerVersionHostAndHttpMark) {
  CRegistryOperations store(printer_);
  EXPECT_EQ(store.ReadControllerVersion(), u"");
  PutPrinterData(u"F253A", REG_SZ, TextBytes(u"shared version", true));
  EXPECT_EQ(store.ReadControllerVersion(), u"shared version");
  PutPerUserValue(kAcquiredKeyValue, u"F253A", REG_SZ, TextBytes(u"a version of 23 chars..", true));
  EXPECT_EQ(store.ReadControllerVersion(), u"a version of 23 chars..");

  WCHAR host[16];
  EXPECT_EQ(store.ReadPrinterHostValue(host, sizeof host), 0);
  PutPrinterData(u"DF5A4", REG_SZ, TextBytes(u"plotter", true));
  EXPECT_EQ(store.ReadPrinterHostValue(host, sizeof host), 1);
  EXPECT_EQ(std::u16string(host), u"plotter");

  EXPECT_EQ(store.ReadHttpMark(), 0);
  store.MarkHttpUsed();
  EXPECT_EQ(PerUserValue(kUserKeyValue, u"HTTP01")->bytes, Word(1));
  EXPECT_EQ(store.ReadHttpMark(), 1);
}

TEST_F(UserValuesTest, UserStandardMediaRoundTripsByteForByte) {
  Bytes media(2 * 72);
  for (std::size_t i = 0; i < media.size(); ++i) media[i] = static_cast<BYTE>(i);
  PutPerUserValue(kUserKeyValue, u"StandMedia", REG_BINARY, media);
  auto description = std::make_unique<PrinterDescription>();
  description->StandMediaCount = 2;
  CRegistryOperations store(printer_);
  ASSERT_EQ(store.ReadUserStandardMedia(description.get()), 1);
  ASSERT_NE(description->StandMediaList, nullptr);
  EXPECT_EQ(BytesOf(description->StandMediaList, 144), media);
  LocalFree(description->StandMediaList);
  description->StandMediaCount = 0x7FFFFFFF;  // damaged: nothing is allocated for it
  ASSERT_EQ(store.ReadUserStandardMedia(description.get()), 1);
  EXPECT_EQ(description->StandMediaList, nullptr);
  EXPECT_EQ(description->StandMediaCount, 0);
  description->StandMediaCount = 1;  // less room than stored: nothing
  ASSERT_EQ(store.ReadUserStandardMedia(description.get()), 1);
  EXPECT_EQ(description->StandMediaList, nullptr);
  EXPECT_EQ(description->StandMediaCount, 0);
}

}  // namespace
}  // namespace registry_store_test
