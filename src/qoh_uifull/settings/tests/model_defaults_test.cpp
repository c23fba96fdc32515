#include "settings/model_defaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "base/seams.h"
#include "settings/delivery_options.h"
#include "settings/description_appends.h"
#include "settings/tests/field_table.h"
#include "testing/machine_root_fixture.h"

namespace {

#define DESC_FIELD(name, value) FIELD_ROW(PrinterDescription, double, name, value)

using field_table::ExpectFields;

class ModelDefaultsTest : public winplat::testing::MachineRootTest {
 protected:
  // A record full of noise with the given model code, as a caller's buffer may hold.
  std::unique_ptr<PrinterDescription> Noisy(std::int32_t modelCode) {
    auto d = std::make_unique<PrinterDescription>();
    std::memset(d.get(), 0x5A, sizeof *d);
    d->MediaList = nullptr;
    d->StandMediaList = nullptr;
    d->AcqMediaKeys = d->AcqMediaNames = nullptr;
    d->AcqMediaFlags = nullptr;
    d->DrVer = modelCode;
    return d;
  }
  void SetMetric(bool metric) {
    winplat::seams::LocaleProfile profile;
    profile.user_locale = metric ? 0x0407 : 0x0409;  // German measures in metric, US English does not
    winplat::seams::set_locale(profile);
  }
};

TEST_F(ModelDefaultsTest, GeneralResetWritesTheFamilyDefaults) {
  SetMetric(true);
  auto d = Noisy(26);
  ApplyGeneralModelDefaults(*d);
  ExpectFields(*d, {
                       DESC_FIELD(DrVer, 26),
                       DESC_FIELD(ScalDef, 1.0),
                       DESC_FIELD(ScalMin, 0.25),
                       DESC_FIELD(ScalMax, 4.0),
                       DESC_FIELD(CopMax, 999),
                       DESC_FIELD(ContDef, 9999),
                       DESC_FIELD(DefQual, 9999),
                       DESC_FIELD(QualVal[0], 300),
                       DESC_FIELD(QualVal[1], 0),
                       DESC_FIELD(NoDefaultSelect, 1),
                       DESC_FIELD(LEdgMax, 400),
                       DESC_FIELD(TEdgMax, 400),
                       DESC_FIELD(TMar, 5),
                       DESC_FIELD(BMar, 5),
                       DESC_FIELD(FWMax, 914),
                       DESC_FIELD(FWMin, 210),
                       DESC_FIELD(FLMax, 635000),
                       DESC_FIELD(FLDef, 297),
                       DESC_FIELD(MSrcAv, 1),
                       DESC_FIELD(DefFoldBEdg, 9999),
                       DESC_FIELD(Iso, 1),
                       DESC_FIELD(Media, 0),
                       DESC_FIELD(Japan, 0),
                       DESC_FIELD(MixData, 1),
                       DESC_FIELD(DefMask, 1),
                       DESC_FIELD(DefUnits, 1),
                       DESC_FIELD(ShiftHMin, -914),
                       DESC_FIELD(ShiftVMax, 1219),
                       DESC_FIELD(MirDef, 9999),
                       DESC_FIELD(CusCutMin, 210),
                       DESC_FIELD(CusCutMax, 15000),
                       DESC_FIELD(CusCutDef, 83),
                       DESC_FIELD(TickType, 2),
                       DESC_FIELD(DefColFeel, 9999),
                       DESC_FIELD(PosterDef, 9999),
                       DESC_FIELD(ParkboxDefault, 2),
                       DESC_FIELD(ParkboxState, 3),
                       DESC_FIELD(StampNumberDef, 1),
                       DESC_FIELD(StampingDef, 9999),
                       DESC_FIELD(FinishOptPDefAdd, 1),
                       DESC_FIELD(AcqPrinterFlag, 1),
                       DESC_FIELD(SFisrst, 1),
                       DESC_FIELD(MaxPlotWidth, 10670),
                       DESC_FIELD(QueueDef, 3004),
                       DESC_FIELD(MedName, 3004),
                       DESC_FIELD(PaperNum, 25),
                       DESC_FIELD(UsePref, 1),
                       DESC_FIELD(InkLevLow, 5),
                       DESC_FIELD(ShowThLines, 1),
                       DESC_FIELD(VondaVerMaj, 10),
                       DESC_FIELD(VondaVerMin, 10),
                       DESC_FIELD(FolderFlavor, 0),
                       DESC_FIELD(FinisherListSize, 0),
                       DESC_FIELD(KeepMediaSourceList, 0),
                       DESC_FIELD(AcqHostText[0], 0),
                       DESC_FIELD(DescriptionHead, 0),
                       DESC_FIELD(Reserved4[100], 0),
                   });
}

TEST_F(ModelDefaultsTest, GeneralResetMapsModelCodes) {
  SetMetric(false);
  const std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>> cases = {
      // code, kept code, MaxPlotWidth, FolderFlavor
      {5, 5, 9144, 0},    {12, 18, 10670, 0}, {14, 18, 10670, 0}, {28, 28, 10670, 7},
      {29, 29, 10670, 0}, {30, 18, 10670, 0}, {41, 18, 10670, 0}, {18, 18, 10670, 0},
  };
  for (const auto& [code, kept, width, flavour] : cases) {
    auto d = Noisy(code);
    ApplyGeneralModelDefaults(*d);
    EXPECT_EQ(d->DrVer, kept) << code;
    EXPECT_EQ(d->MaxPlotWidth, width) << code;
    EXPECT_EQ(d->FolderFlavor, flavour) << code;
    EXPECT_EQ(d->DefUnits, 0) << code;
  }
}

TEST_F(ModelDefaultsTest, AlternateResetWritesTheSecondFamily) {
  auto d = Noisy(30);
  ApplyAlternateModelDefaults(*d, TRUE);
  ExpectFields(*d, {
                       DESC_FIELD(DrVer, 30),
                       DESC_FIELD(DuplexShow, 2),
                       DESC_FIELD(ProfilShow, 1),
                       DESC_FIELD(FWMax, 2591),
                       DESC_FIELD(FWMin, 595),
                       DESC_FIELD(FWDef, 595),
                       DESC_FIELD(FLMax, 42520),
                       DESC_FIELD(FLMin, 842),
                       DESC_FIELD(FLDef, 842),
                       DESC_FIELD(PaperDef, 4),
                       DESC_FIELD(Media, 1),
                       DESC_FIELD(LMar, 14),
                       DESC_FIELD(ScalMin, 0.1),
                       DESC_FIELD(MSrcAv, 0),
                       DESC_FIELD(DefInkedArea, 0),
                       DESC_FIELD(LEdgMax, 1134),
                       DESC_FIELD(TEdgMax, 1134),
                       DESC_FIELD(ShiftHMin, -25908),
                       DESC_FIELD(ShiftHMax, 25908),
                       DESC_FIELD(ShiftVMin, -34554),
                       DESC_FIELD(ShiftVMax, 34554),
                       DESC_FIELD(KeepMediaSourceList, 1),
                       DESC_FIELD(AcqPrinterFlag, 0),
                       DESC_FIELD(AutoShortEdgeFirstAv, 0),
                       DESC_FIELD(FolderFlavor, 7),
                       DESC_FIELD(MaxPlotWidth, 10670),
                       // not written: cleared with the record
                       DESC_FIELD(CusCutMin, 0),
                       DESC_FIELD(QueueDef, 0),
                       DESC_FIELD(InkLevLow, 0),
                       DESC_FIELD(VondaVerMaj, 0),
                       DESC_FIELD(DefUnits, 0),
                   });
}

TEST_F(ModelDefaultsTest, AlternateResetWithoutClearKeepsTheFieldsItDoesNotWrite) {
  auto d = Noisy(5);
  d->CusCutMin = 123;
  d->QueueDef = 77;
  d->DefUnits = 1;
  d->BannerAv = 6;
  ApplyAlternateModelDefaults(*d, FALSE);
  EXPECT_EQ(d->CusCutMin, 123);
  EXPECT_EQ(d->QueueDef, 77);
  EXPECT_EQ(d->DefUnits, 1);
  EXPECT_EQ(d->BannerAv, 6);
  EXPECT_EQ(d->FWMax, 2591);
}

struct DeliveryCase {
  const char* label;
  std::function<void(PrinterDescription&)> set;
  std::vector<std::int32_t> options;
};

TEST_F(ModelDefaultsTest, DeliveryOptionsFollowTheFinisherWords) {
  const std::vector<DeliveryCase> cases = {
      {"nothing", [](PrinterDescription&) {}, {}},
      {"always present bits",
       [](PrinterDescription& d) { d.FinisherAlwaysPresent = 0x1 | 0x8 | 0x40 | 0x100; },
       {1, 3, 8, 12}},
      {"available with state",
       [](PrinterDescription& d) {
         d.FinisherAvailabilty = 0x4 | 0x20 | 0x80;
         d.FinisherAlwaysPresentBit2 = 1;
         d.FinisherStateD = 1;
       },
       {2, 7, 9}},
      {"available without state", [](PrinterDescription& d) { d.FinisherAvailabilty = 0x1FF; }, {}},
      {"model 8 and folder",
       [](PrinterDescription& d) {
         d.Model8Flag = 2;
         d.FinisherAlwaysPresentBit1 = 1;
       },
       {6, 5}},
      {"folder type 2, extra 3",
       [](PrinterDescription& d) {
         d.FinisherAlwaysPresentBit1 = 1;
         d.FolderType = 2;
         d.AcqExtraState = 3;
       },
       {11}},
      {"folder type 2, extra 1",
       [](PrinterDescription& d) {
         d.FinisherAlwaysPresentBit1 = 1;
         d.FolderType = 2;
         d.AcqExtraState = 1;
       },
       {}},
      {"more options than room",
       [](PrinterDescription& d) {
         d.FinisherAlwaysPresent = 0x1FF;
         d.Model8Flag = 2;
         d.FinisherAlwaysPresentBit1 = 1;
       },
       {1, 2, 3, 4, 7}},
  };
  for (const DeliveryCase& c : cases) {
    SCOPED_TRACE(c.label);
    auto d = std::make_unique<PrinterDescription>();
    c.set(*d);
    BuildDeliveryOptionList(*d, FALSE);
    EXPECT_EQ(d->FinisherListSize, static_cast<std::int32_t>(c.options.size()));
    EXPECT_EQ(d->FinisherValCount, d->FinisherListSize);
    EXPECT_EQ(std::vector<std::int32_t>(d->FinisherVal, d->FinisherVal + d->FinisherListSize), c.options);
  }
}

TEST_F(ModelDefaultsTest, DefaultFinisherFollowsTheKind) {
  const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {{5, 1}, {4, 2}, {8, 3}, {9, 4},
                                                                    {6, 5}, {7, 5}, {3, 42}};
  for (const auto& [kind, expected] : cases) {
    auto d = std::make_unique<PrinterDescription>();
    d->FinisherKind = kind;
    d->DefFinisher = 42;
    d->FinAv = 1;
    BuildDeliveryOptionList(*d, TRUE);
    EXPECT_EQ(d->DefFinisher, expected) << kind;
    EXPECT_EQ(d->FinisherAv, 1);
    BuildDeliveryOptionList(*d, FALSE);
    EXPECT_EQ(d->DefFinisher, expected) << kind;
  }
}

TEST_F(ModelDefaultsTest, ShortEdgeRotationStopsAtTheListsEnd) {
  auto d = std::make_unique<PrinterDescription>();
  d->RotNum = 9;
  d->ScalAv = 77;
  AppendShortEdgeRotation(*d, TRUE);
  EXPECT_EQ(d->RotNum, 10);
  EXPECT_EQ(d->RotVal[9], 8);
  AppendShortEdgeRotation(*d, TRUE);
  EXPECT_EQ(d->RotNum, 10);
  EXPECT_EQ(d->ScalAv, 77);  // the word after the list
  d->RotNum = 2;
  AppendShortEdgeRotation(*d, FALSE);
  EXPECT_EQ(d->RotNum, 2);
}

TEST_F(ModelDefaultsTest, ColourModesGainModeTwoWhileThereIsRoom) {
  struct ColourCase {
    std::int32_t count;
    std::vector<std::int32_t> values;
    std::int32_t expectedCount;
    std::vector<std::int32_t> expectedValues;
    std::int32_t copy;
  };
  const std::vector<ColourCase> cases = {
      {0, {}, 2, {1, 2}, 0},
      {1, {4}, 2, {4, 2}, 0},
      {2, {1, 3}, 3, {1, 3, 2}, 1},
      {3, {1, 3, 2}, 4, {1, 3, 2, 2}, 1},
      {4, {1, 3, 2, 2}, 4, {1, 3, 2, 2}, 1},
  };
  for (const ColourCase& c : cases) {
    auto d = std::make_unique<PrinterDescription>();
    d->ColNum = c.count;
    d->CopiesFieldAv = 55;
    // Values beyond the two-entry list sit in its reserved continuation.
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      std::memcpy(reinterpret_cast<unsigned char*>(d.get()) + offsetof(PrinterDescription, ColVal) + 4 * i,
                  &c.values[i], 4);
    }
    CompleteColourModes(*d);
    EXPECT_EQ(d->ColNum, c.expectedCount) << c.count;
    EXPECT_EQ(d->ColAvCopy, c.copy) << c.count;
    for (std::size_t i = 0; i < c.expectedValues.size(); ++i) {
      EXPECT_EQ(ColourModeAt(*d, static_cast<std::int32_t>(i)), c.expectedValues[i]) << c.count << " at " << i;
    }
    EXPECT_EQ(d->CopiesFieldAv, 55);
  }
}

}  // namespace
