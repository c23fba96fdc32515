#include "settings/description_parse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "settings/description_lists.h"
#include "settings/model_defaults.h"
#include "settings/tests/definition_fixture_support.h"
#include "settings/tests/field_table.h"

namespace {

using definition_test::FixtureText;

// A description reset to the family defaults and parsed; its lists are released with it.
struct ParsedDescription {
  ParsedDescription(std::u16string_view text, BOOL withMedia, const StoredLanguageSource* languages = nullptr)
      : record(std::make_unique<PrinterDescription>()) {
    record->DrVer = 0;
    ApplyGeneralModelDefaults(*record);
    ParsePrinterDescription(*record, text, nullptr, withMedia, languages);
  }
  ~ParsedDescription() { FreeDescriptionLists(*record); }
  PrinterDescription& operator*() { return *record; }
  PrinterDescription* operator->() { return record.get(); }
  std::unique_ptr<PrinterDescription> record;
};

#define DESC_FIELD(name, value) FIELD_ROW(PrinterDescription, double, name, value)

using field_table::ExpectFields;

std::u16string MediaName(const MediaDefinition& entry) { return entry.Name; }

class DescriptionParseTest : public winplat::testing::MachineRootTest {};

TEST_F(DescriptionParseTest, ColourModelKeysLandInTheirFields) {
  ParsedDescription d(FixtureText("colour_model.def"), TRUE);
  ExpectFields(*d, {
                       DESC_FIELD(DrVer, 18),
                       DESC_FIELD(DrVerCopy, 18),
                       DESC_FIELD(BannerShow, 1),
                       DESC_FIELD(FWMax, 1067),
                       DESC_FIELD(FLMax, 150000),
                       DESC_FIELD(FLDef, 420),
                       DESC_FIELD(PaperDef, 8),
                       DESC_FIELD(IsoB, 0),
                       DESC_FIELD(Media, 1),
                       DESC_FIELD(DefMask, 3),
                       DESC_FIELD(DefLang, 2),
                       DESC_FIELD(NoDefaultSelect, 1),
                       DESC_FIELD(CopMax, 99),
                       DESC_FIELD(DefInkedArea, 0),
                       DESC_FIELD(AdvAccAvFirst, 1),
                       DESC_FIELD(TickType, 2),
                       DESC_FIELD(TMar, 3),
                       DESC_FIELD(LMar, 4),
                       DESC_FIELD(CollateAvail, 1),
                       DESC_FIELD(RotNum, 3),
                       DESC_FIELD(RotVal[2], 2),
                       DESC_FIELD(ScalMin, 0.1),
                       DESC_FIELD(ScalMax, 10.0),
                       DESC_FIELD(ScalMode, 2),
                       DESC_FIELD(AligNum, 3),
                       DESC_FIELD(AligVal[2], 7),
                       DESC_FIELD(ColAv, 1),
                       DESC_FIELD(ColAvCopy, 1),
                       DESC_FIELD(ColNum, 2),
                       DESC_FIELD(ColVal[0], 1),
                       DESC_FIELD(ColVal[1], 3),
                       DESC_FIELD(ContDef, 0),
                       DESC_FIELD(ContVal[1], 1),
                       DESC_FIELD(CutNum, 3),
                       DESC_FIELD(CusCutDef, 594),
                       DESC_FIELD(CusCutMin, 100),
                       DESC_FIELD(CusCutMaxInc, 59055),
                       DESC_FIELD(MTypeNum, 3),
                       DESC_FIELD(MTypeVal[1], 5),
                       DESC_FIELD(MediaFold[1], 0),
                       DESC_FIELD(MTypeVal[2], 12),
                       DESC_FIELD(MediaFold[2], 1),
                       DESC_FIELD(MSrcNum, 3),
                       DESC_FIELD(ShiftHMin, -500),
                       DESC_FIELD(ShiftVMax, 800),
                       DESC_FIELD(MirNum, 2),
                       DESC_FIELD(ResVal[1], 600),
                       DESC_FIELD(DefConfig, 131073),
                       DESC_FIELD(FeedConfiguration[1], 2),
                       DESC_FIELD(DefQual, 1),
                       DESC_FIELD(QualVal[2], 2),
                       DESC_FIELD(BackChAv, 1),
                       DESC_FIELD(AdvAccAv, 1),
                       DESC_FIELD(ColFeelListSize, 3),
                       DESC_FIELD(RenderIntentVal[3], 3),
                       DESC_FIELD(PosterVal[1], 1),
                       DESC_FIELD(InboxCtrlID, 1201),
                       DESC_FIELD(ParkSupp, 2),
                       DESC_FIELD(StampPosNum, 4),
                       DESC_FIELD(StampFontSizeVal[1], 24),
                       DESC_FIELD(StampGreyVal[2], 75),
                       DESC_FIELD(StampNumberMax, 9999),
                       DESC_FIELD(FoldConfigDef, 9999),
                       DESC_FIELD(FoldConfigNum, 1),
                       DESC_FIELD(FoldConfigVal, 1),
                       DESC_FIELD(PageCornerNum, 5),
                       DESC_FIELD(PageCornerVal[4], 4),
                       DESC_FIELD(MedSource, 1),
                       DESC_FIELD(PaperNum, 30),
                       DESC_FIELD(InkLevLow, 10),
                       DESC_FIELD(VondaVerMaj, 11),
                       DESC_FIELD(VondaVerMin, 6),
                       DESC_FIELD(DefBindingStripMM, 0),  // model 18 reads no folding values
                   });
  ASSERT_NE(d->MediaList, nullptr);
  EXPECT_EQ(MediaName(d->MediaList[0]), u"1");
  EXPECT_EQ(MediaName(d->MediaList[1]), u"2");
  EXPECT_EQ(MediaName(d->MediaList[2]), u"38");
  EXPECT_EQ(d->MediaList[2].MSrcType, 2);
  EXPECT_EQ(d->MediaList[1].MSrcConstraint, 5);
  EXPECT_EQ(d->MediaList[2].MSrcConstraint, 9);
}

TEST_F(DescriptionParseTest, FolderModelReadsFoldingValuesAndFinisherBits) {
  ParsedDescription d(FixtureText("mono_folder_model.def"), FALSE);
  ExpectFields(*d, {
                       DESC_FIELD(DrVer, 28),
                       DESC_FIELD(FolderType, 2),
                       DESC_FIELD(FolderFlavor, 5),
                       DESC_FIELD(DefBindingStripMM, 20),
                       DESC_FIELD(DefPacketHeightMM, 297),
                       DESC_FIELD(MaxPacketHeightIN, 1220),
                       DESC_FIELD(MinPacketWidthCompactFoldMM, 0),
                       DESC_FIELD(FinisherAlwaysPresentBit0, 0),
                       DESC_FIELD(FinisherAlwaysPresentBit1, 1),
                       DESC_FIELD(FinisherAlwaysPresentBit2, 1),
                       DESC_FIELD(FinisherAlwaysPresentBit3, 0),
                       DESC_FIELD(FinisherAlwaysPresentBit4, 1),
                       DESC_FIELD(FisnisherExclusivities, 24),
                       DESC_FIELD(RotNum, 10),
                       DESC_FIELD(RotVal[9], 10),  // 12 in the file: the list holds 10
                       DESC_FIELD(FoldMethSize, 4),
                       DESC_FIELD(FoldMetVal[3], 3),  // 6 in the file
                       DESC_FIELD(StampFontSizeNum, 2),
                       DESC_FIELD(StampFontSizeVal[1], 18),  // 5 in the file
                       DESC_FIELD(MediaDyn, 1),
                       DESC_FIELD(MTypeVal[0], 0),
                       DESC_FIELD(MTypeNum, 4),
                       DESC_FIELD(MSrcNum, 2),
                       DESC_FIELD(FinisherListSize, 2),
                       DESC_FIELD(FinisherValCount, 2),
                       DESC_FIELD(FinisherVal[1], 5),
                       DESC_FIELD(ColAvCopy, 0),
                       DESC_FIELD(ContDef, 9999),
                       DESC_FIELD(SupJFM, 1),
                       DESC_FIELD(Model8Flag, 0),
                       DESC_FIELD(ValidDev, 1),
                       DESC_FIELD(ThickLines, 1),
                       DESC_FIELD(SFisrst, 0),
                       DESC_FIELD(TickType, 1),
                   });
  EXPECT_EQ(d->MediaList, nullptr);  // without the media flag no list is built
}

TEST_F(DescriptionParseTest, OlderModelKeepsTheResetWhereItNamesNothing) {
  ParsedDescription d(FixtureText("older_model.def"), TRUE);
  ExpectFields(*d, {
                       DESC_FIELD(DrVer, 5),
                       DESC_FIELD(TickType, 0),
                       DESC_FIELD(RotNum, 0),  // RotAv 0
                       DESC_FIELD(DefQual, 9999),
                       DESC_FIELD(QualVal[0], 300),
                       DESC_FIELD(QualListSize, 0),  // QualAv 2
                       DESC_FIELD(ScalDef, 1.0),
                       DESC_FIELD(ScalMin, 0.25),
                       DESC_FIELD(MSrcAv, 1),
                       DESC_FIELD(CusCutMin, 210),
                       DESC_FIELD(QueueDef, 3004),
                       DESC_FIELD(MirDef, 0),  // "MirAv" 0 is present
                       DESC_FIELD(ResNum, 1),
                       DESC_FIELD(ResVal[0], 400),
                       DESC_FIELD(VondaVerMin, 4),
                       DESC_FIELD(MaxPlotWidth, 9144),
                       DESC_FIELD(DefLang, 0),
                       DESC_FIELD(InkLevLow, 0),
                   });
  EXPECT_EQ(d->MediaList, nullptr);  // no "MSrcAv" key
}

struct TextCase {
  const char* label;
  const char16_t* text;
  std::vector<field_table::FieldCase<PrinterDescription, double>> fields;
};

TEST_F(DescriptionParseTest, RulesAndClampsOfSingleKeys) {
  const std::vector<TextCase> cases = {
      {"AligAv 0 still reads its list",
       u"<AligAv>0</AligAv><AligNum>2</AligNum><AligVal>5</AligVal><AligVal1>6</AligVal1>",
       {DESC_FIELD(AligAv, 0), DESC_FIELD(AligNum, 2), DESC_FIELD(AligVal[1], 6)}},
      {"ColNum 5 reads two values",
       u"<ColNum>5</ColNum><ColVal>1</ColVal><ColVal1>2</ColVal1><ColVal2>3</ColVal2>",
       {DESC_FIELD(ColNum, 2), DESC_FIELD(ColVal[0], 1), DESC_FIELD(ColVal[1], 2)}},
      {"ColNum 1 reads one value",
       u"<ColNum>1</ColNum><ColVal>4</ColVal><ColVal1>5</ColVal1>",
       {DESC_FIELD(ColNum, 1), DESC_FIELD(ColVal[0], 4), DESC_FIELD(ColVal[1], 0)}},
      {"negative count reads only the first",
       u"<ResNum>-3</ResNum><ResVal>7</ResVal><ResVal1>8</ResVal1>",
       {DESC_FIELD(ResNum, 0), DESC_FIELD(ResVal[0], 7), DESC_FIELD(ResVal[1], 0)}},
      {"huge count is the capacity",
       u"<QualAv>1</QualAv><QualListSize>2147483647</QualListSize>",
       {DESC_FIELD(QualListSize, 68)}},
      {"quality 2 gives no default", u"<QualAv>2</QualAv><DefQual>3</DefQual>", {DESC_FIELD(DefQual, 9999)}},
      {"ContAv absent", u"", {DESC_FIELD(ContDef, 9999), DESC_FIELD(ContAv, 0)}},
      {"model 29 reads no folding values",
       u"<DrVer>29</DrVer><DefBindingStripMM>20</DefBindingStripMM>",
       {DESC_FIELD(DefBindingStripMM, 0)}},
      {"model 30 reads them",
       u"<DrVer>30</DrVer><DefBindingStripMM>20</DefBindingStripMM>",
       {DESC_FIELD(DefBindingStripMM, 20)}},
      {"model 8", u"<DrVer>8</DrVer>", {DESC_FIELD(Model8Flag, 2)}},
      {"non-number reads 0 under keep", u"<CopMax>lots</CopMax>", {DESC_FIELD(CopMax, 0)}},
      {"keep leaves an absent key", u"<FWMin>300</FWMin>", {DESC_FIELD(FWMax, 914), DESC_FIELD(FWMin, 300)}},
      {"feeds clamp to 17",
       u"<MaxNbOfFeeds>40</MaxNbOfFeeds><FeedConfiguration16>3</FeedConfiguration16>",
       {DESC_FIELD(MaxNbOfFeeds, 40), DESC_FIELD(FeedConfiguration[16], 3)}},
      {"finisher count feeds both counts",
       u"<FinisherAv>1</FinisherAv><FinisherListSize>9</FinisherListSize><FinisherVal4>12</FinisherVal4>",
       {DESC_FIELD(FinisherListSize, 5), DESC_FIELD(FinisherValCount, 5), DESC_FIELD(FinisherVal[4], 12)}},
      {"ScalMode keeps the whole part", u"<ScalMode>-2.9</ScalMode>", {DESC_FIELD(ScalMode, -2)}},
      {"ScalMode above the 32-bit range is its limit", u"<ScalMode>3e9</ScalMode>", {DESC_FIELD(ScalMode, INT32_MAX)}},
      {"ScalMode below it too", u"<ScalMode>-1e300</ScalMode>", {DESC_FIELD(ScalMode, INT32_MIN)}},
      {"ScalMode infinite", u"<ScalMode>inf</ScalMode>", {DESC_FIELD(ScalMode, INT32_MAX)}},
      {"ScalMode nan is 0", u"<ScalMode>nan</ScalMode>", {DESC_FIELD(ScalMode, 0)}},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.label);
    ParsedDescription d(c.text, TRUE);
    ExpectFields(*d, c.fields);
  }
}

