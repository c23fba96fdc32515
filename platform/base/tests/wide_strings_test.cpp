#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "base/strings.h"

namespace {

TEST(WideStrings, CopyConcatenateAndMeasure) {
  WCHAR buffer[16];
  EXPECT_EQ(lstrcpyW(buffer, u"Drv"), buffer);
  EXPECT_EQ(lstrcatW(buffer, u"\\x64"), buffer);
  EXPECT_EQ(std::u16string(buffer), u"Drv\\x64");
  EXPECT_EQ(lstrlenW(buffer), 7);
  EXPECT_EQ(lstrlenW(nullptr), 0);

  // lstrcpyn keeps room for the terminator: at most n - 1 characters.
  WCHAR shortened[8] = u"#######";
  EXPECT_EQ(lstrcpynW(shortened, u"abcdef", 4), shortened);
  EXPECT_EQ(std::u16string(shortened), u"abc");
  EXPECT_EQ(shortened[4], u'#');
}

TEST(WideStrings, ComparisonsOrderWithoutCaseFirst) {
  EXPECT_EQ(lstrcmpiW(u"PrinterDriverData", u"printerdriverDATA"), 0);
  EXPECT_LT(lstrcmpiW(u"apple", u"Banana"), 0);
  EXPECT_GT(lstrcmpiW(u"b", u"A"), 0);
  EXPECT_EQ(lstrcmpiW(u"\u00c9T\u00c9", u"\u00e9t\u00e9"), 0);
  EXPECT_LT(lstrcmpW(u"a", u"A"), 0);  // equal letters: lower case first
  EXPECT_LT(lstrcmpW(u"a", u"B"), 0);
  EXPECT_LT(lstrcmpiW(nullptr, u"a"), 0);
  EXPECT_EQ(_wcsicmp(u"Key_Name", u"KEY_NAME"), 0);
  EXPECT_LT(_wcsicmp(u"ab", u"abc"), 0);
  EXPECT_EQ(_wcsnicmp(u"jivgdi01.hdi", u"JIVGDI99.HDI", 6), 0);
  EXPECT_NE(_wcsnicmp(u"jivgdi01.hdi", u"JIVGDI99.HDI", 7), 0);
}

TEST(WideStrings, CaseMappingOfTextsAndSingleCharacters) {
  WCHAR text[] = u"Gr\u00f6\u00dfe \u0101\u017e \u03b1\u0436 \u00ff";
  EXPECT_EQ(CharUpperW(text), text);
  EXPECT_EQ(std::u16string(text), u"GR\u00d6\u00dfE \u0100\u017d \u0391\u0416 \u0178");
  CharLowerW(text);
  EXPECT_EQ(std::u16string(text), u"gr\u00f6\u00dfe \u0101\u017e \u03b1\u0436 \u00ff");
  // A value below 0x10000 is one character, answered in place of a pointer.
  const auto single = reinterpret_cast<std::uintptr_t>(CharUpperW(reinterpret_cast<LPWSTR>(std::uintptr_t{u'q'})));
  EXPECT_EQ(single, std::uintptr_t{u'Q'});
  WCHAR no_case[] = u"\u00d7\u00f7 1-2";
  CharLowerW(no_case);
  EXPECT_EQ(std::u16string(no_case), u"\u00d7\u00f7 1-2");
}

TEST(WideStrings, NumbersFromAndToText) {
  struct {
    const char16_t* text;
    int value;
  } cases[] = {{u"42", 42},
               {u"  -17xyz", -17},
               {u"+8", 8},
               {u"abc", 0},
               {u"", 0},
               {u"2147483647", INT_MAX},
               {u"99999999999", INT_MAX},
               {u"-99999999999", INT_MIN}};
  for (const auto& c : cases) {
    EXPECT_EQ(_wtoi(c.text), c.value) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(_wtol(c.text), c.value);
  }
  WCHAR buffer[40];
  EXPECT_EQ(std::u16string(_itow(-1234, buffer, 10)), u"-1234");
  EXPECT_EQ(std::u16string(_itow(255, buffer, 16)), u"ff");
  EXPECT_EQ(std::u16string(_itow(-1, buffer, 16)), u"ffffffff");
  EXPECT_EQ(std::u16string(_itow(0, buffer, 2)), u"0");
}

}  // namespace
