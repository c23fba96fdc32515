#include <gtest/gtest.h>

#include <string>

#include "base/handles.h"
#include "registry/registry.h"
#include "registry_test_support.h"

using registry_test::create_key;
using registry_test::Key;
using winplat::testing::MachineRootTest;

namespace {

class RegistryKeys : public MachineRootTest {};

DWORD create_disposition(HKEY root, const char16_t* path) {
  Key key;
  DWORD disposition = 0;
  EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key.out(),
                            &disposition),
            ERROR_SUCCESS);
  return disposition;
}

LONG open_result(HKEY root, const char16_t* path) {
  Key key;
  return RegOpenKeyExW(root, path, 0, KEY_READ, key.out());
}

TEST_F(RegistryKeys, CreateMakesMissingParentsAndReportsDisposition) {
  EXPECT_EQ(create_disposition(HKEY_CURRENT_USER, u"Printers\\Information\\Nimbel\\{GUID}"), REG_CREATED_NEW_KEY);
  EXPECT_EQ(create_disposition(HKEY_CURRENT_USER, u"Printers\\Information\\Nimbel\\{GUID}"),
            REG_OPENED_EXISTING_KEY);
  EXPECT_EQ(create_disposition(HKEY_CURRENT_USER, u"Printers\\Information"), REG_OPENED_EXISTING_KEY);
  EXPECT_EQ(create_disposition(HKEY_CURRENT_USER, u"Printers\\Information\\Other"), REG_CREATED_NEW_KEY);
  EXPECT_EQ(open_result(HKEY_CURRENT_USER, u"Printers\\Information\\Nimbel"), ERROR_SUCCESS);
}

TEST_F(RegistryKeys, OpenOfAMissingKeyFailsAndClearsTheResult) {
  HKEY key = reinterpret_cast<HKEY>(0x1234);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Missing", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
}

