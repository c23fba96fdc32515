/*
 * Checks ConvertLegacyProfile, which fills a DriverDevMode from an older LegacySettingsRecord and,
 * when one is given, looks up paper sources in a PrinterDescription's media list. Each test builds
 * the sample record, changes the fields under test, converts into the fixture's zeroed device mode
 * and reads back both the private fields and the public dmPublic ones the conversion derives.
 * Expected values cover plain copies, lookup tables chosen by model kind, record values that mean
 * not set, the shifted paper list numbering, and fields the record lacks, which keep what the
 * device mode already held.
 */
#include "profiles/legacy_profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A record with every converted field set to a recognisable value.
LegacySettingsRecord SampleRecord(std::uint16_t modelKind) {
  // The record is zeroed first, so every field not set below is 0 in each test built on it.
  LegacySettingsRecord r;
  std::memset(&r, 0, sizeof r);
  r.modelKind = modelKind;
  r.orientation = 1;
  r.quality = 1;
  r.mirror = 1;
  r.alignment = 2;
  r.rotation = 3;
  r.cutMethod = 1;
  r.ticketAv = 1;
  r.collate = 1;
  r.outputMode = 1;
  r.copies = 4;
  r.colorIndex = 1;
  r.paperSourceIndex = 3;
  r.mediaIndex = 2;
  r.noMediaIndex = 30;
  r.resolution = 300;
  r.paperList = 4;
  r.paperWidthUm = 841000;
  r.paperLengthUm = 1189000;
  r.scaleX = 150;
  r.scaleY = 0xFFFF;  // widened without sign
  r.printContent = 1;
  r.horizontalShift = 12;
  r.accountIdNumber = 77;
  r.userIdNumber = 88;
  // Only the characters are copied; the zeroed record ends the name.
  const std::u16string_view name = u"Old User";
  std::copy(name.begin(), name.end(), r.userName);
  r.scaleMode = 1;
  r.accountingLevel = 5;
  r.redGamma = 20000;
  r.contrast = 50;
  r.tMar = 5000;
  r.foldOption = 6;
  r.lPack = 297;
  r.jis = 1;
  r.numJobs = 2;
  r.inkedArea = 1;
  r.stamping = 1;
  r.stampPos = 3;
  r.stampFont = 2;
  r.stampGrey = 1;
  r.stampNum = 9;
  return r;
}

class LegacyProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Zeroing makes untouched fields predictable, so a field the conversion writes shows up as
    // changed.
    devMode_ = std::make_unique<DriverDevMode>();
    std::memset(static_cast<void*>(devMode_.get()), 0, sizeof(DriverDevMode));
    devMode_->MaxPlotWidth = 4242;  // not in the old record: must survive
    devMode_->ScaleXPrec = 7;
    // A zeroed description has no media sources and a null list until SetMediaSources fills one.
    std::memset(&description_, 0, sizeof description_);
  }
  void Convert(const LegacySettingsRecord& record) {
    ConvertLegacyProfile(&record, devMode_.get(), &description_);
  }
  void SetMediaSources(std::vector<std::u16string> names) {
    // Value-initialised definitions leave each name zero-filled, so copying the characters alone
    // leaves it terminated; sources_ owns the array MediaList points at and lives as long as the
    // fixture.
    sources_.assign(names.size(), MediaDefinition{});
    for (std::size_t i = 0; i < names.size(); ++i) {
      std::copy(names[i].begin(), names[i].end(), sources_[i].Name);
    }
    description_.MSrcNum = static_cast<std::int32_t>(sources_.size());
    description_.MediaList = sources_.data();
  }

  std::unique_ptr<DriverDevMode> devMode_;
  PrinterDescription description_;
  std::vector<MediaDefinition> sources_;
};

