// The configured level comes from "JIV_SETUP_ADV_LOG" at every call; a text is written when its level is at
// most the configured one.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/winplat.h"
#include "logger_test_support.h"

namespace logger_testing {
namespace {

using LogLevelTest = LoggerTest;

// The cases expect an unset, empty or non-numeric variable to give 0, a number to be read up to
// its first non-digit ("2x" gives 2), a leading blank and sign to be accepted, and a value too
// large for an int to stop at INT32_MAX.
TEST_F(LogLevelTest, TheVariableGivesTheLevelThatTextsArePassedAgainst) {
  struct Case {
    std::optional<std::u16string> value;
    int level;
  };
  const Case cases[] = {
      {std::nullopt, 0}, {u"2x", 2}, {u"x", 0}, {u"-1", -1}, {u"", 0}, {u" +3", 3}, {u"99999999999", INT32_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? winplat::to_utf8(*c.value) : "unset");
    const ScopedVariable variable(u"JIV_SETUP_ADV_LOG", c.value);
    EXPECT_EQ(get_log_level_(0), c.level);
    for (const int offered : {-1, 0, 1, 2}) {
      SCOPED_TRACE(offered);
      const bool passes = offered <= c.level;
      EXPECT_EQ(should_i_log_(offered, 0), passes ? 1 : 0);
      const std::size_t before = read_units(log_file(u"jivsetup_fyk.log")).size();
      int error = -1;
      const UINT written = log_object_(0, u"levelled", offered, &error);
      EXPECT_EQ(error, 0);
      const std::size_t added = read_units(log_file(u"jivsetup_fyk.log")).size() - before;
      // A passing line adds the 21 units of the prefix, the 8 of "levelled" and CR LF: 31 units,
      // 62 bytes.
      EXPECT_EQ(added, passes ? 21u + 10u : 0u);
      EXPECT_EQ(written, 2 * added);
    }
  }
}

// The level is read once, when the object is made; setting the variable afterwards leaves it at 1,
// while an object made later reads the new 0.
TEST_F(LogLevelTest, TheClassReadsTheVariableWhenItIsMade) {
  const ScopedVariable first(u"JIV_SETUP_ADV_LOG", u"1");
  CLogCreator configured;
  const ScopedVariable second(u"JIV_SETUP_ADV_LOG", u"0");
  EXPECT_EQ(configured.GetLogLevel(), 1);
  EXPECT_EQ(configured.Should_I_Log(1), 1);
  // The 6 units of "detail" and CR LF follow the 21-unit prefix: 29 units, 58 bytes.
  EXPECT_EQ(configured.LogObjectWithLevel(u"detail", 1), 2u * (21 + 8));
  EXPECT_EQ(configured.LogObjectWithLevel(u"more detail", 2), 0u);

  CLogCreator copy;
  EXPECT_EQ(copy.GetLogLevel(), 0);
  // Assignment carries over the configured level, and the last error stays 0.
  copy = configured;
  EXPECT_EQ(copy.GetLogLevel(), 1);
  EXPECT_EQ(copy.GetLastLogError(), 0u);
  EXPECT_EQ(logged_texts(read_units(log_file(u"jivsetup_fyk.log"))), std::vector<std::u16string>{u"detail"});
}

}  // namespace
}  // namespace logger_testing
