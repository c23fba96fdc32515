#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/filetime.h"
#include "base/winplat.h"
#include "registry/registry.h"
#include "registry_test_support.h"

using registry_test::bytes_of;
using registry_test::create_key;
using registry_test::Key;
using winplat::testing::MachineRootTest;

namespace {

class RegistryEnumeration : public MachineRootTest {
 protected:
  void SetUp() override { create_key(HKEY_CURRENT_USER, u"Software\\Listing", &key_); }
  HKEY key() const { return key_.get(); }

 private:
  Key key_;
};

std::vector<std::u16string> subkey_names(HKEY key) {
  std::vector<std::u16string> names;
  WCHAR name[513];
  for (DWORD index = 0;; ++index) {
    DWORD length = 513;
    const LONG result = RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) return names;
    EXPECT_EQ(result, ERROR_SUCCESS);
    if (result != ERROR_SUCCESS) return names;
    names.emplace_back(name, length);
  }
}

TEST_F(RegistryEnumeration, SubkeysComeInNameOrderSpelledAsCreated) {
  for (const char16_t* name : {u"beta", u"Alpha", u"gamma", u"DELTA", u"\u00e9t\u00e9"}) {
    Key child;
    create_key(key(), name, &child);
  }
  Key grandchild;
  create_key(key(), u"beta\\inner", &grandchild);
  const std::vector<std::u16string> expected{u"Alpha", u"beta", u"DELTA", u"gamma", u"\u00e9t\u00e9"};
  EXPECT_EQ(subkey_names(key()), expected);
  EXPECT_EQ(subkey_names(key()), expected);  // stable
}