TEST_F(LegacyProfileTest, CopiesTheKnownFieldsAndLeavesTheOthers) {
  // Kind 4 picks the print content and media tables; orientation, copies, source, resolution and
  // paper size go to both private and public fields.
  Convert(SampleRecord(4));
  const DriverDevMode& d = *devMode_;
  EXPECT_EQ(d.dmPublic.dmOrientation, DMORIENT_PORTRAIT);
  EXPECT_EQ(d.dmPublic.dmCopies, 4);
  EXPECT_EQ(d.Copy, 4);
  EXPECT_EQ(d.dmPublic.dmCollate, 1);
  EXPECT_EQ(d.Quality, 1);
  EXPECT_EQ(d.Mirror, 1);
  EXPECT_EQ(d.Alignment, 2);
  EXPECT_EQ(d.Rotation, 3);
  EXPECT_EQ(d.CutMethod, 1);
  EXPECT_EQ(d.PrintContent, 3);  // print content table of kind 4: [2, 3, 0, 3, 4, 5]
  EXPECT_EQ(d.MediaType, 26);    // media table of kind 4: [23, 17, 26 ...]
  // The public source is the table's number plus 256 and the public paper size is the list entry
  // plus 258, so list 4 gives 262.
  EXPECT_EQ(d.dmPublic.dmDefaultSource, 3 + 256);
  EXPECT_EQ(d.Resolution, 300);
  EXPECT_EQ(d.dmPublic.dmPrintQuality, 300);
  EXPECT_EQ(d.PaperList, 4);
  EXPECT_EQ(d.dmPublic.dmPaperSize, 262);
  EXPECT_EQ(d.PaperWidthUm, 841000);
  EXPECT_EQ(d.ScaleY, 0xFFFF);
  EXPECT_EQ(d.HorizontalShift, 12);
  EXPECT_EQ(d.AccountIdNumber, 77u);
  EXPECT_EQ(d.UserIdNumber, 88u);
  // The numeric identifiers are also written as decimal text.
  EXPECT_EQ(std::u16string(d.AccountID), u"77");
  EXPECT_EQ(std::u16string(d.UserID), u"88");
  EXPECT_EQ(std::u16string(d.UserName), u"Old User");
  EXPECT_EQ(d.ScaleMode, 1);
  EXPECT_EQ(d.ColorAdjustment.caRedGamma, 20000);
  EXPECT_EQ(d.ColorAdjustment.caContrast, 50);
  EXPECT_EQ(d.TMar, 5000);
  EXPECT_EQ(d.FoldOption, 6);
  EXPECT_EQ(d.LPack, 297);
  EXPECT_EQ(d.Jis, 1);
  EXPECT_EQ(d.NumJobs, 2);
  EXPECT_EQ(d.Stamping, 1);
  EXPECT_EQ(d.StampPos, 3);
  EXPECT_EQ(d.StampFont, 2);
  EXPECT_EQ(d.StampGrey, 1);
  EXPECT_EQ(d.StampNum, 9);
  // PosterMode and UseDevModeSize are set by every conversion, while MaxPlotWidth and ScaleXPrec
  // keep the fixture's values.
  EXPECT_EQ(d.PosterMode, kNotSet);
  EXPECT_EQ(d.UseDevModeSize, kStoredPrivateSize);
  EXPECT_EQ(d.MaxPlotWidth, 4242);
  EXPECT_EQ(d.ScaleXPrec, 7);
}

TEST_F(LegacyProfileTest, RecordValuesThatMeanNotSet) {
  LegacySettingsRecord r = SampleRecord(4);
  // Each value set here is one the conversion takes as not set, except orientation 0, which gives
  // landscape.
  r.orientation = 0;
  r.quality = 3;
  r.mirror = 3;
  r.alignment = 9;
  r.rotation = 6;
  r.cutMethod = 0;
  r.printContent = 3;
  r.mediaIndex = 30;  // equals the no-media index
  r.resolution = 999;
  r.scaleMode = 2;
  r.stamping = 2;
  Convert(r);
  const DriverDevMode& d = *devMode_;
  EXPECT_EQ(d.dmPublic.dmOrientation, DMORIENT_LANDSCAPE);
  for (std::int32_t value : {d.Quality, d.Mirror, d.Alignment, d.Rotation, d.CutMethod, d.PrintContent, d.MediaType,
                             d.ScaleMode, d.StampPos, d.StampFont, d.StampGrey}) {
    EXPECT_EQ(value, kNotSet);
  }
  // Resolution 999 is kept privately while both public resolutions become 600.
  EXPECT_EQ(d.Resolution, 999);
  EXPECT_EQ(d.dmPublic.dmPrintQuality, 600);
  EXPECT_EQ(d.dmPublic.dmYResolution, 600);
  // Stamping 2 turns stamping off, zeroes the stamp number and leaves position, font and grey not
  // set.
  EXPECT_EQ(d.Stamping, 0);
  EXPECT_EQ(d.StampNum, 0);
}

TEST_F(LegacyProfileTest, PaperListSkipsTheOldGap) {
  // Entries above 25 move down by one and 25 itself becomes 0, so 26 gives 25 and 30 gives 29
  // while 24 stays; the public size stays entry plus 258.
  const std::pair<std::uint16_t, std::uint16_t> cases[] = {{25, 0}, {26, 25}, {24, 24}, {30, 29}};
  for (const auto& [old, expected] : cases) {
    LegacySettingsRecord r = SampleRecord(4);
    r.paperList = old;
    Convert(r);
    EXPECT_EQ(devMode_->PaperList, expected) << old;
    EXPECT_EQ(devMode_->dmPublic.dmPaperSize, expected + 258) << old;
  }
}

TEST_F(LegacyProfileTest, ColourIndexZeroDependsOnTheModelKind) {
  struct Case {
    std::uint16_t kind;
    std::int32_t color;
    std::int16_t dmColor;
  };
  // With colour index 0, kinds 1 and 8 give Color 0 and public colour 2; kinds 4, 25 and 3 give
  // Color 1 and public colour 1.
  for (const Case c : {Case{1, 0, 2}, Case{8, 0, 2}, Case{4, 1, 1}, Case{25, 1, 1}, Case{3, 1, 1}}) {
    LegacySettingsRecord r = SampleRecord(c.kind);
    r.colorIndex = 0;
    Convert(r);
    EXPECT_EQ(devMode_->Color, c.color) << c.kind;
    EXPECT_EQ(devMode_->dmPublic.dmColor, c.dmColor) << c.kind;
  }
}

