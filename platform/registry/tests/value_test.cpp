#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registry/registry.h"
#include "registry_test_support.h"

using registry_test::bytes_of;
using registry_test::create_key;
using registry_test::dword_bytes;
using registry_test::Key;
using winplat::testing::MachineRootTest;

namespace {

class RegistryValues : public MachineRootTest {
 protected:
  void SetUp() override { create_key(HKEY_CURRENT_USER, u"Software\\Values", &key_); }
  HKEY key() const { return key_.get(); }

  LONG set(const char16_t* name, DWORD type, const std::vector<BYTE>& data) {
    return RegSetValueExW(key(), name, 0, type, data.data(), static_cast<DWORD>(data.size()));
  }

 private:
  Key key_;
};

std::vector<BYTE> text_with_terminators(std::u16string_view text, std::size_t terminators) {
  return bytes_of(std::u16string(text) + std::u16string(terminators, u'\0'));
}

TEST_F(RegistryValues, EveryTypeComesBackByteForByte) {
  std::vector<BYTE> binary(1000);
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<BYTE>(i * 7);
  const std::vector<BYTE> qword{0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01};
  struct Case {
    const char16_t* name;
    DWORD type;
    std::vector<BYTE> data;
  } cases[] = {
      {u"Text", REG_SZ, text_with_terminators(u"C:\\Jiv\\model.def", 1)},
      {u"TextWithoutTerminator", REG_SZ, text_with_terminators(u"no terminator", 0)},
      {u"TextPaddedByTwo", REG_SZ, text_with_terminators(u"padded", 2)},
      {u"TextOddBytes", REG_SZ, {'A', 0, 'B'}},
      {u"Expandable", REG_EXPAND_SZ, text_with_terminators(u"%SystemRoot%\\system32", 1)},
      {u"Multi", REG_MULTI_SZ, bytes_of(std::u16string(u"first\0second\0\0", 14))},
      {u"Number", REG_DWORD, dword_bytes(0x12345678)},
      {u"ShortNumber", REG_DWORD, {1, 2}},
      {u"Big", REG_QWORD, qword},
      {u"Blob", REG_BINARY, binary},
      {u"EmptyBlob", REG_BINARY, {}},
      {u"Nothing", REG_NONE, {}},
      {u"NothingWithBytes", REG_NONE, {9, 8, 7}},
      {u"OwnType", 0x1234, {1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) ASSERT_EQ(set(c.name, c.type, c.data), ERROR_SUCCESS) << winplat::to_utf8(c.name);

  for (const auto& c : cases) {
    SCOPED_TRACE(winplat::to_utf8(c.name));
    DWORD type = 0xFFFF;
    DWORD size = 0;
    ASSERT_EQ(RegQueryValueExW(key(), c.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(size, c.data.size());
    // Room to spare shows that nothing (no terminator) is written past the stored bytes.
    std::vector<BYTE> buffer(c.data.size() + 4, 0xCC);
    size = static_cast<DWORD>(buffer.size());
    ASSERT_EQ(RegQueryValueExW(key(), c.name, nullptr, &type, buffer.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(size, c.data.size());
    EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + size), c.data);
    EXPECT_EQ(std::vector<BYTE>(buffer.begin() + size, buffer.end()), std::vector<BYTE>(4, 0xCC));
  }
}

TEST_F(RegistryValues, SizeQueriesAndShortBuffers) {
  const std::vector<BYTE> ten = text_with_terminators(u"abcd", 1);
  ASSERT_EQ(ten.size(), 10u);
  ASSERT_EQ(set(u"Ten", REG_SZ, ten), ERROR_SUCCESS);
  struct Case {
    bool with_buffer;
    DWORD capacity;
    LONG result;
    DWORD reported;
    bool copied;
  } cases[] = {
      {false, 0, ERROR_SUCCESS, 10, false},  {false, 3, ERROR_SUCCESS, 10, false},
      {true, 0, ERROR_MORE_DATA, 10, false}, {true, 9, ERROR_MORE_DATA, 10, false},
      {true, 10, ERROR_SUCCESS, 10, true},   {true, 11, ERROR_SUCCESS, 10, true},
      {true, 20, ERROR_SUCCESS, 10, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "buffer " << c.with_buffer << " capacity " << c.capacity);
    std::vector<BYTE> buffer(c.capacity + 1, 0xCC);
    DWORD size = c.capacity;
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExW(key(), u"Ten", nullptr, &type, c.with_buffer ? buffer.data() : nullptr, &size),
              c.result);
    EXPECT_EQ(size, c.reported);
    EXPECT_EQ(type, REG_SZ);
    if (c.copied) {
      EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + 10), ten);
    }
  }
  // Only asking whether the value exists.
  EXPECT_EQ(RegQueryValueExW(key(), u"Ten", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  BYTE byte = 0;
  EXPECT_EQ(RegQueryValueExW(key(), u"Ten", nullptr, nullptr, &byte, nullptr), ERROR_INVALID_PARAMETER);
  DWORD reserved = 0;
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(key(), u"Ten", &reserved, nullptr, nullptr, &size), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryValues, MissingValuesAnswerFileNotFound) {
  DWORD size = 77;
  DWORD type = 77;
  EXPECT_EQ(RegQueryValueExW(key(), u"Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(size, 77u);
  EXPECT_EQ(RegDeleteValueW(key(), u"Missing"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegQueryValueExW(key(), nullptr, nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryValues, NullAndEmptyNamesAreTheDefaultValue) {
  ASSERT_EQ(set(nullptr, REG_SZ, text_with_terminators(u"default", 1)), ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(key(), u"", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 16u);
  ASSERT_EQ(set(u"", REG_DWORD, dword_bytes(5)), ERROR_SUCCESS);
  DWORD type = 0;
  EXPECT_EQ(RegQueryValueExW(key(), nullptr, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(RegDeleteValueW(key(), nullptr), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(key(), u"", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryValues, ValueNamesAreCaseInsensitiveAndKeepTheirFirstSpelling) {
  ASSERT_EQ(set(u"PaperSize", REG_DWORD, dword_bytes(1)), ERROR_SUCCESS);
  ASSERT_EQ(set(u"PAPERSIZE", REG_BINARY, {4, 3}), ERROR_SUCCESS);  // overwrites, type and all
  DWORD type = 0;
  BYTE data[8] = {};
  DWORD size = sizeof data;
  ASSERT_EQ(RegQueryValueExW(key(), u"papersize", nullptr, &type, data, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(data[0], 4);

  WCHAR name[32];
  DWORD length = 32;
  ASSERT_EQ(RegEnumValueW(key(), 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name, length), u"PaperSize");
  length = 32;
  EXPECT_EQ(RegEnumValueW(key(), 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(RegDeleteValueW(key(), u"PAPERsize"), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(key(), u"PaperSize", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryValues, SetRefusesDataWithoutBytesAndOverlongNames) {
  EXPECT_EQ(RegSetValueExW(key(), u"NoBytes", 0, REG_BINARY, nullptr, 4), ERROR_NOACCESS);
  EXPECT_EQ(RegSetValueExW(key(), u"Empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
  const std::u16string longest(16383, u'v');
  const std::u16string too_long(16384, u'v');
  EXPECT_EQ(RegSetValueExW(key(), longest.c_str(), 0, REG_NONE, nullptr, 0), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(key(), too_long.c_str(), 0, REG_NONE, nullptr, 0), ERROR_INVALID_PARAMETER);
  const char16_t lone_surrogate[] = {u'a', 0xD800, u'b', 0};
  EXPECT_EQ(RegSetValueExW(key(), lone_surrogate, 0, REG_NONE, nullptr, 0), ERROR_NO_UNICODE_TRANSLATION);
}

TEST_F(RegistryValues, LastWriterWins) {
  for (DWORD i = 0; i < 5; ++i) ASSERT_EQ(set(u"Counter", REG_DWORD, dword_bytes(i)), ERROR_SUCCESS);
  DWORD value = 0;
  DWORD size = sizeof value;
  ASSERT_EQ(RegQueryValueExW(key(), u"Counter", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(value, 4u);
}

}  // namespace
