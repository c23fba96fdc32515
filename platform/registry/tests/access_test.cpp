#include <gtest/gtest.h>

#include <string>

#include "base/winplat.h"
#include "registry/registry.h"
#include "registry/user_rights.h"
#include "registry_test_support.h"

using registry_test::create_key;
using registry_test::Key;
using registry_test::run_peer;
using winplat::testing::MachineRootTest;

namespace {

class RegistryAccess : public MachineRootTest {
 protected:
  void TearDown() override { winplat::set_user_is_administrator(true); }
};

struct Attempts {
  LONG query;
  LONG set;
  LONG enumerate;
};

Attempts attempt_everything(HKEY key) {
  const DWORD one = 1;
  DWORD size = 0;
  WCHAR name[32];
  DWORD length = 32;
  return {RegQueryValueExW(key, u"Existing", nullptr, nullptr, nullptr, &size),
          RegSetValueExW(key, u"Existing", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
          RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr)};
}

TEST_F(RegistryAccess, HandlesAllowWhatTheirAccessMaskGrants) {
  Key setup;
  create_key(HKEY_CURRENT_USER, u"Software\\Masks\\Child", &setup);
  Key parent;
  create_key(HKEY_CURRENT_USER, u"Software\\Masks", &parent);
  ASSERT_EQ(RegSetValueExW(parent.get(), u"Existing", 0, REG_NONE, nullptr, 0), ERROR_SUCCESS);

  constexpr LONG ok = ERROR_SUCCESS;
  constexpr LONG denied = ERROR_ACCESS_DENIED;
  struct Case {
    REGSAM mask;
    Attempts expected;
  } cases[] = {
      {KEY_READ, {ok, denied, ok}},
      {KEY_QUERY_VALUE, {ok, denied, denied}},
      {KEY_ENUMERATE_SUB_KEYS, {denied, denied, ok}},
      {KEY_WRITE, {denied, ok, denied}},
      {KEY_SET_VALUE, {denied, ok, denied}},
      {KEY_ALL_ACCESS, {ok, ok, ok}},
      {0x2001F, {ok, ok, ok}},
      {0x3001F, {ok, ok, ok}},
      {KEY_READ | KEY_WOW64_64KEY, {ok, denied, ok}},
      {0x80000000u /* GENERIC_READ */, {ok, denied, ok}},
      {0x40000000u /* GENERIC_WRITE */, {denied, ok, denied}},
      {0x02000000u /* MAXIMUM_ALLOWED */, {ok, ok, ok}},
      {0, {denied, denied, denied}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.mask);
    Key key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Masks", 0, c.mask, key.out()), ERROR_SUCCESS);
    const Attempts got = attempt_everything(key.get());
    EXPECT_EQ(got.query, c.expected.query);
    EXPECT_EQ(got.set, c.expected.set);
    EXPECT_EQ(got.enumerate, c.expected.enumerate);
  }
}

TEST_F(RegistryAccess, CreatingSubkeysDependsOnTheUserNotOnTheHandle) {
  Key reader;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\ReadOnly", 0, nullptr, 0, KEY_READ, nullptr, reader.out(),
                            nullptr),
            ERROR_SUCCESS);
  Key child;
  DWORD disposition = 0;
  EXPECT_EQ(RegCreateKeyExW(reader.get(), u"Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, child.out(),
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  EXPECT_EQ(RegDeleteKeyW(reader.get(), u"Child"), ERROR_SUCCESS);
}

TEST_F(RegistryAccess, AStandardUserReadsButCannotChangeTheMachine) {
  Key machine_key;
  create_key(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Jiv\\{GUID}\\Sub", &machine_key);
  Key classes_key;
  create_key(HKEY_CLASSES_ROOT, u"HTTP\\shell\\open\\command", &classes_key);
  const DWORD one = 1;
  Key writable_before;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Jiv", 0, KEY_WRITE, writable_before.out()), ERROR_SUCCESS);

  winplat::set_user_is_administrator(false);
  EXPECT_FALSE(winplat::user_is_administrator());

  for (const REGSAM mask : {KEY_WRITE, KEY_SET_VALUE, KEY_CREATE_SUB_KEY, KEY_ALL_ACCESS, REGSAM{0x2001F},
                            REGSAM{0x3001F}, REGSAM{0x00010000} /* DELETE */}) {
    SCOPED_TRACE(testing::Message() << std::hex << mask);
    Key key;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Jiv", 0, mask, key.out()), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"HTTP", 0, mask, key.out()), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Jiv", 0, nullptr, 0, mask, nullptr, key.out(), nullptr),
              ERROR_ACCESS_DENIED);
  }

  Key reader;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Jiv", 0, KEY_READ, reader.out()), ERROR_SUCCESS);
  DWORD subkeys = 0;
  EXPECT_EQ(RegQueryInfoKeyW(reader.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 1u);
  Key existing;
  DWORD disposition = 0;
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Jiv", 0, nullptr, 0, KEY_READ, nullptr, existing.out(),
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  Key missing;
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Jiv\\New", 0, nullptr, 0, KEY_READ, nullptr,
                            missing.out(), nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCreateKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Other", missing.out()), ERROR_ACCESS_DENIED);

  // The default access of RegOpenKeyW is what the user may have: reading.
  Key maximum;
  ASSERT_EQ(RegOpenKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Jiv", maximum.out()), ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(maximum.get(), u"None", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegSetValueExW(maximum.get(), u"V", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
            ERROR_ACCESS_DENIED);

  EXPECT_EQ(RegSetValueExW(HKEY_CLASSES_ROOT, nullptr, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Jiv\\{GUID}\\Sub"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Jiv"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteTreeW(HKEY_CLASSES_ROOT, u"HTTP"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Jiv\\Missing"), ERROR_FILE_NOT_FOUND);

  // Access is granted when a key is opened, as on Windows: a handle opened before keeps its rights.
  EXPECT_EQ(RegSetValueExW(writable_before.get(), u"V", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
            ERROR_SUCCESS);

  // The user's own hive stays writable.
  Key own;
  DWORD created = 0;
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Printers\\Information", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            own.out(), &created),
            ERROR_SUCCESS);
  EXPECT_EQ(created, REG_CREATED_NEW_KEY);

  winplat::set_user_is_administrator(true);
  Key again;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Jiv", 0, KEY_ALL_ACCESS, again.out()), ERROR_SUCCESS);
}

TEST_F(RegistryAccess, TheStandardUserSeamHoldsForEveryProcessOfTheRoot) {
  EXPECT_EQ(run_peer({"try-create", "HKLM", "SOFTWARE\\Probe"}).output, "0\n");
  winplat::set_user_is_administrator(false);
  EXPECT_EQ(run_peer({"try-create", "HKLM", "SOFTWARE\\Probe2"}).output, "5\n");
  EXPECT_EQ(run_peer({"try-create", "HKCU", "Software\\Probe"}).output, "0\n");
}

TEST_F(RegistryAccess, ConnectRegistryReachesOnlyThisComputer) {
  Key key;
  create_key(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers", &key);
  const std::u16string name = winplat::computer_name();
  std::u16string lower = name;
  for (auto& c : lower) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  const std::u16string unc = u"\\\\" + lower;
  for (const char16_t* machine : {static_cast<const char16_t*>(nullptr), u"", name.c_str(), lower.c_str(),
                                  unc.c_str()}) {
    SCOPED_TRACE(machine ? winplat::to_utf8(machine) : "NULL");
    HKEY remote = nullptr;
    ASSERT_EQ(RegConnectRegistryW(machine, HKEY_LOCAL_MACHINE, &remote), ERROR_SUCCESS);
    Key printers;
    EXPECT_EQ(RegOpenKeyExW(remote, u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers", 0, KEY_READ,
                            printers.out()),
              ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(remote), ERROR_SUCCESS);
    ASSERT_EQ(RegConnectRegistryW(machine, HKEY_USERS, &remote), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(remote), ERROR_SUCCESS);
  }

  for (const char16_t* machine : {u"\\\\PRINTSERVER01", u"PRINTSERVER01", u"\\\\", u"\\\\192.0.2.7"}) {
    SCOPED_TRACE(winplat::to_utf8(machine));
    HKEY remote = reinterpret_cast<HKEY>(0x1234);
    EXPECT_EQ(RegConnectRegistryW(machine, HKEY_LOCAL_MACHINE, &remote), ERROR_BAD_NETPATH);
    EXPECT_EQ(remote, nullptr);
  }
  HKEY remote = nullptr;
  EXPECT_EQ(RegConnectRegistryW(nullptr, HKEY_CURRENT_USER, &remote), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegConnectRegistryW(nullptr, HKEY_CLASSES_ROOT, &remote), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegConnectRegistryW(nullptr, key.get(), &remote), ERROR_INVALID_HANDLE);
}

}  // namespace
