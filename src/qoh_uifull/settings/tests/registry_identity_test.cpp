// The printer's identity values and the per-user keys they name.

#include <algorithm>
#include <string>
#include <vector>

#include "base/trace.h"
#include "settings/tests/registry_store_test_support.h"

namespace registry_store_test {
namespace {

using IdentityTest = RegistryStoreTest;

// The four printer-data values that each name a per-user key; the tests loop over them so every
// identity value gets the same check.
const WCHAR* const kIdentity[] = {kProfileKeyValue, kAccountingKeyValue, kUserKeyValue, kAcquiredKeyValue};

// True only for REG_SZ data of exactly 74 bytes, which is 37 UTF-16 units: 36 characters of
// lowercase hex in the 8-4-4-4-12 GUID layout, then a terminating null. Uppercase hex, braces or a
// missing terminator all fail.
bool IsGuidText(const StoredValue& value) {
  if (value.type != REG_SZ || value.bytes.size() != 74) return false;
  // The 74 bytes are viewed as 37 char16_t units, so the last unit can be checked for the
  // terminator on its own.
  const std::u16string text(reinterpret_cast<const char16_t*>(value.bytes.data()), 37);
  for (std::size_t i = 0; i < 36; ++i) {
    const char16_t c = text[i];
    // Positions 8, 13, 18 and 23 must hold hyphens; every other position must be 0-9 or a-f.
    const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    if (hyphen ? c != u'-' : !((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
  }
  return text[36] == u'\0';
}

TEST_F(IdentityTest, NewPrinterGetsFourGuidsOnceAndTheCapabilityMarker) {
  // Tracing is switched on first so that read_all below can show DefinePrinterInReg was entered.
  winplat::trace::enable(true);
  DefineIdentity();
  std::vector<std::u16string> names;
  for (const WCHAR* value : kIdentity) {
    const auto stored = PrinterData(value);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(IsGuidText(*stored));
    names.push_back(KeyNameOf(value));
  }
  std::sort(names.begin(), names.end());
  // After sorting, equal names sit side by side, so std::unique returns end only when all four
  // names differ.
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
  EXPECT_EQ(PrinterData(u"CustomDeviceCapabilityType_5048")->bytes, Word(1));
  EXPECT_EQ(PrinterData(u"CustomDeviceCapabilityType_5048")->type, static_cast<DWORD>(REG_DWORD));
  const auto lines = winplat::trace::read_all();
  EXPECT_NE(std::find(lines.begin(), lines.end(), u"----->DefinePrinterInReg call"), lines.end());

  const std::u16string before = KeyNameOf(kUserKeyValue);
  // Only the acquired-info value is removed; const_cast is needed because DeletePrinterDataW takes
  // a non-const name.
  ASSERT_EQ(DeletePrinterDataW(printer_, const_cast<WCHAR*>(kAcquiredKeyValue)), static_cast<DWORD>(ERROR_SUCCESS));
  const std::u16string profile = KeyNameOf(kProfileKeyValue);
  // A second definition must fill in just the missing value: the user and profile names recorded
  // before stay the same, and the acquired value gets a fresh GUID.
  DefineIdentity();
  EXPECT_EQ(KeyNameOf(kUserKeyValue), before);
  EXPECT_EQ(KeyNameOf(kProfileKeyValue), profile);
  EXPECT_TRUE(IsGuidText(*PrinterData(kAcquiredKeyValue)));
}

TEST_F(IdentityTest, IdentityIsRecreatedOnlyWhenNotFound) {
  DefineIdentity();
  const std::u16string user = KeyNameOf(kUserKeyValue);
  // Unreadable through the spooler is not absent: the users' keys must not be orphaned.
  winplat::spooler::testing::deny_printer_data_reads(kPrinterName, true);
  // DefineIdentity runs while spooler reads fail; the user key name must survive, so a failed read
  // is not treated as a missing value.
  DefineIdentity();
  winplat::spooler::testing::deny_printer_data_reads(kPrinterName, false);
  EXPECT_EQ(KeyNameOf(kUserKeyValue), user);
  // Longer than the 200 bytes asked for is not absent either.
  PutPrinterData(kUserKeyValue, REG_SZ, TextBytes(std::u16string(120, u'a'), true));
  // 120 characters plus the terminator make 242 bytes, more than the 200-byte read, yet the value
  // is kept as it is rather than replaced with a GUID.
  DefineIdentity();
  EXPECT_EQ(KeyNameOf(kUserKeyValue), std::u16string(120, u'a'));
}

TEST_F(IdentityTest, KeyNameGettersReadThroughTheFallback) {
  DefineIdentity();
  // With spooler reads and writes refused, each getter can only succeed by reading the
  // PrinterDriverData key directly.
  DenySpooler();
  CRegistryOperations store(printer_);
  WCHAR name[100];
  // Pointers to member functions, each paired with the value whose GUID that getter must return.
  const std::pair<int (CRegistryOperations::*)(WCHAR*), const WCHAR*> getters[] = {
      {&CRegistryOperations::GetPrinterKeyName, kProfileKeyValue},
      {&CRegistryOperations::GetAcquiredInfoKeyName, kAcquiredKeyValue},
      {&CRegistryOperations::GetUserKeyName, kUserKeyValue},
      {&CRegistryOperations::GetAccountingKeyName, kAccountingKeyValue},
  };
  for (const auto& [getter, value] : getters) {
    // Each getter answers 1 on success; the 100-unit buffer has room for the 36-character name and
    // its terminator.
    ASSERT_EQ((store.*getter)(name), 1);
    EXPECT_EQ(std::u16string(name), KeyNameOf(value));
  }
}

TEST_F(IdentityTest, DeletingThePrinterRemovesProfilesFirstThenTheUsersKeys) {
  DefineIdentity();
  PutPerUserValue(kUserKeyValue, u"NW01", REG_BINARY, Word(1));
  PutPerUserValue(kAcquiredKeyValue, u"F253A", REG_SZ, TextBytes(u"1.0", true));
  // The profile key gets two subkeys, so deleting it means removing a key that is not empty.
  PutRawValue(HKEY_CURRENT_USER, PerUserKey(kProfileKeyValue) + u"\\A_B_", u"B9098AMC", REG_BINARY, Bytes(4, 1));
  PutRawValue(HKEY_CURRENT_USER, PerUserKey(kProfileKeyValue) + u"\\C_", u"B9098AMC", REG_BINARY, Bytes(4, 1));
  CRegistryOperations store(printer_);
  EXPECT_EQ(store.DeletePrinterUserKeys(), 1);
  for (const WCHAR* value : kIdentity) {
    HKEY key = nullptr;
    // ERROR_FILE_NOT_FOUND from the open shows the key itself is gone, not just its values.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, PerUserKey(value).c_str(), 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  }
}

TEST_F(IdentityTest, AccountingCachePath) {
  CRegistryOperations store(printer_);
  std::u16string keyName;
  std::u16string path = u"unchanged";
  // Before DefineIdentity there is no accounting key name, so the call answers 0.
  EXPECT_EQ(store.GetAccountingCachePath(&keyName, &path), 0);
  DefineIdentity();
  EXPECT_EQ(store.GetAccountingCachePath(&keyName, &path), 1);
  EXPECT_EQ(keyName, KeyNameOf(kAccountingKeyValue));
  // With the key present but no C532 value, the call still answers 1 and sets the path to an empty
  // string.
  EXPECT_EQ(path, u"");
  PutPerUserValue(kAccountingKeyValue, u"C532", REG_SZ, TextBytes(u"C:\\cache\\fields.xml", true));
  EXPECT_EQ(store.GetAccountingCachePath(&keyName, &path), 1);
  EXPECT_EQ(path, u"C:\\cache\\fields.xml");
}

// Names in printer data that would reach keys other than the printer's own: beside it, above it or below
// another; and keys of other printers that stand where they lead.
const std::u16string kIdentityStrayNames[] = {u"..\\Other", u"Other\\", u"a\\b", u"a/b"};
// Keys beside the shared parent's children, one level up, nested, and one subkey below a nested
// key; each stands where one of the stray names would lead.
const std::u16string kIdentityOtherKeys[] = {u"Other", u"..\\Other", u"a\\b", u"a\\b\\A_"};

// The HKEY_CURRENT_USER path of a key under the shared parent that holds every per-user key.
std::u16string IdentityOtherPath(const std::u16string& key) { return u"Printers\\Information\\Nimbel\\" + key; }

// Four stray names in each of the four identity values give 16 cases, each checking that a read
// refuses the name and a delete touches none of the other keys.
TEST_F(IdentityTest, KeyNamesThatReachOtherKeysDeleteNothing) {
  DefineIdentity();
  for (const std::u16string& name : kIdentityStrayNames) {
    for (const WCHAR* value : kIdentity) {
      SCOPED_TRACE(winplat::to_utf8(name) + " in " + winplat::to_utf8(value));
      for (const std::u16string& key : kIdentityOtherKeys) {
        // Recreated in every case so that each case starts with all the other keys holding their
        // value.
        PutRawValue(HKEY_CURRENT_USER, IdentityOtherPath(key), u"V", REG_DWORD, Word(1));
      }
      PutPrinterData(value, REG_SZ, TextBytes(name, true));
      WCHAR read[100];
      // A stray name is refused: ReadKeyNameInto answers 0 and leaves an empty string in the
      // buffer.
      EXPECT_EQ(CRegistryOperations(printer_).ReadKeyNameInto(value, read), 0);
      EXPECT_EQ(read[0], u'\0');
      // The delete still answers 1, but none of the keys a stray name points at may lose its
      // value.
      EXPECT_EQ(CRegistryOperations(printer_).DeletePrinterUserKeys(), 1);
      for (const std::u16string& key : kIdentityOtherKeys) {
        EXPECT_TRUE(RawValue(HKEY_CURRENT_USER, IdentityOtherPath(key), u"V")) << winplat::to_utf8(key);
      }
    }
  }
}

// The templates' key and the user's key are found through the same values: neither a template's delete nor a
// user value's write or read goes where a stray name leads.
TEST_F(IdentityTest, TemplatesAndUserValuesStayAwayFromWhereStrayNamesLead) {
  DefineIdentity();
  for (const std::u16string& name : kIdentityStrayNames) {
    SCOPED_TRACE(winplat::to_utf8(name));
    for (const std::u16string& key : kIdentityOtherKeys) {
      PutRawValue(HKEY_CURRENT_USER, IdentityOtherPath(key) + u"\\A_", u"B9098AMC", REG_BINARY, Bytes(4, 1));
    }
    PutPrinterData(kProfileKeyValue, REG_SZ, TextBytes(name, true));
    PutPrinterData(kUserKeyValue, REG_SZ, TextBytes(name, true));
    CRegistryOperations store(printer_);
    // Operation 2 removes a template; with a stray profile name it reports ERROR_FILE_NOT_FOUND
    // instead of reaching another key's A_ subkey.
    EXPECT_EQ(store.ProfileOperation(2, u"A", 0, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    const std::int32_t one = 1;
    // WriteUserKeyValue answers 0 here, and the settings write and the query open both report
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(store.WriteUserKeyValue(u"W", &one, REG_DWORD, sizeof one), 0);
    const std::int32_t settings[3] = {1, 2, 3};
    EXPECT_EQ(store.WriteUserSettings(settings), ERROR_FILE_NOT_FOUND);
    HKEY key = nullptr;
    EXPECT_EQ(store.OpenUserKeyForQuery(&key), ERROR_FILE_NOT_FOUND);
    for (const std::u16string& key : kIdentityOtherKeys) {
      EXPECT_TRUE(RawValue(HKEY_CURRENT_USER, IdentityOtherPath(key) + u"\\A_", u"B9098AMC")) << winplat::to_utf8(key);
    }
    // Neither W nor RegVal may appear at the path the stray name itself would lead to.
    EXPECT_FALSE(RawValue(HKEY_CURRENT_USER, IdentityOtherPath(name), u"W"));
    EXPECT_FALSE(RawValue(HKEY_CURRENT_USER, IdentityOtherPath(name), u"RegVal"));
  }
}

TEST_F(IdentityTest, AccountingCachePathOfAnEmptyOrStrayNameIsNone) {
  DefineIdentity();
  // A C532 value sits in the shared parent itself, where an empty name would lead, and another in
  // each of the other keys.
  PutRawValue(HKEY_CURRENT_USER, u"Printers\\Information\\Nimbel", u"C532", REG_SZ,
              TextBytes(u"C:\\all\\fields.xml", true));
  for (const std::u16string& key : kIdentityOtherKeys) {
    PutRawValue(HKEY_CURRENT_USER, IdentityOtherPath(key), u"C532", REG_SZ, TextBytes(u"C:\\other\\fields.xml", true));
  }
  std::vector<std::u16string> names(std::begin(kIdentityStrayNames), std::end(kIdentityStrayNames));
  // An empty name is added as a fifth case after the four stray ones.
  names.emplace_back();
  for (const std::u16string& name : names) {
    SCOPED_TRACE(winplat::to_utf8(name));
    PutPrinterData(kAccountingKeyValue, REG_SZ, TextBytes(name, true));
    std::u16string keyName = u"unchanged";
    std::u16string path = u"unchanged";
    EXPECT_EQ(CRegistryOperations(printer_).GetAccountingCachePath(&keyName, &path), 0);
    // On refusal the path is left as it was, unlike the empty path set when the key exists but
    // holds no C532 value.
    EXPECT_EQ(path, u"unchanged");
  }
}

}  // namespace
}  // namespace registry_store_test