TEST_F(RegistryKeys, KeyNamesAreCaseInsensitiveAndKeepTheirFirstSpelling) {
  Key created;
  create_key(HKEY_CURRENT_USER, u"Software\\MixedCase\\\u00c4rger", &created);
  const DWORD marker = 7;
  ASSERT_EQ(RegSetValueExW(created.get(), u"Marker", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&marker), 4),
            ERROR_SUCCESS);

  Key other_spelling;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\mixedCASE\\\u00e4RGER", 0, KEY_READ, other_spelling.out()),
            ERROR_SUCCESS);
  DWORD read = 0;
  DWORD size = sizeof read;
  EXPECT_EQ(RegQueryValueExW(other_spelling.get(), u"marker", nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(read, marker);
  EXPECT_EQ(create_disposition(HKEY_CURRENT_USER, u"software\\MIXEDCASE"), REG_OPENED_EXISTING_KEY);

  Key parent;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software", 0, KEY_READ, parent.out()), ERROR_SUCCESS);
  WCHAR name[64];
  DWORD length = 64;
  ASSERT_EQ(RegEnumKeyExW(parent.get(), 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name, length), u"MixedCase");
}

TEST_F(RegistryKeys, PathSyntax) {
  Key base;
  create_key(HKEY_CURRENT_USER, u"Software\\Paths", &base);
  const std::u16string longest(255, u'n');
  const std::u16string too_long(256, u'n');
  struct Case {
    std::u16string path;
    LONG create;
  } cases[] = {
      {u"Trailing\\", ERROR_SUCCESS},
      {u"A\\B", ERROR_SUCCESS},
      {u"\\Leading", ERROR_BAD_PATHNAME},
      {u"A\\\\B", ERROR_INVALID_PARAMETER},
      {u"\\", ERROR_BAD_PATHNAME},
      {longest, ERROR_SUCCESS},
      {too_long, ERROR_INVALID_PARAMETER},
      {u"Forward/Slash", ERROR_SUCCESS},
  };
  for (const auto& c : cases) {
    Key key;
    EXPECT_EQ(RegCreateKeyExW(base.get(), c.path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.out(), nullptr),
              c.create)
        << winplat::to_utf8(c.path);
  }
  EXPECT_EQ(open_result(base.get(), u"Trailing"), ERROR_SUCCESS);
  EXPECT_EQ(open_result(base.get(), u"Forward/Slash"), ERROR_SUCCESS);
  EXPECT_EQ(open_result(base.get(), u"Forward"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryKeys, TreesGoFiveHundredTwelveLevelsDeepAndDeleteWhole) {
  std::u16string deepest = u"Deep";
  for (int level = 2; level <= 512; ++level) deepest += u"\\k";
  const std::u16string too_deep = deepest + u"\\k";
  Key key;
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, too_deep.c_str(), 0, nullptr, 0, KEY_READ, nullptr, key.out(), nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(open_result(HKEY_CURRENT_USER, u"Deep"), ERROR_FILE_NOT_FOUND);  // nothing half made
  EXPECT_EQ(create_disposition(HKEY_CURRENT_USER, deepest.c_str()), REG_CREATED_NEW_KEY);
  EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, u"Deep"), ERROR_SUCCESS);
  EXPECT_EQ(open_result(HKEY_CURRENT_USER, u"Deep"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryKeys, MachineHivesAreFixed) {
  EXPECT_EQ(open_result(HKEY_LOCAL_MACHINE, u"SOFTWARE"), ERROR_SUCCESS);
  EXPECT_EQ(open_result(HKEY_LOCAL_MACHINE, u"system"), ERROR_SUCCESS);
  EXPECT_EQ(open_result(HKEY_USERS, u".DEFAULT"), ERROR_SUCCESS);
  Key key;
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"NewHive", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.out(), nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCreateKeyExW(HKEY_USERS, u"S-1-5-21", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.out(), nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(create_disposition(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Jiv\\{GUID}"), REG_CREATED_NEW_KEY);
  EXPECT_EQ(create_disposition(HKEY_CLASSES_ROOT, u"CLSID\\{GUID}\\InprocServer32"), REG_CREATED_NEW_KEY);
  EXPECT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, nullptr), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u""), ERROR_ACCESS_DENIED);
  EXPECT_EQ(open_result(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Jiv\\{GUID}"), ERROR_SUCCESS);
}

TEST_F(RegistryKeys, HivesAreSeparateTrees) {
  Key key;
  create_key(HKEY_CURRENT_USER, u"Software\\Classes\\HTTP", &key);
  EXPECT_EQ(open_result(HKEY_CLASSES_ROOT, u"HTTP"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(open_result(HKEY_LOCAL_MACHINE, u"Software\\Classes\\HTTP"), ERROR_FILE_NOT_FOUND);
}

class NotAKey : public winplat::HandleObject {};

TEST_F(RegistryKeys, BadHandlesAnswerInvalidHandle) {
  const HANDLE event_like = winplat::insert_handle(std::make_shared<NotAKey>());
  Key closed_key;
  create_key(HKEY_CURRENT_USER, u"Software\\Closed", &closed_key);
  const HKEY closed = closed_key.get();
  ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
  *closed_key.out() = nullptr;

  const HKEY bad[] = {nullptr, reinterpret_cast<HKEY>(0x1234), reinterpret_cast<HKEY>(event_like), closed,
                      reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000004u)))};
  for (const HKEY hkey : bad) {
    Key key;
    DWORD size = 0;
    EXPECT_EQ(RegOpenKeyExW(hkey, u"Software", 0, KEY_READ, key.out()), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExW(hkey, u"x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetValueExW(hkey, u"x", 0, REG_NONE, nullptr, 0), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(hkey), ERROR_INVALID_HANDLE);
  }
  CloseHandle(event_like);
}

TEST_F(RegistryKeys, PredefinedKeysOpenAsThemselvesAndNeverClose) {
  HKEY same = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"", 0, KEY_READ, &same), ERROR_SUCCESS);
  EXPECT_EQ(same, HKEY_CURRENT_USER);
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, nullptr, 0, KEY_READ, &same), ERROR_SUCCESS);
  EXPECT_EQ(same, HKEY_LOCAL_MACHINE);
  EXPECT_EQ(RegCreateKeyW(HKEY_CLASSES_ROOT, nullptr, &same), ERROR_SUCCESS);
  EXPECT_EQ(same, HKEY_CLASSES_ROOT);
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);

  // A predefined key kept in 32 bits still names its hive.
  const HKEY zero_extended = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u));
  Key key;
  create_key(zero_extended, u"Software\\ZeroExtended", &key);
  EXPECT_EQ(open_result(HKEY_CURRENT_USER, u"Software\\ZeroExtended"), ERROR_SUCCESS);
}

TEST_F(RegistryKeys, EmptySubkeyOpensTheSameKeyAgain) {
  Key key;
  create_key(HKEY_CURRENT_USER, u"Software\\Again", &key);
  Key again;
  ASSERT_EQ(RegOpenKeyExW(key.get(), u"", 0, KEY_READ, again.out()), ERROR_SUCCESS);
  EXPECT_NE(again.get(), key.get());
  HKEY same = nullptr;
  EXPECT_EQ(RegOpenKeyW(key.get(), nullptr, &same), ERROR_SUCCESS);
  EXPECT_EQ(same, key.get());
  Key created;
  ASSERT_EQ(RegCreateKeyW(key.get(), u"Child", created.out()), ERROR_SUCCESS);
  EXPECT_EQ(open_result(HKEY_CURRENT_USER, u"Software\\Again\\Child"), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(again.get()), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(again.get()), ERROR_INVALID_HANDLE);
  *again.out() = nullptr;
}

