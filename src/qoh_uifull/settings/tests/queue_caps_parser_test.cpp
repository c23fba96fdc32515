#include "settings/queue_caps_parser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "settings/description_appends.h"
#include "settings/tests/plot_devmode_test_support.h"
#include "sheet/property_sheet_context.h"
#include "base/modules.h"
#include "testing/machine_root_fixture.h"

namespace {

namespace control = option_control;

// A zeroed description and DEVMODE behind a sheet context, and a parser bound to it.
class QueueCapsParserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    description_ = std::make_unique<PrinterDescription>();
    std::memset(description_.get(), 0, sizeof *description_);
    devMode_ = devmode_test::ZeroedDevMode();
    devMode_->dmPublic.dmOrientation = DMORIENT_PORTRAIT;
    context_.description = description_.get();
    context_.devMode = devMode_.get();
    parser_.SetContext(&context_);
  }

  PrinterDescription& d() { return *description_; }

  std::unique_ptr<PrinterDescription> description_;
  std::unique_ptr<DriverDevMode> devMode_;
  PropertySheetContext context_;
  CQueueCapsParser parser_;
};

struct TextCase {
  const char* name;
  std::int32_t control;
  void (*fill)(PrinterDescription&);
  std::int32_t index;
  std::int32_t value;
  std::int32_t text;
};

// Each row fills one list of the description and reads one entry of it through its control.
const TextCase kTextCases[] = {
    {"resolution 600", control::kResolution, [](PrinterDescription& d) { d.ResVal[1] = 600; }, 1, 600, 7150},
    {"second resolution control", control::kResolutionAlt, [](PrinterDescription& d) { d.ResVal[0] = 9999; }, 0, 9999,
     7152},
    {"resolution without text", control::kResolution, [](PrinterDescription& d) { d.ResVal[0] = 250; }, 0, 250, -1},
    {"print content default", control::kPrintContent, [](PrinterDescription& d) { d.ContVal[0] = 9999; }, 0, 9999,
     3004},
    {"quality 6", control::kQuality, [](PrinterDescription& d) { d.QualVal[3] = 6; }, 3, 6, 7106},
    {"quality in the last slot", control::kQuality, [](PrinterDescription& d) { d.QualVal[67] = 12; }, 67, 12, 6563},
    {"rotation short edge", control::kRotation, [](PrinterDescription& d) { d.RotVal[9] = 8; }, 9, 8, 3021},
    {"alignment centre", control::kAlignment, [](PrinterDescription& d) { d.AligVal[20] = 4; }, 20, 4, 3009},
    {"duplex", control::kDuplex, [](PrinterDescription& d) { d.List1087Val[4] = 2; }, 4, 2, 6243},
    {"fold method", control::kFoldMethod, [](PrinterDescription& d) { d.FoldMetVal[3] = 2; }, 3, 2, 3177},
    {"mirror vertical", control::kMirror, [](PrinterDescription& d) { d.MirVal[2] = 2; }, 2, 2, 3415},
    {"cut size custom", control::kCutSize, [](PrinterDescription& d) { d.CutVal[8] = 2; }, 8, 2, 3003},
    {"fold orientation", control::kFoldOrientation, [](PrinterDescription& d) { d.FoldOrientVal[0] = 7; }, 0, 7,
     3022},
    {"finisher", control::kFinisher, [](PrinterDescription& d) { d.FinisherVal[4] = 12; }, 4, 12, 11001},
    {"finisher of the fold configuration", control::kFinisherFoldConfiguration,
     [](PrinterDescription& d) { d.FinisherVal[1] = 5; }, 1, 5, 3153},
    {"third finisher control", control::kFinisherAlt, [](PrinterDescription& d) { d.FinisherVal[0] = 6; }, 0, 6,
     6297},
    {"colour feel", control::kColourFeel, [](PrinterDescription& d) { d.ColFeelVal[6] = 4; }, 6, 4, 10004},
    {"rgb input", control::kRgbInput, [](PrinterDescription& d) { d.RgbInputVal[1] = 1; }, 1, 1, 10051},
    {"rendering intent", control::kRenderingIntent, [](PrinterDescription& d) { d.RenderIntentVal[3] = 3; }, 3, 3,
     10103},
    {"poster", control::kPoster, [](PrinterDescription& d) { d.PosterVal[1] = 1; }, 1, 1, 3249},
    {"stamp position", control::kStampPosition, [](PrinterDescription& d) { d.StampPosVal[3] = 2; }, 3, 2, 7607},
    {"stamp font size", control::kStampFontSize, [](PrinterDescription& d) { d.StampFontSizeVal[1] = 1; }, 1, 1,
     7657},
    {"stamp grey", control::kStampGrey, [](PrinterDescription& d) { d.StampGreyVal[4] = 3; }, 4, 3, 7662},
    {"fold configuration", control::kFoldConfiguration, [](PrinterDescription& d) { d.FoldConfigVal = 1; }, 0, 1,
     6420},
    {"fold configuration after the first", control::kFoldConfiguration,
     [](PrinterDescription& d) { d.FoldConfigValMore[3] = 9999; }, 4, 9999, 3004},
    {"page corner", control::kPageCorner, [](PrinterDescription& d) { d.PageCornerVal[0] = 9999; }, 0, 9999, 6666},
    {"second page corner control", control::kPageCornerAlt, [](PrinterDescription& d) { d.PageCornerVal[4] = 0; }, 4,
     0, 6422},
    {"colour mode kept after the list", control::kColour,
     [](PrinterDescription& d) {
       d.ColNum = 0;
       CompleteColourModes(d);
     },
     1, 2, 6082},
};

