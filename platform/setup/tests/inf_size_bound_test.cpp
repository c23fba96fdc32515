// INF files are read whole into memory, so a file over the bound does not open and is not published; one of
// exactly the bound's size still does. String tokens cannot make a small file's text outgrow its bounds: a key,
// field or line text over MAX_INF_STRING_LENGTH is a syntax error of its line, a document over its bound a
// lack of memory.

#include <gtest/gtest.h>

#include "inf_test_support.h"
#include "setup/inf_file.h"
#include "testing/machine_root_fixture.h"

namespace {

using setup_tests::kVersionHead;
using setup_tests::write_file;

class InfSizeBoundTest : public winplat::testing::MachineRootTest {
 protected:
  // A valid printer INF padded with comment lines to exactly `size` bytes.
  static std::string InfOfSize(std::size_t size) {
    std::string text = std::string(kVersionHead) + "Class=Printer\r\n";
    const std::string comment = ";" + std::string(1021, 'x') + "\r\n";  // 1024 bytes a line
    while (text.size() + comment.size() <= size) text += comment;
    text += std::string(size - text.size(), ' ');
    return text;
  }
};

TEST_F(InfSizeBoundTest, AFileOverTheBoundDoesNotOpen) {
  struct Case {
    std::size_t size;
    DWORD error;  // NO_ERROR: it opens
  };
  for (const Case& c : {Case{winplat::inf::kMaxFileBytes, NO_ERROR},
                        Case{winplat::inf::kMaxFileBytes + 1, static_cast<DWORD>(ERROR_FILE_TOO_LARGE)}}) {
    SCOPED_TRACE(c.size);
    const std::u16string path = write_file(u"C:\\pkg\\large.inf", InfOfSize(c.size));
    UINT error_line = 99;
    SetLastError(NO_ERROR);
    HINF inf = SetupOpenInfFileW(path.c_str(), nullptr, INF_STYLE_WIN4, &error_line);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(error_line, 0u);
    if (c.error == NO_ERROR) {
      ASSERT_NE(inf, INVALID_HANDLE_VALUE);
      INFCONTEXT context{};
      EXPECT_TRUE(SetupFindFirstLineW(inf, u"version", u"class", &context));
      SetupCloseInfFile(inf);
    } else {
      EXPECT_EQ(inf, INVALID_HANDLE_VALUE);
    }
  }
}

TEST_F(InfSizeBoundTest, AFileOverTheBoundIsNotPublished) {
  const std::u16string path = write_file(u"C:\\pkg\\large.inf", InfOfSize(winplat::inf::kMaxFileBytes + 1));
  char16_t published[MAX_PATH] = {};
  EXPECT_FALSE(SetupCopyOEMInfW(path.c_str(), nullptr, SPOST_NONE, SP_COPY_NOOVERWRITE, published, MAX_PATH, nullptr,
                                nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_TOO_LARGE));
  EXPECT_FALSE(setup_tests::exists(winplat::windows_folder() + u"\\inf\\oem0.inf"));
}

// An INF whose [Strings] value `token` is `value_length` characters long, with `body` after its head.
std::string InfWithToken(std::size_t value_length, const std::string& body) {
  return std::string(kVersionHead) + "Class=Printer\r\n[Strings]\r\ntoken=\"" + std::string(value_length, 'v') +
         "\"\r\n[Body]\r\n" + body;
}

std::string Repeated(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST_F(InfSizeBoundTest, SubstitutedTextsStayWithinTheStringBound) {
  constexpr std::size_t kLongest = MAX_INF_STRING_LENGTH - 1;
  struct SubstitutionCase {
    const char* what;
    std::string inf;
    DWORD error;  // NO_ERROR: it opens
    UINT error_line;
  };
  const SubstitutionCase cases[] = {
      {"a field of the longest length", InfWithToken(kLongest - 2, "key=ab%token%\r\n"), NO_ERROR, 0},
      {"a field one longer", InfWithToken(kLongest - 2, "key=abc%token%\r\n"), ERROR_GENERAL_SYNTAX, 7},
      {"a line of the longest length", InfWithToken(2047, "key=%token%,%token%\r\n"), NO_ERROR, 0},
      {"a line one longer", InfWithToken(2047, "key=%token%,%token%a\r\n"), ERROR_GENERAL_SYNTAX, 7},
      {"a key one longer", InfWithToken(kLongest, "%token%a=1\r\n"), ERROR_GENERAL_SYNTAX, 7},
      {"a string used thousands of times on a line", InfWithToken(100000, "key=" + Repeated("%token%", 3000)),
       ERROR_GENERAL_SYNTAX, 5},
      {"a document over its bound", InfWithToken(4000, Repeated("key=%token%\r\n", 4200)), ERROR_NOT_ENOUGH_MEMORY,
       0},
  };
  for (const SubstitutionCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string path = write_file(u"C:\\pkg\\tokens.inf", c.inf);
    UINT error_line = 99;
    SetLastError(NO_ERROR);
    HINF inf = SetupOpenInfFileW(path.c_str(), nullptr, INF_STYLE_WIN4, &error_line);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(error_line, c.error_line);
    if (c.error == NO_ERROR) {
      ASSERT_NE(inf, INVALID_HANDLE_VALUE);
      INFCONTEXT context{};
      ASSERT_TRUE(SetupFindFirstLineW(inf, u"Body", u"key", &context));
      EXPECT_EQ(setup_tests::line_text(context).size(), kLongest);
      SetupCloseInfFile(inf);
    } else {
      EXPECT_EQ(inf, INVALID_HANDLE_VALUE);
    }
  }
}

// Every key of a section of a hundred thousand lines is found, each by its first line and ignoring case, at a
// size where a search through the section for each key would take far too long to go unnoticed.
TEST_F(InfSizeBoundTest, EveryKeyOfALargeSectionIsFoundByItsFirstLine) {
  constexpr int kKeys = 100000;
  std::string body;
  for (int i = 0; i < kKeys; ++i) body += "Key" + std::to_string(i) + " = first" + std::to_string(i) + "\r\n";
  body += "KEY7 = second\r\n";
  const std::u16string path = write_file(u"C:\\pkg\\keys.inf", InfWithToken(1, body));
  HINF inf = SetupOpenInfFileW(path.c_str(), nullptr, INF_STYLE_WIN4, nullptr);
  ASSERT_NE(inf, INVALID_HANDLE_VALUE);
  int found = 0;
  for (int i = 0; i < kKeys; ++i) {
    const std::string number = std::to_string(i);
    const std::u16string key = winplat::from_utf8("kEY" + number);
    INFCONTEXT context{};
    if (SetupFindFirstLineW(inf, u"body", key.c_str(), &context) &&
        setup_tests::field(context, 1) == winplat::from_utf8("first" + number)) {
      ++found;
    }
  }
  EXPECT_EQ(found, kKeys);
  INFCONTEXT context{};
  EXPECT_FALSE(SetupFindFirstLineW(inf, u"body", u"Key100000", &context));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_LINE_NOT_FOUND));
  SetupCloseInfFile(inf);
}

}  // namespace
