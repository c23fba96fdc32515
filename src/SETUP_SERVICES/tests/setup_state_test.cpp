// The setup's state in the machine's registry: the language and the package paths of a product key, stored
// as the setup has always stored them (texts without their NUL), read back whatever their end, and removed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registry/registry.h"
#include "registry/user_rights.h"
#include "system/system_services.h"
#include "testing/machine_root_fixture.h"

namespace {

constexpr char16_t kStateProduct[] = u"{5B3A0E17-0C3D-4C4B-9B60-2F1F7D0B6A11}";
// kStateKey is the path under HKEY_LOCAL_MACHINE where the state of kStateProduct is expected: the
// maker's key followed by the product key itself, so the two constants must change together.
constexpr char16_t kStateKey[] = u"SOFTWARE\\Jiv\\{5B3A0E17-0C3D-4C4B-9B60-2F1F7D0B6A11}";

class SetupStateTest : public winplat::testing::MachineRootTest {
 protected:
  // The value's stored bytes; empty when it is missing.
  static std::vector<BYTE> StoredBytes(const char16_t* name, DWORD& type) {
    HKEY key = nullptr;
    std::vector<BYTE> bytes;
    // The registry is read directly rather than through the services, so the test sees the bytes
    // exactly as stored; a missing key returns an empty vector and leaves `type` untouched.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kStateKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return bytes;
    DWORD size = 0;
    // The value is queried twice: the first call, with no buffer, only reports the size in bytes,
    // and the second fills a buffer of that size; a missing value gives an empty vector.
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
      bytes.resize(size);
      RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &size);
    }
    RegCloseKey(key);
    return bytes;
  }

  // Copies a handed-out text and releases it, so each IString must be passed here exactly once; a
  // null pointer gives "(none)" and a null text "(null)", so a failed read shows up as a mismatch
  // rather than a crash.
  static std::u16string TextOf(IString* text) {
    if (!text) return u"(none)";
    std::u16string copy = text->GetText() ? text->GetText() : u"(null)";
    text->Release();
    return copy;
  }

  CSystemServices services_;
};

TEST_F(SetupStateTest, TheLanguageIsStoredAsADwordAndReadBack) {
  // Before any SetLanguage the product's key does not exist, so GetLanguage answers 0 and reports
  // kSystemFailed, not kSystemNoError.
  EXPECT_EQ(services_.GetLanguage(kStateProduct), 0);
  EXPECT_EQ(services_.GetLastError(), kSystemFailed) << "no key yet";
  ASSERT_TRUE(services_.SetLanguage(kStateProduct, 12));
  DWORD type = 0;
  // A REG_DWORD is four bytes, low byte first, so 12 is stored as 12, 0, 0, 0.
  EXPECT_EQ(StoredBytes(u"LG", type), (std::vector<BYTE>{12, 0, 0, 0}));
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(services_.GetLanguage(kStateProduct), 12);
  EXPECT_EQ(services_.GetLastError(), kSystemNoError);
}

TEST_F(SetupStateTest, PackagePathsAreStoredWithoutTheirNulAndReadBackWhole) {
  const std::u16string x86 = u"C:\\Windows\\INF\\oem3.inf";
  const std::u16string x64 = u"C:\\Windows\\INF\\oem14.inf";
  ASSERT_TRUE(services_.SetPackagePaths(kStateProduct, x86.c_str(), x64.c_str()));
  DWORD type = 0;
  // Each UTF-16 unit takes two bytes and no terminator is written, so the 23-character x86 path
  // takes 46 bytes, not 48.
  EXPECT_EQ(StoredBytes(u"Px86", type).size(), x86.size() * 2) << "no terminating NUL";
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(StoredBytes(u"Px64", type).size(), x64.size() * 2);

  IString* readX86 = nullptr;
  IString* readX64 = nullptr;
  // Both out pointers receive new IString objects, which TextOf releases.
  ASSERT_TRUE(services_.GetPackagePaths(kStateProduct, &readX86, &readX64));
  EXPECT_EQ(TextOf(readX86), x86);
  EXPECT_EQ(TextOf(readX64), x64);

  // Stored by someone else with a NUL (and an odd byte count), the texts read the same.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kStateKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  // One extra unit writes the string's own terminating NUL into the value.
  RegSetValueExW(key, u"Px86", 0, REG_SZ, reinterpret_cast<const BYTE*>(x86.c_str()),
                 static_cast<DWORD>((x86.size() + 1) * 2));
  // This gives x64.size() * 2 + 1 bytes, which is 49 for the 24-character path, so the last byte
  // is half of the NUL; the read must still give exactly the 24 characters.
  RegSetValueExW(key, u"Px64", 0, REG_SZ, reinterpret_cast<const BYTE*>(x64.c_str()),
                 static_cast<DWORD>(x64.size() * 2 + 1));
  RegCloseKey(key);
  // The same out pointers are reused, because TextOf already released the first pair.
  ASSERT_TRUE(services_.GetPackagePaths(kStateProduct, &readX86, &readX64));
  EXPECT_EQ(TextOf(readX86), x86);
  EXPECT_EQ(TextOf(readX64), x64);
}

TEST_F(SetupStateTest, WithoutAnX86PathThereAreNoPackagePaths) {
  ASSERT_TRUE(services_.SetLanguage(kStateProduct, 4));
  IString* readX86 = nullptr;
  IString* readX64 = nullptr;
  // Only the language is stored, so there is no Px86 value. The answer is false, yet the last
  // error stays kSystemNoError, which is how "no paths" differs from a failure, and both out
  // pointers stay null.
  EXPECT_FALSE(services_.GetPackagePaths(kStateProduct, &readX86, &readX64));
  EXPECT_EQ(services_.GetLastError(), kSystemNoError);
  EXPECT_EQ(readX86, nullptr);
  EXPECT_EQ(readX64, nullptr);
}