TEST_F(QueueCapsParserTest, GivesTheValueAndTextOfAnEntry) {
  for (const TextCase& c : kTextCases) {
    SetUp();
    c.fill(d());
    std::int32_t value = -12345;
    EXPECT_EQ(parser_.GetOptionAt(c.control, c.index, &value), c.text) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
  }
}

TEST_F(QueueCapsParserTest, CountsAndDefaultsFollowTheControlMap) {
  d().RotNum = 3;
  d().RotDef = 2;
  d().MSrcNum = 4;
  d().MSrcDef = 3;
  d().FinisherListSize = 2;
  d().DefFinisher = 5;
  d().FoldConfigDef = 7;
  d().ResNum = 2;
  d().ResDef = 600;
  d().FoldConfigNum = 1;
  d().FoldMethSize = 3;
  d().DefFoldMet = 1;
  struct Row {
    std::int32_t control;
    std::int32_t kind;
    std::int32_t count;
    std::int32_t defaultValue;
  };
  const Row rows[] = {
      {control::kRotation, 0, 3, 2},
      {control::kMediaSource, 0, 4, 3},
      {control::kFinisher, 0, 2, 5},
      {control::kFinisherFoldConfiguration, 0, 2, 7},
      {control::kFinisherAlt, 0, 2, 0},
      {control::kResolution, 0, 2, 0},  // the resolution lists have no default of their own
      {control::kFoldConfiguration, 24, 1, 7},
      {control::kFoldConfiguration, 5, 3, 7},
      {control::kFoldConfiguration, 0, 0, 7},
      {control::kFoldMethod, 0, 3, 1},
      {control::kFoldmate, 0, 1, 1},
      {42, 0, 0, 0},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(parser_.GetOptionCount(r.control, r.kind), r.count) << r.control << " kind " << r.kind;
    EXPECT_EQ(parser_.GetDefaultOption(r.control), r.defaultValue) << r.control;
  }
}

TEST_F(QueueCapsParserTest, CountsBeyondTheListAreReadUpToItsRoom) {
  d().RotNum = 50;
  d().AligNum = -3;
  d().FoldConfigNum = 1000;
  EXPECT_EQ(parser_.GetOptionCount(control::kRotation, 0), 10);
  EXPECT_EQ(parser_.GetOptionCount(control::kAlignment, 0), 0);
  EXPECT_EQ(parser_.GetOptionCount(control::kFoldConfiguration, 24), 5);
  std::int32_t value = 77;
  EXPECT_EQ(parser_.GetOptionAt(control::kRotation, 10, &value), 0);
  EXPECT_EQ(parser_.GetOptionAt(control::kRotation, -1, &value), 0);
  EXPECT_EQ(parser_.GetOptionAt(control::kFoldConfiguration, 5, &value), 0);
  EXPECT_EQ(value, 77);
  d().RotVal[9] = 9999;
  EXPECT_TRUE(parser_.HasPrinterDefaultValue(control::kRotation));
}