TEST_F(RegistryEnumeration, SubkeyNameBufferRules) {
  Key child;
  create_key(key(), u"Eleven_Char", &child);
  WCHAR name[32];
  DWORD length = 11;  // no room for the terminator
  EXPECT_EQ(RegEnumKeyExW(key(), 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  EXPECT_EQ(length, 11u);
  length = 12;
  FILETIME written{};
  WCHAR key_class[4] = {u'x'};
  DWORD class_length = 4;
  ASSERT_EQ(RegEnumKeyExW(key(), 0, name, &length, nullptr, key_class, &class_length, &written), ERROR_SUCCESS);
  EXPECT_EQ(length, 11u);
  EXPECT_EQ(std::u16string(name), u"Eleven_Char");
  EXPECT_EQ(class_length, 0u);
  EXPECT_EQ(key_class[0], u'\0');
  EXPECT_NE(written.dwHighDateTime, 0u);
  length = 32;
  EXPECT_EQ(RegEnumKeyExW(key(), 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(RegEnumKeyExW(key(), 0, nullptr, &length, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegEnumKeyExW(key(), 0, name, nullptr, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryEnumeration, ValuesComeInCreationOrderWithTheirSizes) {
  const std::vector<BYTE> text = bytes_of(std::u16string(u"driver.def\0", 11));
  const DWORD number = 42;
  ASSERT_EQ(RegSetValueExW(key(), u"Zeta", 0, REG_SZ, text.data(), static_cast<DWORD>(text.size())), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key(), u"alpha", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key(), u"Mid", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);

  struct Expected {
    std::u16string name;
    DWORD type;
    DWORD size;
  } expected[] = {{u"Zeta", REG_SZ, 22}, {u"alpha", REG_DWORD, 4}, {u"Mid", REG_BINARY, 0}};
  for (DWORD index = 0; index < 3; ++index) {
    SCOPED_TRACE(index);
    WCHAR name[16];
    DWORD length = 16;
    DWORD type = 0;
    DWORD size = 0;
    ASSERT_EQ(RegEnumValueW(key(), index, name, &length, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name, length), expected[index].name);
    EXPECT_EQ(type, expected[index].type);
    EXPECT_EQ(size, expected[index].size);
  }
  WCHAR name[16];
  DWORD length = 16;
  EXPECT_EQ(RegEnumValueW(key(), 3, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

  // Deleting a value moves the later ones up; setting it again puts it at the end.
  ASSERT_EQ(RegDeleteValueW(key(), u"Zeta"), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key(), u"ZETA", 0, REG_SZ, text.data(), static_cast<DWORD>(text.size())), ERROR_SUCCESS);
  std::vector<std::u16string> order;
  for (DWORD index = 0;; ++index) {
    length = 16;
    if (RegEnumValueW(key(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    order.emplace_back(name, length);
  }
  EXPECT_EQ(order, (std::vector<std::u16string>{u"alpha", u"Mid", u"ZETA"}));
}

TEST_F(RegistryEnumeration, ValueBufferRules) {
  const std::vector<BYTE> text = bytes_of(std::u16string(u"abc\0", 4));
  ASSERT_EQ(RegSetValueExW(key(), u"Name7ch", 0, REG_SZ, text.data(), 8), ERROR_SUCCESS);
  struct Case {
    DWORD name_capacity;
    bool with_data;
    DWORD data_capacity;
    LONG result;
    DWORD name_reported;
    DWORD data_reported;
  } cases[] = {
      {8, false, 0, ERROR_SUCCESS, 7, 8},    // size only
      {8, true, 8, ERROR_SUCCESS, 7, 8},     // exact fit
      {8, true, 7, ERROR_MORE_DATA, 7, 8},   // data short: the size needed
      {7, true, 8, ERROR_MORE_DATA, 7, 8},   // name short: no room for the terminator
      {1, false, 0, ERROR_MORE_DATA, 1, 0},  // name short, nothing else touched
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name_capacity << "/" << c.data_capacity);
    WCHAR name[16] = {};
    DWORD name_length = c.name_capacity;
    BYTE data[16] = {};
    DWORD size = c.data_capacity;
    EXPECT_EQ(RegEnumValueW(key(), 0, name, &name_length, nullptr, nullptr, c.with_data ? data : nullptr, &size),
              c.result);
    EXPECT_EQ(name_length, c.name_reported);
    EXPECT_EQ(size, c.data_reported);
    if (c.result == ERROR_SUCCESS && c.with_data) {
      EXPECT_EQ(std::vector<BYTE>(data, data + 8), text);
    }
  }
  WCHAR name[16];
  DWORD length = 16;
  BYTE data[4];
  EXPECT_EQ(RegEnumValueW(key(), 0, name, &length, nullptr, nullptr, data, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegEnumValueW(key(), 0, nullptr, &length, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryEnumeration, QueryInfoKeyCountsAndLongestNames) {
  DWORD subkeys = 9, longest_subkey = 9, values = 9, longest_value_name = 9, longest_data = 9;
  auto query = [&] {
    return RegQueryInfoKeyW(key(), nullptr, nullptr, nullptr, &subkeys, &longest_subkey, nullptr, &values,
                            &longest_value_name, &longest_data, nullptr, nullptr);
  };
  ASSERT_EQ(query(), ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 0u);
  EXPECT_EQ(longest_subkey, 0u);
  EXPECT_EQ(values, 0u);
  EXPECT_EQ(longest_value_name, 0u);
  EXPECT_EQ(longest_data, 0u);

  for (const char16_t* name : {u"A", u"Longest_Subkey_Name", u"Mid_Name"}) {
    Key child;
    create_key(key(), name, &child);
  }
  Key grandchild;
  create_key(key(), u"A\\A_much_longer_grandchild_name_that_does_not_count", &grandchild);
  const std::vector<BYTE> big(300, 1);
  const std::int64_t before_ms = winplat::clock::wall_ms();
  ASSERT_EQ(RegSetValueExW(key(), u"Short", 0, REG_BINARY, big.data(), 300), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key(), u"The_Longest_Value_Name", 0, REG_BINARY, big.data(), 12), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key(), nullptr, 0, REG_BINARY, big.data(), 1), ERROR_SUCCESS);

  ASSERT_EQ(query(), ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 3u);
  EXPECT_EQ(longest_subkey, 19u);
  EXPECT_EQ(values, 3u);
  EXPECT_EQ(longest_value_name, 22u);
  EXPECT_EQ(longest_data, 300u);

  WCHAR key_class[2] = {u'x', u'x'};
  DWORD class_length = 2;
  FILETIME written{};
  ASSERT_EQ(RegQueryInfoKeyW(key(), key_class, &class_length, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, &written),
            ERROR_SUCCESS);
  EXPECT_EQ(class_length, 0u);
  EXPECT_EQ(key_class[0], u'\0');
  // The last write is the time of the last value written, in 100 ns units since 1601.
  const auto written_ms = static_cast<std::int64_t>((winplat::filetime_value(written) - winplat::kFileTimeAtUnixEpoch) /
                                                    10000);
  EXPECT_GE(written_ms, before_ms);
  EXPECT_LE(written_ms, winplat::clock::wall_ms());
}

}  // namespace
