#include "base/message_text.h"

#include <gtest/gtest.h>

#include <string>

#include "base/memory.h"

namespace {

constexpr DWORD kSystem = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;

TEST(MessageText, SystemTextsEndInALineBreakAndCountTheirCharacters) {
  struct Case {
    DWORD error;
    std::u16string text;
  } cases[] = {
      {ERROR_SUCCESS, u"The operation completed successfully.\r\n"},
      {ERROR_ACCESS_DENIED, u"Access is denied.\r\n"},
      {ERROR_NOT_SUPPORTED, u"The request is not supported.\r\n"},
      {ERROR_INVALID_PARAMETER, u"The parameter is incorrect.\r\n"},
      {ERROR_INVALID_HANDLE, u"The handle is invalid.\r\n"},
  };
  for (const Case& c : cases) {
    WCHAR buffer[128];
    const DWORD written = FormatMessageW(kSystem, nullptr, c.error, 0, buffer, 128, nullptr);
    EXPECT_EQ(written, c.text.size()) << c.error;
    EXPECT_EQ(std::u16string(buffer), c.text) << c.error;
  }
}

TEST(MessageText, AnAllocatedTextIsALocalBlockOfAtLeastTheAskedSize) {
  WCHAR* text = nullptr;
  const DWORD written = FormatMessageW(kSystem | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, ERROR_FILE_NOT_FOUND,
                                       0x0409, reinterpret_cast<LPWSTR>(&text), 100, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text), u"The system cannot find the file specified.\r\n");
  EXPECT_EQ(written, 44u);
  EXPECT_GE(LocalSize(text), 100 * sizeof(WCHAR));
  EXPECT_EQ(LocalFree(text), nullptr);
}

TEST(MessageText, TheFullWidthMaskLeavesTheLineEndOff) {
  WCHAR buffer[64];
  EXPECT_EQ(FormatMessageW(kSystem | FORMAT_MESSAGE_MAX_WIDTH_MASK, nullptr, ERROR_ACCESS_DENIED, 0, buffer, 64,
                           nullptr),
            17u);
  EXPECT_EQ(std::u16string(buffer), u"Access is denied.");
}

TEST(MessageText, FailuresAnswerZeroWithTheirReason) {
  WCHAR buffer[64] = u"untouched";
  WCHAR small[10] = u"untouched";
  struct Case {
    DWORD flags;
    DWORD id;
    DWORD language;
    WCHAR* buffer;
    DWORD size;
    DWORD error;
  } cases[] = {
      {kSystem, 0x7FFF, 0, buffer, 64, ERROR_MR_MID_NOT_FOUND},
      {kSystem, ERROR_ACCESS_DENIED, 0x0407, buffer, 64, ERROR_RESOURCE_LANG_NOT_FOUND},
      {kSystem, ERROR_ACCESS_DENIED, 0, small, 10, ERROR_INSUFFICIENT_BUFFER},
      {kSystem, ERROR_ACCESS_DENIED, 0, buffer, 19, ERROR_INSUFFICIENT_BUFFER},  // no room for the terminator
      {FORMAT_MESSAGE_FROM_STRING, 0, 0, buffer, 64, ERROR_NOT_SUPPORTED},
      {FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_FROM_HMODULE, 5, 0, buffer, 64, ERROR_NOT_SUPPORTED},
      {kSystem, ERROR_ACCESS_DENIED, 0, nullptr, 64, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(FormatMessageW(c.flags, nullptr, c.id, c.language, c.buffer, c.size, nullptr), 0u) << c.id;
    EXPECT_EQ(GetLastError(), c.error) << c.id;
  }
  EXPECT_EQ(std::u16string(buffer), u"untouched");
  EXPECT_EQ(std::u16string(small), u"untouched");
}

}  // namespace