TEST_F(QueueCapsParserTest, PrintContentTextsOfSomeModels) {
  d().ContVal[0] = 0;
  d().ContVal[1] = 3;
  struct Row {
    std::int32_t model;
    std::int32_t index;
    std::int32_t text;
  };
  const Row rows[] = {{24, 0, 7302}, {23, 0, 6101}, {4, 0, 7302}, {27, 0, 7302}, {25, 0, 7302},
                      {25, 1, 6601}, {24, 1, 7301}, {18, 1, 7301}};
  for (const Row& r : rows) {
    d().DrVer = r.model;
    EXPECT_EQ(parser_.GetOptionAt(control::kPrintContent, r.index, nullptr), r.text) << "model " << r.model;
  }
}

TEST_F(QueueCapsParserTest, ColourFeelTextsFollowTheModel) {
  d().ColFeelVal[0] = 5;
  const std::pair<std::int32_t, std::int32_t> rows[] = {{18, 10008}, {26, 10008}, {28, 10008}, {29, 10008},
                                                         {30, 10008}, {27, 10005}, {5, 10005}};
  for (const auto& [model, text] : rows) {
    d().DrVer = model;
    EXPECT_EQ(parser_.GetOptionAt(control::kColourFeel, 0, nullptr), text) << "model " << model;
  }
}

TEST_F(QueueCapsParserTest, IconsFollowColourAndOrientation) {
  struct Row {
    std::int32_t control;
    std::int32_t value;
    std::int32_t colourIcon;
    std::int32_t greyIcon;
  };
  const Row rows[] = {
      {control::kQuality, 2, 215, 290},     {control::kQuality, 77, 133, 133},
      {control::kPrintContent, 0, 533, 532}, {control::kPoster, 0, -1, 534},
      {control::kFoldmate, 3, 185, 185},     {control::kMediaSource, 1, 0, 0},
      {control::kFoldOptions, 9999, 193, 193}, {control::kFinisher, 9999, -1, -1},
      {4711, 0, 0, 0},
  };
  for (const Row& r : rows) {
    devMode_->Color = 0;
    EXPECT_EQ(parser_.GetOptionIcon(r.control, r.value), r.colourIcon) << r.control << "/" << r.value;
    devMode_->Color = 1;
    EXPECT_EQ(parser_.GetOptionIcon(r.control, r.value), r.greyIcon) << r.control << "/" << r.value;
  }
  devMode_->Color = 2;  // black and white shows the colour icons
  EXPECT_EQ(parser_.GetOptionIcon(control::kQuality, 2), 215);

  devMode_->dmPublic.dmOrientation = DMORIENT_PORTRAIT;
  EXPECT_EQ(parser_.GetOptionIcon(control::kDuplex, 1), 350);
  devMode_->dmPublic.dmOrientation = DMORIENT_LANDSCAPE;
  EXPECT_EQ(parser_.GetOptionIcon(control::kDuplex, 1), 353);
  EXPECT_EQ(parser_.GetOptionIcon(control::kDuplex, 2), 352);
}

TEST_F(QueueCapsParserTest, PrinterDefaultIsLookedForInTheCountedEntriesOnly) {
  d().AligNum = 3;
  d().AligVal[3] = 9999;
  EXPECT_FALSE(parser_.HasPrinterDefaultValue(control::kAlignment));
  d().AligNum = 4;
  EXPECT_TRUE(parser_.HasPrinterDefaultValue(control::kAlignment));

  // Lists whose printer-default row the pages do not add answer 0 whatever they hold.
  d().ResNum = 1;
  d().ResVal[0] = 9999;
  d().FinisherListSize = 1;
  d().FinisherVal[0] = 9999;
  d().PageCornerNum = 1;
  d().PageCornerVal[0] = 9999;
  for (std::int32_t c : {control::kResolution, control::kResolutionAlt, control::kFinisherFoldConfiguration,
                         control::kFinisherAlt, control::kPageCorner, control::kPageCornerAlt,
                         control::kMediaSource, control::kFoldmate}) {
    EXPECT_FALSE(parser_.HasPrinterDefaultValue(c)) << c;
  }
  EXPECT_TRUE(parser_.HasPrinterDefaultValue(control::kFinisher));
}

