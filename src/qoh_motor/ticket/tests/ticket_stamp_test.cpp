// The stamp value: macros, pieces that never split an escape, and the stamp's printer data.

#include <gtest/gtest.h>

#include <string>

#include "testing/device_fixture.h"
#include "testing/machine_root_fixture.h"
#include "testing/standins/standin_files.h"
#include "ticket_test_support.h"

namespace {

using namespace ticket_testing;
namespace standins = motor_testing::standins;

TEST(StampMacros, FindsTheFirstMacroAtAPercentSign) {
  struct Case {
    std::u16string_view text;
    std::size_t offset;
    std::size_t length;
    StampMacro kind;
  };
  const Case cases[] = {
      {u"by %User", 3, 5, StampMacro::User},
      {u"50% of %DocFile", 7, 8, StampMacro::DocFile},
      {u"%DocPath%User", 0, 8, StampMacro::DocPath},
      {u"%Date and %user", 0, 0, StampMacro::User},
  };
  for (const Case& c : cases) {
    const StampMacroMatch match = FindStampMacro(c.text);
    EXPECT_EQ(match.offset, c.offset);
    EXPECT_EQ(match.length, c.length);
    if (c.length != 0) {
      EXPECT_EQ(match.kind, c.kind);
    }
  }
}

TEST(StampMacros, ExpandsEveryMacroAndClosesTheQuote) {
  EXPECT_EQ(ExpandStampMacros(u"%DocFile in %DocPath by %User%User.", u"a.dwg", u"C:\\\\a.dwg", u"ann"),
            u"a.dwg in C:\\\\a.dwg by annann.\"");
  EXPECT_EQ(ExpandStampMacros(u"%User%User", u"", u"", u""), u"\"");
}

TEST(StampMacros, LongTextsAreCutIntoPiecesOf200) {
  const std::u16string text(201, u's');
  EXPECT_EQ(ExpandStampMacros(text, u"", u"", u""), std::u16string(200, u's') + u"\"\n+ \"s\"");
  const std::u16string long_text(450, u't');
  EXPECT_EQ(ExpandStampMacros(long_text, u"", u"", u""), std::u16string(200, u't') + u"\"\n+ \"" +
                                                             std::u16string(200, u't') + u"\"\n+ \"" +
                                                             std::u16string(50, u't') + u"\"");
}

TEST(StampMacros, PiecesNeverSplitAnEscape) {
  const std::u16string text = std::u16string(199, u'a') + u"\\\"" + u"b";
  EXPECT_EQ(ExpandStampMacros(text, u"", u"", u""), std::u16string(199, u'a') + u"\"\n+ \"\\\"b\"");
}

TEST(StampMacros, LineBreaksThatStillArriveAreDropped) {
  EXPECT_EQ(ExpandStampMacros(u"Plan by %User\r\n*JivJobData\nEndTicket\rCopies 99", u"", u"", u"ann"),
            u"Plan by ann*JivJobDataEndTicketCopies 99\"");
  EXPECT_EQ(ExpandStampMacros(u"%Us\r\ner", u"", u"", u"ann"), u"ann\"");
  // Pieces are cut from the text without its breaks.
  const std::u16string text = std::u16string(100, u's') + u"\r\n" + std::u16string(101, u's');
  EXPECT_EQ(ExpandStampMacros(text, u"", u"", u""), std::u16string(200, u's') + u"\"\n+ \"s\"");
}

TEST(StampDocument, SplitsTheRawNameAndEscapesEachPart) {
  struct Case {
    const char16_t* name;
    std::u16string_view file;
    std::u16string_view full;
  };
  const Case cases[] = {
      {u"C:\\plans\\my%20plot.dwg", u"my plot.dwg", u"C:\\\\plans\\\\my plot.dwg"},
      {u"C:\\dir\\a\"b.dwg", u"a\\\"b.dwg", u"C:\\\\dir\\\\a\\\"b.dwg"},
      {u"plain.dwg", u"plain.dwg", u"plain.dwg"},
      {u"", u"", u""},
      {nullptr, u"", u""},
  };
  for (const Case& c : cases) {
    std::u16string file = u"old", full = u"old";
    SplitDocumentPath(c.name, file, full);
    EXPECT_EQ(file, c.file);
    EXPECT_EQ(full, c.full);
  }
}

class StampValue : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    motor_testing::DeviceOptions options;
    options.ui_module = motor_testing::UiModule::kStandIn;
    device_ = std::make_unique<motor_testing::DeviceOnJob>(options);
    SetTextField(device_->pdev()->DevMode.UserName, u"Ann \"A\"");
    device_->pdev()->Layout.OffsetX2 = 12500;
    device_->pdev()->Layout.OffsetY2 = 4000;
    standins::SetAnswer("GetStampPPText", "Plan by %User");
    SetStampData(0, 12, 0);
  }
  void SetStampData(std::uint32_t position, std::uint32_t size, std::uint32_t font) {
    SetPrinterDword(*device_->pdev(), u"STPOS", position);
    SetPrinterDword(*device_->pdev(), u"STFS", size);
    SetPrinterDword(*device_->pdev(), u"STFN", font);
  }
  std::unique_ptr<motor_testing::DeviceOnJob> device_;
};

TEST_F(StampValue, HoldsTextPositionSizeAndFont) {
  EXPECT_EQ(BuildStampValue(*device_->pdev()),
            u" text \n+ \"Plan by Ann \\\"A\\\"\" \n+ position ul shift  12 5 mm size 12 pt color black rotate 0 "
            u" fontname \"arial \"");
  SetStampData(3, 18, 7);
  EXPECT_EQ(BuildStampValue(*device_->pdev()),
            u" text \n+ \"Plan by Ann \\\"A\\\"\" \n+ position ll shift  12 -5 mm size 18 pt color black rotate 0 "
            u" fontname \"Hangul_Round_Gothic_Medium \"");
}

TEST_F(StampValue, AnyMissingElementLeavesTheStampOut) {
  struct Case {
    std::uint32_t position, size, font;
  };
  for (const Case& c : {Case{0, 9, 0}, Case{0, 19, 0}, Case{0, 12, 8}, Case{4, 12, 0}}) {
    SetStampData(c.position, c.size, c.font);
    EXPECT_FALSE(BuildStampValue(*device_->pdev()).has_value()) << c.position << " " << c.size << " " << c.font;
  }
  SetStampData(0, 12, 0);
  SetPrinterDword(*device_->pdev(), u"STPOS", std::nullopt);  // reads as 9999
  EXPECT_FALSE(BuildStampValue(*device_->pdev()).has_value());
  SetStampData(0, 12, 0);
  standins::SetAnswer("GetStampPPText", "");
  EXPECT_FALSE(BuildStampValue(*device_->pdev()).has_value());
  standins::SetAnswer("GetStampPPText", std::string(1024, 'x'));
  EXPECT_FALSE(BuildStampValue(*device_->pdev()).has_value());
  standins::SetAnswer("GetStampPPText", std::string(1023, 'x'));
  EXPECT_TRUE(BuildStampValue(*device_->pdev()).has_value());
}

}  // namespace