TEST_F(DescriptionParseTest, MediaSourcesReadOddNumbersForNamesAndEvenForConstraints) {
  ParsedDescription d(
      u"<MSrcAv>1</MSrcAv><MSrcNum>3</MSrcNum>"
      u"<MSrcVal>10</MSrcVal><MSrcType>1</MSrcType><MSrcConstraint>100</MSrcConstraint>"
      u"<MSrcVal1>11</MSrcVal1><MSrcType1>3</MSrcType1><MSrcConstraint2>102</MSrcConstraint2>"
      u"<MSrcVal2>99</MSrcVal2><MSrcConstraint1>99</MSrcConstraint1>"
      u"<MSrcVal3>12</MSrcVal3><MSrcType3>2</MSrcType3><MSrcConstraint4>104</MSrcConstraint4>",
      TRUE);
  ASSERT_NE(d->MediaList, nullptr);
  const std::vector<std::tuple<std::u16string, std::int32_t, std::int32_t>> expected = {
      {u"10", 1, 100}, {u"11", 3, 102}, {u"12", 2, 104}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(MediaName(d->MediaList[i]), std::get<0>(expected[i])) << i;
    EXPECT_EQ(d->MediaList[i].MSrcType, std::get<1>(expected[i])) << i;
    EXPECT_EQ(d->MediaList[i].MSrcConstraint, std::get<2>(expected[i])) << i;
  }
}

TEST_F(DescriptionParseTest, AbsurdMediaSourceCountIsCutBeforeAllocating) {
  ParsedDescription d(u"<MSrcAv>1</MSrcAv><MSrcNum>2147483647</MSrcNum>", TRUE);
  EXPECT_EQ(d->MSrcNum, kMaxMediaSources);
  ASSERT_NE(d->MediaList, nullptr);
  EXPECT_EQ(MediaName(d->MediaList[kMaxMediaSources - 1]), u"0");
}

class FixedLanguage : public StoredLanguageSource {
 public:
  std::int32_t GetLanguageIndex(HANDLE) const override { return 7; }
};

TEST_F(DescriptionParseTest, LanguageComesFromTheTextElseFromTheStore) {
  const FixedLanguage stored;
  EXPECT_EQ(ParsedDescription(u"", FALSE, &stored)->DefLang, 7);
  EXPECT_EQ(ParsedDescription(u"<DefLang>3</DefLang>", FALSE, &stored)->DefLang, 3);
  EXPECT_EQ(ParsedDescription(u"", FALSE)->DefLang, 0);
}

}  // namespace