TEST_F(QueueCapsParserTest, FoldOptionsComeFromTheFolderFlavour) {
  const std::pair<std::int32_t, std::int32_t> counts[] = {{7, 2}, {15, 3}, {6, 0}, {1, 0}, {3, 1}, {11, 1}, {13, 2}};
  for (const auto& [flavour, count] : counts) {
    d().FolderFlavor = flavour;
    EXPECT_EQ(parser_.GetOptionCount(control::kFoldOptions, 0), count) << "flavour " << flavour;
  }
  d().FolderFlavor = 4;
  EXPECT_TRUE(parser_.HasPrinterDefaultValue(control::kFoldOptions));
  d().FolderFlavor = 11;
  EXPECT_FALSE(parser_.HasPrinterDefaultValue(control::kFoldOptions));
  EXPECT_EQ(parser_.GetDefaultOption(control::kFoldOptions), 1);

  struct Row {
    std::int32_t bits;
    std::int32_t value;
    std::int32_t text;
  };
  const Row rows[] = {{2, 0, 3160}, {4, 1, 3159}, {6, 1, 3159}, {12, 2, 3162}, {14, 2, 3162}, {8, 9999, 6251}};
  for (const Row& r : rows) {
    std::int32_t value = 9999;  // left as it was when no bit names an option
    EXPECT_EQ(parser_.GetOptionAt(control::kFoldOptions, r.bits, &value), r.text) << "bits " << r.bits;
    EXPECT_EQ(value, r.value) << "bits " << r.bits;
  }
}

TEST_F(QueueCapsParserTest, MediaSourcesAreNamedByTheirNumber) {
  MediaDefinition sources[4] = {};
  const char16_t* names[] = {u"38", u"  59", u"75", u"+7x"};
  for (std::size_t i = 0; i < 4; ++i) std::u16string(names[i]).copy(sources[i].Name, 10);
  d().MediaList = sources;
  d().MSrcNum = 4;
  const std::pair<std::int32_t, std::int32_t> rows[] = {{38, 7596}, {59, 17507}, {75, -1}, {7, 7040}};
  for (std::int32_t i = 0; i < 4; ++i) {
    std::int32_t value = 0;
    EXPECT_EQ(parser_.GetOptionAt(control::kMediaSource, i, &value), rows[i].second) << i;
    EXPECT_EQ(value, rows[i].first) << i;
  }
  EXPECT_EQ(parser_.GetOptionAt(control::kMediaSource, 4, nullptr), 0);
  d().MediaList = nullptr;
  EXPECT_EQ(parser_.GetOptionAt(control::kMediaSource, 0, nullptr), 0);
}

// Names come through the language module; without language DLLs from the module's own English table.
class QueueCapsParserTextTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    winplat::testing::MachineRootTest::SetUp();
    description_ = std::make_unique<PrinterDescription>();
    std::memset(description_.get(), 0, sizeof *description_);
    context_.description = description_.get();
    parser_.SetContext(&context_);
  }
  void TearDown() override {
    if (context_.languageModule != nullptr) FreeLibrary(context_.languageModule);
    winplat::testing::MachineRootTest::TearDown();
  }

  static std::u16string Text(const CString& text) { return text.GetString(); }

  std::unique_ptr<PrinterDescription> description_;
  PropertySheetContext context_;
  CQueueCapsParser parser_;
};

TEST_F(QueueCapsParserTextTest, MediaSourcesByTheNumberTheirNameHolds) {
  MediaDefinition sources[3] = {};
  std::u16string(u"38").copy(sources[0].Name, 2);
  std::u16string(u"59").copy(sources[1].Name, 2);
  std::u16string(u"75").copy(sources[2].Name, 2);
  description_->MediaList = sources;
  description_->MSrcNum = 3;
  EXPECT_EQ(Text(parser_.GetMediaSourceText(0)), u"Manual feed");
  EXPECT_EQ(Text(parser_.GetMediaSourceText(1)), u"B3 feed");
  EXPECT_EQ(Text(parser_.GetMediaSourceText(2)), u"");
  EXPECT_EQ(Text(parser_.GetMediaSourceText(3)), u"");
  EXPECT_EQ(Text(parser_.GetMediaSourceText(-1)), u"");
  EXPECT_EQ(CQueueCapsParser::GetMediaSourceTableCount(), 72);
  description_->MediaList = nullptr;
}