TEST_F(RegistryKeys, DeleteKeyRefusesAKeyWithSubkeys) {
  Key leaf;
  create_key(HKEY_CURRENT_USER, u"Software\\Parent\\Child", &leaf);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Parent"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(open_result(HKEY_CURRENT_USER, u"Software\\Parent\\Child"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Parent\\child"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Parent\\Child"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Parent"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryKeys, AHandleToADeletedKeyAnswersKeyDeleted) {
  Key stale;
  create_key(HKEY_CURRENT_USER, u"Software\\Doomed", &stale);
  const DWORD one = 1;
  ASSERT_EQ(RegSetValueExW(stale.get(), u"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Doomed"), ERROR_SUCCESS);
  // A new key of the same name is another key.
  Key successor;
  create_key(HKEY_CURRENT_USER, u"Software\\Doomed", &successor);

  const HKEY h = stale.get();
  DWORD size = 4;
  DWORD count = 0;
  WCHAR name[16];
  DWORD length = 16;
  Key child;
  EXPECT_EQ(RegQueryValueExW(h, u"v", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  EXPECT_EQ(RegSetValueExW(h, u"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_KEY_DELETED);
  EXPECT_EQ(RegDeleteValueW(h, u"v"), ERROR_KEY_DELETED);
  EXPECT_EQ(RegEnumKeyExW(h, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
  EXPECT_EQ(RegEnumValueW(h, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
  EXPECT_EQ(RegQueryInfoKeyW(h, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr),
            ERROR_KEY_DELETED);
  EXPECT_EQ(RegCreateKeyExW(h, u"Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, child.out(), nullptr),
            ERROR_KEY_DELETED);
  EXPECT_EQ(RegOpenKeyExW(h, u"", 0, KEY_READ, child.out()), ERROR_KEY_DELETED);
  EXPECT_EQ(RegFlushKey(h), ERROR_KEY_DELETED);
  EXPECT_EQ(RegQueryValueExW(successor.get(), u"v", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryKeys, DeleteTreeRemovesEverythingBelow) {
  Key top;
  create_key(HKEY_CURRENT_USER, u"Software\\Tree", &top);
  Key leaf;
  create_key(top.get(), u"A\\B\\C", &leaf);
  const DWORD one = 1;
  ASSERT_EQ(RegSetValueExW(top.get(), u"TopValue", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
            ERROR_SUCCESS);

  // Without a subkey, hKey stays and only its contents go.
  EXPECT_EQ(RegDeleteTreeW(top.get(), nullptr), ERROR_SUCCESS);
  DWORD subkeys = 9;
  DWORD values = 9;
  ASSERT_EQ(RegQueryInfoKeyW(top.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                             nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 0u);
  EXPECT_EQ(values, 0u);
  EXPECT_EQ(RegFlushKey(leaf.get()), ERROR_KEY_DELETED);

  Key again;
  create_key(top.get(), u"X\\Y", &again);
  EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\Tree"), ERROR_SUCCESS);
  EXPECT_EQ(open_result(HKEY_CURRENT_USER, u"Software\\Tree"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegFlushKey(top.get()), ERROR_KEY_DELETED);
  EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\Tree"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryKeys, DeleteTreeOfTheKeyItselfNeedsAccessToItsContents) {
  Key writer;
  create_key(HKEY_CURRENT_USER, u"Software\\Guarded\\Sub", &writer);
  const DWORD one = 1;
  Key guarded;
  create_key(HKEY_CURRENT_USER, u"Software\\Guarded", &guarded);
  ASSERT_EQ(RegSetValueExW(guarded.get(), u"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_SUCCESS);
  Key reader;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Guarded", 0, KEY_READ, reader.out()), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteTreeW(reader.get(), nullptr), ERROR_ACCESS_DENIED);
  Key setter;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Guarded", 0, KEY_SET_VALUE, setter.out()), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteTreeW(setter.get(), nullptr), ERROR_ACCESS_DENIED);
  EXPECT_EQ(open_result(HKEY_CURRENT_USER, u"Software\\Guarded\\Sub"), ERROR_SUCCESS);
}

TEST_F(RegistryKeys, CreateRefusesUnknownOptionsAndMissingArguments) {
  Key key;
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Opt", 0, nullptr, 0x4, KEY_ALL_ACCESS, nullptr,
                            key.out(), nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, nullptr, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.out(), nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Opt", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr,
                            nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(open_result(HKEY_CURRENT_USER, u"Software\\Opt"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Volatile", 0, nullptr, REG_OPTION_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, key.out(), nullptr),
            ERROR_SUCCESS);
}

}  // namespace
