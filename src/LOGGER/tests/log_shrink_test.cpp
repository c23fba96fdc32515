// With less free room on the volume than the log takes, the log keeps its last five lines before the new one.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/seams.h"
#include "base/winplat.h"
#include "logger_test_support.h"

namespace logger_testing {
namespace {

using LogShrinkTest = LoggerTest;

std::u16string numbered(int n) { return u"line " + winplat::from_utf8(std::to_string(n)); }

TEST_F(LogShrinkTest, FreeRoomBelowTheFileSizeKeepsTheLastFiveLines) {
  struct Case {
    const char* name;
    int lines_before;
    long long free_minus_size;  // free bytes reported, against the file's size
    int first_kept;             // the first line that stays (lines are numbered from 1)
  };
  const Case cases[] = {
      {"room below the size", 8, -1, 4},
      {"no room at all", 8, -1000000, 4},
      {"room exactly the size", 8, 0, 1},
      {"six lines", 6, -1, 2},
      {"five lines", 5, -1, 1},
      {"one line", 1, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = log_file(u"jivsetup_fyk.log");
    std::filesystem::remove(file);
    winplat::seams::set_free_disk_space(std::nullopt);
    for (int n = 1; n <= c.lines_before; ++n) log_line(numbered(n));
    const long long size = static_cast<long long>(std::filesystem::file_size(file));
    winplat::seams::set_free_disk_space(static_cast<std::uint64_t>(std::max(0LL, size + c.free_minus_size)));
    log_line(u"new");

    std::vector<std::u16string> expected;
    for (int n = c.first_kept; n <= c.lines_before; ++n) expected.push_back(numbered(n));
    expected.push_back(u"new");
    EXPECT_EQ(logged_texts(read_units(file)), expected);
  }
}

TEST_F(LogShrinkTest, LineEndsInsideTextsCountAsLines) {
  // The cut lands after the sixth LF from the end, here inside the second text.
  log_line(u"first");
  log_line(u"a\nb\nc\nd");
  log_line(u"e\nf\n");
  winplat::seams::set_free_disk_space(0);
  log_line(u"new");
  const std::u16string units = read_units(log_file(u"jivsetup_fyk.log"));
  constexpr std::u16string_view kept = u"b\nc\nd\r\n";
  ASSERT_EQ(units.size(), kept.size() + 21 + 4 + 21 + 5);
  EXPECT_EQ(units.substr(0, kept.size()), kept);
  EXPECT_TRUE(has_prefix_form(units.substr(kept.size())));
  EXPECT_EQ(units.substr(kept.size() + 21, 4), u"e\nf\n");
  EXPECT_TRUE(has_prefix_form(units.substr(kept.size() + 25)));
  EXPECT_EQ(units.substr(kept.size() + 46), u"new\r\n");
}

}  // namespace
}  // namespace logger_testing