TEST_F(LegacyProfileTest, TablesByModelKind) {
  struct Case {
    std::uint16_t kind;
    std::int64_t source;
    std::int32_t dmSource;
    std::int64_t media;
    std::int32_t mediaType;
    std::uint16_t content;
    std::int32_t printContent;
  };
  // Each row runs the kind's tables; the last gives a negative source index and a far larger media
  // index, which end as source 0 plus 256 and media type 0.
  const Case cases[] = {
      {1, 3, 10 + 256, 9, 10, 5, 5},      {8, 19, 29 + 256, 16, 32, 6, kNotSet},
      {4, 30, 38 + 256, 6, 20, 0, 2},     {5, 7, 10 + 256, 6, kNotSet, 2, 0},
      {6, 29, 29 + 256, 5, 27, 5, 5},     {25, 27, 35 + 256, 20, 155, 1, 3},
      {25, 30, 67 + 256, 21, 0, 2, 0},    {2, 3, 10 + 256, 8, 25, 4, 4},
      {2, 39, 0 + 256, 40, 0, 3, kNotSet}, {2, -1, 0 + 256, 1000000, 0, 1, 3},
  };
  for (const auto& c : cases) {
    LegacySettingsRecord r = SampleRecord(c.kind);
    r.paperSourceIndex = c.source;
    r.mediaIndex = c.media;
    r.printContent = c.content;
    Convert(r);
    EXPECT_EQ(devMode_->dmPublic.dmDefaultSource, c.dmSource) << c.kind << " " << c.source;
    EXPECT_EQ(devMode_->MediaType, c.mediaType) << c.kind << " " << c.media;
    EXPECT_EQ(devMode_->PrintContent, c.printContent) << c.kind << " " << c.content;
  }
}

TEST_F(LegacyProfileTest, MediaSourceFoundByItsNumberInTheDescription) {
  // Sources are named by numbers, two sharing 10; the record's index goes through kind 1's table
  // to a number looked up among these names.
  SetMediaSources({u"1", u"7", u"10", u"10"});
  LegacySettingsRecord r = SampleRecord(1);
  r.paperSourceIndex = 3;  // kind 1: number 10
  Convert(r);
  // CurPaperSource becomes 3 for number 10, and 0 when no name matches or no description is given.
  EXPECT_EQ(devMode_->CurPaperSource, 3);
  r.paperSourceIndex = 4;  // number 11 names no source
  Convert(r);
  EXPECT_EQ(devMode_->CurPaperSource, 0);
  ConvertLegacyProfile(&r, devMode_.get(), nullptr);
  EXPECT_EQ(devMode_->CurPaperSource, 0);
}

TEST_F(LegacyProfileTest, OlderAccountingLevelsKeepNoIdentifiers) {
  // AccountID holds text beforehand so the test sees whether level 1 writes it.
  SetTextField(devMode_->AccountID, u"keep");
  LegacySettingsRecord r = SampleRecord(2);
  r.accountingLevel = 1;
  Convert(r);
  // Level 1 sets both numeric identifiers to kNotSet and leaves the text; level 2 writes the
  // record's numbers, so AccountID becomes "77".
  EXPECT_EQ(devMode_->AccountIdNumber, static_cast<std::uint32_t>(kNotSet));
  EXPECT_EQ(devMode_->UserIdNumber, static_cast<std::uint32_t>(kNotSet));
  EXPECT_EQ(std::u16string(devMode_->AccountID), u"keep");
  r.accountingLevel = 2;
  Convert(r);
  EXPECT_EQ(std::u16string(devMode_->AccountID), u"77");
}

TEST_F(LegacyProfileTest, UnterminatedUserNameIsCutToTheField) {
  LegacySettingsRecord r = SampleRecord(4);
  // The name fills the old field with no terminator; the converted one stops after 256 units.
  std::fill(std::begin(r.userName), std::end(r.userName), u'n');
  Convert(r);
  EXPECT_EQ(std::u16string(devMode_->UserName), std::u16string(256, u'n'));
}

TEST_F(LegacyProfileTest, NullArgumentsChangeNothing) {
  const LegacySettingsRecord r = SampleRecord(4);
  // A null record or null device mode makes the call do nothing; PosterMode keeping the fixture's
  // 0 shows it, since a conversion sets it to kNotSet.
  ConvertLegacyProfile(nullptr, devMode_.get(), &description_);
  ConvertLegacyProfile(&r, nullptr, &description_);
  EXPECT_EQ(devMode_->PosterMode, 0);
}

}  // namespace
