#include "settings/ui_def_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "settings/tests/definition_fixture_support.h"
#include "settings/tests/field_table.h"

namespace {

using definition_test::FixtureText;

#define UI_FIELD(name, value) FIELD_ROW(UiDefRecord, std::int64_t, name, value)

UiDefRecord RecordFrom(std::u16string_view text) {
  UiDefRecord record;
  std::memset(&record, 0xAB, sizeof record);
  ReadUiDefRecord(record, text, nullptr);
  return record;
}

using field_table::ExpectFields;

class UiDefRecordTest : public winplat::testing::MachineRootTest {};

TEST_F(UiDefRecordTest, ColourModelFillsEveryKeyedField) {
  const UiDefRecord record = RecordFrom(FixtureText("colour_model.def"));
  ExpectFields(record, {
                           UI_FIELD(RecordSize, 196),
                           UI_FIELD(DrVer, 18),
                           UI_FIELD(DefMask, 3),
                           UI_FIELD(FWMax, 1067),
                           UI_FIELD(FWMin, 210),
                           UI_FIELD(FWDef, 297),
                           UI_FIELD(FLMax, 65535),
                           UI_FIELD(FLMin, 279),
                           UI_FIELD(FLDef, 420),
                           UI_FIELD(PaperDef, 8),
                           UI_FIELD(MarAvail, 1),
                           UI_FIELD(Iso, 1),
                           UI_FIELD(IsoA, 1),
                           UI_FIELD(IsoB, 0),
                           UI_FIELD(Ansi, 1),
                           UI_FIELD(Archi, 1),
                           UI_FIELD(Jis, 0),
                           UI_FIELD(Japan, 0),
                           UI_FIELD(Media, 1),
                           UI_FIELD(DefUnits, 1),
                           UI_FIELD(InkedArea, 1),
                           UI_FIELD(AdvAccAv, 1),
                           UI_FIELD(MixData, 1),
                           UI_FIELD(BannerAv, 1),
                           UI_FIELD(StampAv, 1),
                           UI_FIELD(DuplexAv, 0),
                           UI_FIELD(CopMax, 99),
                           UI_FIELD(DuplexShow, 0),
                           UI_FIELD(BannerShow, 1),
                           UI_FIELD(ProfilShow, 1),
                           UI_FIELD(CaldraShow, 1),
                           UI_FIELD(MotLang, 2),
                           UI_FIELD(MotPFlags, 0x80000001u),
                           UI_FIELD(MotMFlags, 4),
                           UI_FIELD(MotHalfStr, 120),
                           UI_FIELD(MotHalfMetStr, 48),
                           UI_FIELD(MotTextStr, 1),
                           UI_FIELD(MotResStr, 0),
                           UI_FIELD(MotScaleStr, 2),
                           UI_FIELD(TickType, 2),
                           UI_FIELD(MotTickMaj, 2),
                           UI_FIELD(MotTickMin, 1),
                           UI_FIELD(MotMaxSubPol, 250),
                           UI_FIELD(MotMaxPol, 8000),
                           UI_FIELD(MotBmpScNum, 1),
                           UI_FIELD(MotBmpScDen, 2),
                           UI_FIELD(MotMaxQualNum, 3),
                           UI_FIELD(SFisrst, 1),
                           UI_FIELD(MotRasterBuffer, 64),
                           UI_FIELD(MotMinPenWidth, 1),
                           UI_FIELD(JobInfInDM, 1),
                           UI_FIELD(ModelCode, 0),
                           UI_FIELD(TMar, 3),
                           UI_FIELD(ParkSupp, 2),
                           UI_FIELD(PresBord, 1),
                           UI_FIELD(SupJFM, 0),
                       });
}

TEST_F(UiDefRecordTest, OlderModelCarriesTicketKindZeroAndClampedValues) {
  const UiDefRecord record = RecordFrom(FixtureText("older_model.def"));
  ExpectFields(record, {
                           UI_FIELD(DrVer, 5), UI_FIELD(TickType, 0), UI_FIELD(FWMax, 65535),          // 70000
                           UI_FIELD(CopMax, 65535), UI_FIELD(MotLang, 255), UI_FIELD(MotTickMaj, 0),   // 99999, 257, -3
                           UI_FIELD(MotBmpScDen, 255), UI_FIELD(MotResStr, 1), UI_FIELD(MarAvail, 0),  // 1000
                       });
}

TEST_F(UiDefRecordTest, ValuesOutsideAFieldAreClampedNotNarrowed) {
  struct ClampCase {
    const char16_t* text;
    field_table::FieldCase<UiDefRecord, std::int64_t> field;
  };
  const std::vector<ClampCase> cases = {
      {u"<MotRasterBuffer>300</MotRasterBuffer>", UI_FIELD(MotRasterBuffer, 255)},
      {u"<MotRasterBuffer>255</MotRasterBuffer>", UI_FIELD(MotRasterBuffer, 255)},
      {u"<MotRasterBuffer>-4</MotRasterBuffer>", UI_FIELD(MotRasterBuffer, 0)},
      {u"<MotMinPenWidth>256</MotMinPenWidth>", UI_FIELD(MotMinPenWidth, 255)},
      {u"<SFisrst>511</SFisrst>", UI_FIELD(SFisrst, 255)},
      {u"<DrVer>-1</DrVer>", UI_FIELD(DrVer, 0)},
      {u"<AdvAccAv>70000</AdvAccAv>", UI_FIELD(AdvAccAv, 65535)},
      {u"<FLMax>635000</FLMax>", UI_FIELD(FLMax, 65535)},
      {u"<MotMaxSubPol>65535</MotMaxSubPol>", UI_FIELD(MotMaxSubPol, 65535)},
      {u"<MotTextStr>99999999999</MotTextStr>", UI_FIELD(MotTextStr, 255)},
      {u"<MotMFlags>-1</MotMFlags>", UI_FIELD(MotMFlags, 0xFFFFFFFFu)},
  };
  for (const ClampCase& c : cases) {
    const UiDefRecord record = RecordFrom(c.text);
    EXPECT_EQ(c.field.read(record), c.field.expected) << c.field.field;
  }
}

TEST_F(UiDefRecordTest, ReservedBytesKeepTheCallersContent) {
  const UiDefRecord record = RecordFrom(FixtureText("mono_folder_model.def"));
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  for (const auto& [from, to] :
       std::vector<std::pair<int, int>>{{70, 71}, {90, 91}, {109, 111}, {146, 147}, {152, 155}, {184, 191}}) {
    for (int i = from; i <= to; ++i) EXPECT_EQ(bytes[i], 0xAB) << "byte " << i;
  }
  EXPECT_EQ(record.MotRasterBuffer, 255u);  // 300 in the fixture
}

TEST_F(UiDefRecordTest, EmptyTextGivesZerosAndTheModelCode) {
  const UiDefRecord record = RecordFrom(u"");
  EXPECT_EQ(record.RecordSize, 196);
  // Every keyed field is 0 and ModelCode is that of a null printer (0): only the reserved bytes differ.
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  int nonZero = 0;
  for (std::size_t i = 2; i < sizeof record; ++i) nonZero += bytes[i] != 0;
  EXPECT_EQ(nonZero, 2 + 2 + 3 + 2 + 4 + 8);  // the 21 reserved bytes
}

}  // namespace
