// The stamp record of a profile and its defaults from the printer's description.

#include "sheet/stamp_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sheet/tests/page_size_test_support.h"

namespace page_size_test {
namespace {

class StampSettingsTest : public DefinitionTextPrinterTest {};

StampSettings Dirty() {
  StampSettings settings;
  std::memset(&settings, 0x5A, sizeof settings);
  return settings;
}

TEST_F(StampSettingsTest, DescriptionDefaultsReplaceTheFixedOnes) {
  // The default font is a list position; the record keeps the printer's font value, as "STFN" does.
  struct Case {
    const char* fontIndex;
    std::int32_t fontValue;
  };
  for (const Case& c : {Case{"", 4}, Case{"<StFontIndex>2</StFontIndex>", 6}}) {
    SCOPED_TRACE(c.fontIndex);
    HANDLE printer = PrinterWithDefinition(
        std::string("<StPosDef>3</StPosDef><StDefDef>2</StDefDef><StFontND>4</StFontND><StFontDef>22</StFontDef>") +
        c.fontIndex);
    StampSettings settings = Dirty();
    InitStampSettings(printer, &settings);
    EXPECT_EQ(settings.StPosDef, 3);
    EXPECT_EQ(settings.StDefDef, 2);
    EXPECT_EQ(settings.StFontNList, c.fontValue);
    EXPECT_EQ(settings.StFontDef, 22);
    const StampSettings zero{};
    EXPECT_EQ(std::memcmp(settings.StText, zero.StText, sizeof zero.StText), 0);
  }
}

TEST_F(StampSettingsTest, UnreadableDescriptionLeavesTheFixedDefaults) {
  StampSettings settings = Dirty();
  InitStampSettings(nullptr, &settings);
  StampSettings expected{};
  expected.StFontDef = 14;
  EXPECT_EQ(std::memcmp(&settings, &expected, sizeof settings), 0);
  InitStampSettings(nullptr, nullptr);  // nothing to fill
}

}  // namespace
}  // namespace page_size_test
