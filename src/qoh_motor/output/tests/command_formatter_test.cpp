// Command templates: every placeholder letter, the text around them, and bad placeholders.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "output/output_stream.h"
#include "output_device.h"

namespace {

using output_testing::Bytes;

class CommandFormatter : public output_testing::OutputDeviceTest {};

TEST_F(CommandFormatter, ExpandsEveryLetter) {
  struct Case {
    const char* format;
    std::int32_t a, b, c, d;
    std::string text;
  };
  const Case cases[] = {
      {"PC#d,#d,#d,#d", 1, 255, 0, -5, "PC1,255,0,-5"},
      {"#p", 0, 0, 0, 0, "+0"},
      {"#p,#p", -3, 7, 0, 0, "-3,+7"},
      {"#f", 24, 0, 0, 0, "2"},
      {"#f", 23, 0, 0, 0, "1"},
      {"#f,#f", -8, -24, 0, 0, "0,-1"},  // halves go upwards
      {"#l#L", -7, 0, 0, 0, "-7" + Bytes({191})},
      {"<#D#D", 1, -1, 0, 0, "<" + Bytes({193, 194})},
      {"#F", 24, 0, 0, 0, Bytes({195})},
      {"#P#P", 5, -1, 0, 0, "+" + Bytes({201, 194})},
      {"\033*r#dT\033*r1A", 50, 0, 0, 0, "\033*r50T\033*r1A"},
      {"IN;", 9, 0, 0, 0, "IN;"},
      {"#d", std::numeric_limits<std::int32_t>::min(), 0, 0, 0, "-2147483648"},
  };
  for (const Case& c : cases) {
    const int written = FormatCommand(pdev(), c.format, c.a, c.b, c.c, c.d);
    EXPECT_EQ(TakeOutput(), c.text) << c.format;
    EXPECT_EQ(written, static_cast<int>(c.text.size())) << c.format;
  }
}

TEST_F(CommandFormatter, BadPlaceholderStopsWithWhatCameBeforeWritten) {
  struct Case {
    const char* format;
    std::string text;
  };
  const Case cases[] = {
      {"AB#xCD", "AB"},
      {"XY#", "XY"},
      {"#d##d", "1"},
      {"#d,#q,#d", "1,"},
      {"#", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatCommand(pdev(), c.format, 1, 2, 3), -2) << c.format;
    EXPECT_EQ(TakeOutput(), c.text) << c.format;
  }
}

TEST_F(CommandFormatter, LongTemplatesPassWhole) {
  const std::string text(3000, 'x');
  const std::string format = text + "#d" + text;
  EXPECT_EQ(FormatCommand(pdev(), format.c_str(), 42), 6002);
  EXPECT_EQ(Output(), text + "42" + text);
}

}  // namespace