TEST_F(SetupStateTest, MissingArgumentsAreRefused) {
  IString* text = nullptr;
  // A braced list is evaluated left to right, so every call runs before the loop. Both an empty
  // key and a null key count as missing, and so does an empty x64 path.
  const std::vector<std::pair<const char*, bool>> answers = {
      {"SetLanguage", services_.SetLanguage(u"", 4)},
      {"SetPackagePaths without a key", services_.SetPackagePaths(nullptr, u"a", u"b")},
      {"SetPackagePaths without an x64 path", services_.SetPackagePaths(kStateProduct, u"a", u"")},
      {"GetPackagePaths", services_.GetPackagePaths(u"", &text, &text)},
  };
  for (const auto& [what, answer] : answers) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(answer);
  }
  // Since the calls ran in order, this is the error left by the GetPackagePaths call, the last one
  // in the list.
  EXPECT_EQ(services_.GetLastError(), kSystemMissingArgument);
  EXPECT_EQ(services_.GetLanguage(nullptr), 0);
  EXPECT_EQ(services_.GetLastError(), kSystemMissingArgument);
  // DeleteProductKey gives no answer of its own here; its outcome shows only through GetLastError.
  services_.DeleteProductKey(u"");
  EXPECT_EQ(services_.GetLastError(), kSystemMissingArgument);
}

TEST_F(SetupStateTest, DeleteProductKeyRemovesTheProductsStateOnly) {
  ASSERT_TRUE(services_.SetPackagePaths(kStateProduct, u"a.inf", u"b.inf"));
  // A second product's state under the same maker's key shows that deleting touches only the named
  // product.
  ASSERT_TRUE(services_.SetLanguage(u"{other}", 3));
  services_.DeleteProductKey(kStateProduct);
  EXPECT_EQ(services_.GetLastError(), kSystemNoError);
  HKEY key = nullptr;
  // The test checks for ERROR_FILE_NOT_FOUND specifically, so an open that failed for another
  // reason, such as access, would not pass.
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kStateKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(services_.GetLanguage(u"{other}"), 3);
  services_.DeleteProductKey(kStateProduct);
  // A second delete reports kSystemFailed, so an already-absent key is not treated as success.
  EXPECT_EQ(services_.GetLastError(), kSystemFailed) << "already gone";
}

// The maker's key goes with the last product's state, but stays while it holds another product's key, a
// value of its own or its default value.
TEST_F(SetupStateTest, DeleteProductKeyTakesTheMakersKeyOnlyWhenNothingElseIsInIt) {
  struct Case {
    const char* what;
    const char16_t* otherKey;    // a key beside the product's, or none
    const char16_t* makerValue;  // a value of the maker's key ("" its default value), or none
    bool makerKeyStays;
  };
  const Case cases[] = {
      {"nothing else", nullptr, nullptr, false},
      {"another product", u"{other}", nullptr, true},
      {"a value of its own", nullptr, u"Owner", true},
      {"its default value", nullptr, u"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case first recreates the product's state, which also recreates the maker's key that the
    // case then adds to.
    ASSERT_TRUE(services_.SetLanguage(kStateProduct, 4));
    HKEY maker = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Jiv", 0, KEY_ALL_ACCESS, &maker), ERROR_SUCCESS);
    HKEY other = nullptr;
    if (c.otherKey) {
      ASSERT_EQ(RegCreateKeyExW(maker, c.otherKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &other, nullptr),
                ERROR_SUCCESS);
      RegCloseKey(other);
    }
    const DWORD one = 1;
    if (c.makerValue) {
      // The value's data does not matter, only that the maker's key holds a value; the name ""
      // writes its default value.
      ASSERT_EQ(RegSetValueExW(maker, c.makerValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one),
                ERROR_SUCCESS);
    }
    RegCloseKey(maker);

    services_.DeleteProductKey(kStateProduct);
    EXPECT_EQ(services_.GetLastError(), kSystemNoError);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kStateKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    const LSTATUS opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Jiv", 0, KEY_READ, &key);
    // Of the four cases, only "nothing else" expects the maker's key to be gone.
    EXPECT_EQ(opened == ERROR_SUCCESS, c.makerKeyStays);
    if (opened == ERROR_SUCCESS) RegCloseKey(key);
    // The next case starts without the maker's key.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Jiv");
  }
}

TEST_F(SetupStateTest, AStandardUserCannotChangeTheMachinesState) {
  ASSERT_TRUE(services_.SetLanguage(kStateProduct, 4));
  // From here the seam makes the caller a standard user, and both writes and the delete are
  // refused with kSystemNoRights.
  winplat::set_user_is_administrator(false);
  EXPECT_FALSE(services_.SetLanguage(kStateProduct, 5));
  EXPECT_EQ(services_.GetLastError(), kSystemNoRights);
  EXPECT_FALSE(services_.SetPackagePaths(kStateProduct, u"a", u"b"));
  EXPECT_EQ(services_.GetLastError(), kSystemNoRights);
  services_.DeleteProductKey(kStateProduct);
  EXPECT_EQ(services_.GetLastError(), kSystemNoRights);
  winplat::set_user_is_administrator(true);
  // Administrator rights are restored before reading; the language is still 4, so the refused
  // SetLanguage(5) and the refused delete changed nothing.
  EXPECT_EQ(services_.GetLanguage(kStateProduct), 4);
}

}  // namespace
