#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/strings.h"
#include "base/winplat.h"

namespace {

struct ToWideCase {
  const char* label;
  UINT code_page;
  DWORD flags;
  std::string input;
  int input_count;  // -1: up to and with the terminator
  int output_size;
  int expected_result;
  DWORD expected_error;  // checked when the call fails
  std::u16string expected_output;
};

TEST(CodePages, MultiByteToWideCharFollowsTheWindowsRules) {
  const ToWideCase cases[] = {
      {"size query with terminator", CP_ACP, 0, "abc", -1, 0, 4, 0, u""},
      {"with terminator", CP_ACP, 0, "abc", -1, 4, 4, 0, std::u16string(u"abc\0", 4)},
      {"counted, no terminator", CP_ACP, 0, "abc", 3, 3, 3, 0, u"abc"},
      {"short buffer", CP_ACP, 0, "abc", -1, 3, 0, ERROR_INSUFFICIENT_BUFFER, u""},
      {"1252 high range", 1252, 0, "\x80\xE9\x9F", 3, 8, 3, 0, u"\u20AC\u00E9\u0178"},
      {"utf-8 with a pair", CP_UTF8, 0, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 10, 8, 5, 0,
       u"A\u00E9\u20AC\U0001F600"},
      {"utf-8 byte order mark kept", CP_UTF8, MB_ERR_INVALID_CHARS, "\xEF\xBB\xBFx", 4, 8, 2, 0, u"\uFEFFx"},
      {"invalid utf-8 refused", CP_UTF8, MB_ERR_INVALID_CHARS,
       "a\xFF"
       "b",
       3, 8, 0, ERROR_NO_UNICODE_TRANSLATION, u""},
      {"invalid utf-8 replaced", CP_UTF8, 0,
       "a\xFF"
       "b",
       3, 8, 3, 0, u"a\uFFFDb"},
      {"truncated utf-8 refused", CP_UTF8, MB_ERR_INVALID_CHARS, "\xE2\x82", 2, 8, 0, ERROR_NO_UNICODE_TRANSLATION,
       u""},
      {"utf-8 takes no other flags", CP_UTF8, MB_PRECOMPOSED, "a", 1, 8, 0, ERROR_INVALID_FLAGS, u""},
      {"empty input", CP_ACP, 0, "a", 0, 8, 0, ERROR_INVALID_PARAMETER, u""},
      {"unknown code page", 50000, 0, "a", 1, 8, 0, ERROR_INVALID_PARAMETER, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<WCHAR> out(static_cast<std::size_t>(c.output_size) + 1, u'#');
    SetLastError(0);
    const int result = MultiByteToWideChar(c.code_page, c.flags, c.input.c_str(), c.input_count,
                                           c.output_size ? out.data() : nullptr, c.output_size);
    EXPECT_EQ(result, c.expected_result);
    if (result == 0) {
      EXPECT_EQ(GetLastError(), c.expected_error);
    } else if (c.output_size) {
      EXPECT_EQ(std::u16string(out.data(), static_cast<std::size_t>(result)), c.expected_output);
      EXPECT_EQ(out[static_cast<std::size_t>(result)], u'#') << "wrote past the result";
    }
  }
}

struct ToMultiByteCase {
  const char* label;
  UINT code_page;
  DWORD flags;
  std::u16string input;
  int input_count;
  int output_size;
  const char* default_char;
  int expected_result;
  DWORD expected_error;
  std::string expected_output;
  BOOL expected_used_default;
};

TEST(CodePages, WideCharToMultiByteFollowsTheWindowsRules) {
  const std::u16string lone_surrogate(1, char16_t(0xD800));
  const ToMultiByteCase cases[] = {
      {"size query with terminator", CP_ACP, 0, u"abc", -1, 0, nullptr, 4, 0, "", FALSE},
      {"mapped high range", CP_ACP, 0, u"\u20ACx", -1, 8, nullptr, 3, 0, std::string("\x80x\0", 3), FALSE},
      {"unmappable takes '?'", 1252, 0, u"\u4E00y", 2, 8, nullptr, 2, 0, "?y", TRUE},
      {"unmappable takes the default", 1252, 0, u"\u4E00y", 2, 8, "#", 2, 0, "#y", TRUE},
      {"a real question mark is no default", 1252, 0, u"?", 1, 8, nullptr, 1, 0, "?", FALSE},
      {"only unmappable characters take the default", 1252, 0, u"?\u4E00?\u00E9", 4, 8, "#", 4, 0, "?#?\xE9", TRUE},
      {"a lone surrogate is unmappable", CP_ACP, 0, lone_surrogate + u"z", 2, 8, "#", 2, 0, "#z", TRUE},
      {"short buffer", CP_ACP, 0, u"abc", 3, 2, nullptr, 0, ERROR_INSUFFICIENT_BUFFER, "", FALSE},
      {"utf-8", CP_UTF8, 0, u"\u00E9\U0001F600", 3, 8, nullptr, 6, 0, "\xC3\xA9\xF0\x9F\x98\x80", FALSE},
      {"lone surrogate replaced", CP_UTF8, 0, lone_surrogate, 1, 8, nullptr, 3, 0, "\xEF\xBF\xBD", FALSE},
      {"lone surrogate refused", CP_UTF8, WC_ERR_INVALID_CHARS, lone_surrogate, 1, 8, nullptr, 0,
       ERROR_NO_UNICODE_TRANSLATION, "", FALSE},
      {"utf-8 has no default character", CP_UTF8, 0, u"a", 1, 8, "#", 0, ERROR_INVALID_PARAMETER, "", FALSE},
      {"ansi refuses the utf-8 flag", CP_ACP, WC_ERR_INVALID_CHARS, u"a", 1, 8, nullptr, 0, ERROR_INVALID_FLAGS, "",
       FALSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<char> out(static_cast<std::size_t>(c.output_size) + 1, '#');
    BOOL used_default = 7;
    const bool wants_used = c.code_page != CP_UTF8;
    SetLastError(0);
    const int result =
        WideCharToMultiByte(c.code_page, c.flags, c.input.c_str(), c.input_count, c.output_size ? out.data() : nullptr,
                            c.output_size, c.default_char, wants_used ? &used_default : nullptr);
    EXPECT_EQ(result, c.expected_result);
    if (result == 0) {
      EXPECT_EQ(GetLastError(), c.expected_error);
    } else if (c.output_size) {
      EXPECT_EQ(std::string(out.data(), static_cast<std::size_t>(result)), c.expected_output);
      EXPECT_EQ(out[static_cast<std::size_t>(result)], '#') << "wrote past the result";
      if (wants_used) {
        EXPECT_EQ(used_default, c.expected_used_default);
      }
    }
  }
}

TEST(CodePages, TwoCallConversionRoundTrips) {
  const std::u16string text = u"Pr\u00fcfbericht \u20AC 12";
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<std::size_t>(bytes), '\0');
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, ansi.data(), bytes, nullptr, nullptr), bytes);
  const int chars = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, nullptr, 0);
  std::u16string back(static_cast<std::size_t>(chars), u'\0');
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, back.data(), chars), chars);
  back.pop_back();
  EXPECT_EQ(back, text);
}

}  // namespace
