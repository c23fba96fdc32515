// The log file's bytes: UTF-16LE without byte-order mark, the date prefix, the caller's text as given and
// CR LF unless the text ends with LF; one file per product.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/time.h"
#include "base/winplat.h"
#include "logger_test_support.h"

namespace logger_testing {
namespace {

using LogFileTest = LoggerTest;

TEST_F(LogFileTest, ANewFileHoldsThePrefixTheTextAndCrLfInLittleEndianUnits) {
  // A date far from the host's, so that a prefix from any other clock shows.
  winplat::clock::advance_ms(400LL * 24 * 60 * 60 * 1000);
  SYSTEMTIME before{};
  GetLocalTime(&before);
  int error = -1;
  const UINT written = log_object_(0, u"Setup \u00e9t\u00e9", 0, &error);
  SYSTEMTIME after{};
  GetLocalTime(&after);
  EXPECT_EQ(error, 0);

  std::ifstream in(log_file(u"jivsetup_fyk.log"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 2u * (21 + 9 + 2));
  EXPECT_EQ(written, bytes.size());
  // No byte-order mark: the first unit is the month's first digit, low byte first.
  EXPECT_EQ(bytes[0], '0' + before.wMonth / 10);
  EXPECT_EQ(bytes[1], '\0');
  // Units low byte first: "\u00e9t\u00e9" and CR LF end the file.
  EXPECT_EQ(bytes.substr(bytes.size() - 10), std::string("\xe9\0t\0\xe9\0\r\0\n\0", 10));

  const std::u16string units = read_units(log_file(u"jivsetup_fyk.log"));
  const std::u16string prefix = units.substr(0, 21);
  EXPECT_TRUE(prefix == date_prefix(before) || prefix == date_prefix(after)) << winplat::to_utf8(prefix);
  EXPECT_EQ(units.substr(21), u"Setup \u00e9t\u00e9\r\n");
}

TEST_F(LogFileTest, CrLfIsAddedUnlessTheTextEndsWithLf) {
  struct Case {
    const char16_t* text;
    const char16_t* line_after_prefix;
  };
  const Case cases[] = {
      {u"plain", u"plain\r\n"},
      {u"", u"\r\n"},
      {u"ends with LF\n", u"ends with LF\n"},
      {u"ends with CR LF\r\n", u"ends with CR LF\r\n"},
      {u"inner\nline\r\nends", u"inner\nline\r\nends\r\n"},
      {u"ends with CR\r", u"ends with CR\r\r\n"},
  };
  std::u16string expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(winplat::to_utf8(c.text));
    const std::size_t before = read_units(log_file(u"jivsetup_fyk.log")).size();
    int error = -1;
    EXPECT_EQ(log_object_(0, c.text, 0, &error), 2 * (21 + std::u16string_view(c.line_after_prefix).size()));
    EXPECT_EQ(error, 0);
    const std::u16string units = read_units(log_file(u"jivsetup_fyk.log"));
    ASSERT_GE(units.size(), before + 21);
    EXPECT_TRUE(has_prefix_form(units.substr(before)));
    EXPECT_EQ(units.substr(before + 21), c.line_after_prefix);
  }
}

TEST_F(LogFileTest, EachProductHasItsFileAndOtherProductsNone) {
  struct Case {
    int product;
    const char16_t* file;
  };
  for (const Case& c : {Case{0, u"jivsetup_fyk.log"}, Case{1, u"jivsetup_ps3.log"}}) {
    SCOPED_TRACE(c.product);
    int error = -1;
    EXPECT_GT(log_object_(c.product, u"product line", 0, &error), 0u);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(logged_texts(read_units(log_file(c.file))), std::vector<std::u16string>{u"product line"});
  }

  // Any other product opens the folder itself, which every attempt is refused; the pauses between the
  // attempts run on a fast clock.
  winplat::clock::set_scale(1000);
  const auto before = std::filesystem::directory_iterator(*winplat::map_path(temp_folder()));
  const std::size_t files = std::distance(before, std::filesystem::directory_iterator());
  for (const int product : {2, -1}) {
    SCOPED_TRACE(product);
    int error = -1;
    EXPECT_EQ(log_object_(product, u"lost", 0, &error), 0u);
    EXPECT_EQ(error, 0x50000);
  }
  const auto after = std::filesystem::directory_iterator(*winplat::map_path(temp_folder()));
  EXPECT_EQ(static_cast<std::size_t>(std::distance(after, std::filesystem::directory_iterator())), files);
}

TEST_F(LogFileTest, ANullTextIsLoggedAsAnEmptyOne) {
  int error = -1;
  EXPECT_EQ(log_object_(0, nullptr, 0, &error), 2u * (21 + 2));
  EXPECT_EQ(logged_texts(read_units(log_file(u"jivsetup_fyk.log"))), std::vector<std::u16string>{u""});
}

}  // namespace
}  // namespace logger_testing