TEST_F(QueueCapsParserTextTest, MediaTypesThroughTheGeneralAndTheModelTables) {
  description_->MTypeVal[0] = 17;
  description_->MTypeVal[1] = 90;
  description_->MTypeVal[2] = 148;
  description_->MTypeVal[39] = 23;
  std::int32_t flag = 7;
  EXPECT_EQ(Text(parser_.GetMediaTypeText(0, &flag)), u"Paper  75gr");
  EXPECT_EQ(flag, 0);
  flag = 7;
  EXPECT_EQ(Text(parser_.GetMediaTypeTextModel23(1, &flag)), u"Paper 24 lb");
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(Text(parser_.GetMediaTypeTextModel25(2, nullptr)), u"Plain paper 90-110g");
  EXPECT_EQ(Text(parser_.GetMediaTypeTextModel22(39, nullptr)), u"Plain paper 64g");
  // A value the table lacks, and indexes outside the 40 media types.
  EXPECT_EQ(Text(parser_.GetMediaTypeTextModel22(1, nullptr)), u"");
  EXPECT_EQ(Text(parser_.GetMediaTypeText(40, nullptr)), u"");
  EXPECT_EQ(Text(parser_.GetMediaTypeText(-1, nullptr)), u"");
}

TEST_F(QueueCapsParserTextTest, MediaIdsGiveTheirNameAndPrinterKey) {
  EXPECT_EQ(Text(parser_.GetMediaTypeTextById(70)), u"Paper Uncoated 60-70g");
  EXPECT_EQ(Text(CQueueCapsParser::FindMediaTypeKey(70)), u"paper_uncoated_60-70gr");
  EXPECT_EQ(Text(parser_.GetMediaTypeTextById(17)), u"Paper  75gr");
  EXPECT_EQ(Text(CQueueCapsParser::FindMediaTypeKey(17)), u"");  // the general kinds have no key
  EXPECT_EQ(Text(parser_.GetMediaTypeTextById(999)), u"");
  EXPECT_EQ(Text(CQueueCapsParser::FindMediaTypeKey(999)), u"");
}

TEST(QueueCapsParserUnbound, AnswersOnlyThePseudoControl) {
  CQueueCapsParser parser;
  std::int32_t value = 5;
  EXPECT_EQ(parser.GetOptionCount(control::kRotation, 0), 0);
  EXPECT_EQ(parser.GetOptionAt(control::kRotation, 0, &value), 0);
  EXPECT_EQ(parser.GetDefaultOption(control::kRotation), 0);
  EXPECT_FALSE(parser.HasPrinterDefaultValue(control::kRotation));
  EXPECT_EQ(parser.GetOptionCount(control::kFoldmate, 0), 1);
  EXPECT_EQ(parser.GetOptionAt(control::kFoldmate, 0, &value), 7487);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(parser.GetDefaultOption(control::kFoldmate), 1);
  EXPECT_EQ(parser.GetOptionIcon(control::kFoldmate, 0), 185);
}

// The fixtures' descriptions, parsed as the driver parses them, through the lists' controls.
TEST(QueueCapsParserFixtures, ListsOfTheParsedDefinitions) {
  devmode_test::FixtureDescription colour("colour_model.def");
  devmode_test::FixtureDescription mono("mono_folder_model.def");
  PropertySheetContext context;
  context.description = colour.get();
  CQueueCapsParser parser(&context);
  EXPECT_EQ(parser.GetOptionCount(control::kAlignment, 0), 3);
  EXPECT_EQ(parser.GetDefaultOption(control::kAlignment), 4);
  std::int32_t value = 0;
  EXPECT_EQ(parser.GetOptionAt(control::kAlignment, 2, &value), 3012);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(parser.GetDefaultOption(control::kPrintContent), 0);
  EXPECT_EQ(parser.GetOptionAt(control::kResolution, 1, &value), 7150);

  context.description = mono.get();
  // The print content is not offered: its default is the printer's.
  EXPECT_EQ(parser.GetDefaultOption(control::kPrintContent), 9999);
  EXPECT_EQ(parser.GetOptionCount(control::kFoldMethod, 0), 4);  // six in the file, room for four
  EXPECT_EQ(parser.GetOptionCount(control::kFoldOptions, 0), 1);  // flavour 5
  EXPECT_EQ(parser.GetOptionAt(control::kFoldOptions, 4, &value), 3159);
}

}  // namespace
