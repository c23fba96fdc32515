// The logging helper through the real log writer: thresholds by level, detail lines only at level 1, the
// filled formats, and bindings that log nothing.

#include "logging/setup_log.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/setup_machine.h"

namespace velnor_test {
namespace {

using Lines = std::vector<std::u16string>;

// Uses the setup machine's real log writer; each test sets the level and clears the log itself.
class SetupLogTest : public SetupMachineTest {};

TEST_F(SetupLogTest, ThresholdsAndDetailLinesByLevel) {
  struct Case {
    int level;
    Lines written;
  };
  // Level 0 writes only the always line, level 2 adds the advanced line, and only level 1 also
  // writes detail lines.
  const Case cases[] = {
      {0, {u"always"}},
      {1, {u"always", u"advanced", u"detail"}},
      {2, {u"always", u"advanced"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SetLogLevel(c.level);
    ClearLog();
    const CLogBinding* log = LoggerBinding();
    ASSERT_EQ(log->m_nLogLevel, c.level);
    SetupLog(log, kLogAlways, u"always");
    SetupLog(log, kLogAdvanced, u"advanced");
    SetupLogDetail(log, u"detail");
    EXPECT_EQ(LogLines(), c.written);
  }
}

TEST_F(SetupLogTest, FormatsTakeTextsAndNumbersButNeverAValueAsFormat) {
  SetLogLevel(1);
  ClearLog();
  const CLogBinding* log = LoggerBinding();
  const std::u16string text = u"C:\\100%s\\x.inf";
  // %s takes a u16string and prints a null pointer as empty; %d takes a negative int and a
  // uint8_t; a % inside a value is copied as text.
  SetupLog(log, kLogAdvanced, u"A:%s B:%s C:%d D:%d", text, static_cast<const char16_t*>(nullptr), -7, std::uint8_t{1});
  // A format given no values is written as it stands, so %d and %% stay unchanged.
  SetupLog(log, kLogAdvanced, u"%d%% done");
  // A value passed as the format with no arguments is written literally, its %s included.
  SetupLog(log, kLogAdvanced, text.c_str());
  EXPECT_EQ(LogLines(), (Lines{u"A:C:\\100%s\\x.inf B: C:-7 D:1", u"%d%% done", text}));
}

TEST_F(SetupLogTest, AFormatThatDoesNotFitItsValuesIsWrittenAsItStands) {
  SetLogLevel(1);
  ClearLog();
  const CLogBinding* log = LoggerBinding();
  const std::u16string text = u"text";
  // Too few values, values of the wrong type, extra values and the length modifiers lld, I64d and
  // hs each make the format be written unchanged.
  SetupLog(log, kLogAdvanced, u"%s and %s", text);
  SetupLog(log, kLogAdvanced, u"%d", text);
  SetupLog(log, kLogAdvanced, u"%s", 5);
  SetupLog(log, kLogAdvanced, u"none", 5);
  SetupLog(log, kLogAdvanced, u"%lld", 5);
  SetupLog(log, kLogAdvanced, u"%I64d", 5);
  SetupLog(log, kLogAdvanced, u"%hs", text);
  // Flags and widths work: %-5d pads 5 to five characters, %3s leaves the longer text whole, %%
  // gives one % and %x gives 255 as ff.
  SetupLog(log, kLogAdvanced, u"%-5d|%3s|%%|%x", 5, text, 255);
  EXPECT_EQ(LogLines(), (Lines{u"%s and %s", u"%d", u"%s", u"none", u"%lld", u"%I64d", u"%hs", u"5    |text|%|ff"}));
}

TEST_F(SetupLogTest, BindingsWithoutWriterLogNothing) {
  SetLogLevel(1);
  ClearLog();
  CLogBinding noWriter;
  noWriter.m_nLogLevel = 1;
  // A null binding, or a binding whose logger is not set, writes nothing, and WillLog reports
  // false for both.
  SetupLog(nullptr, kLogAlways, u"no binding");
  SetupLog(&noWriter, kLogAlways, u"no writer");
  SetupLogDetail(&noWriter, u"no writer %d", 1);
  EXPECT_FALSE(WillLog(nullptr, kLogAlways));
  EXPECT_FALSE(WillLog(&noWriter, kLogAlways));
  EXPECT_EQ(LogLines(), Lines{});
}

TEST_F(SetupLogTest, ProductIndexChoosesTheLogFile) {
  SetLogLevel(0);
  ClearLog();
  // A copy of the real binding with product index 1 writes to another log file, so nothing reaches
  // the lines read here, even at level 0.
  CLogBinding postscript = *LoggerBinding();
  postscript.m_nProductIndex = 1;
  SetupLog(&postscript, kLogAlways, u"to the PostScript log");
  EXPECT_EQ(LogLines(), Lines{});
}

TEST_F(SetupLogTest, ALogWithoutAPlaceFailsTheTestThatReadsIt) {
  // Otherwise a check that nothing was logged would pass without reading anything. A share is no place on
  // this machine.
  const ScopedEnvironment shareTemp(u"TEMP", u"\\\\server\\temp");
  EXPECT_NONFATAL_FAILURE(LogLines(), "TEMP is unset or cannot be mapped");
}

}  // namespace
}  // namespace velnor_test
