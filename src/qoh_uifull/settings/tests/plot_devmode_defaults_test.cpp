#include <gtest/gtest.h>

#include <string>

#include "base/seams.h"
#include "settings/plot_devmode.h"
#include "settings/tests/field_table.h"
#include "settings/tests/plot_devmode_test_support.h"

namespace {

using devmode_test::FixtureDescription;
using devmode_test::ZeroedDevMode;
using field_table::ExpectFields;

#define DM_FIELD(name, value) FIELD_ROW(DriverDevMode, double, name, value)
#define PUBLIC_FIELD(name, value) FIELD_ROW(DriverDevMode, double, dmPublic.name, value)

class PlotDevModeDefaultsTest : public devmode_test::FixturePrinterTest {
 protected:
  std::unique_ptr<DriverDevMode> DefaultsFor(const std::string& fixture, PrinterDescription* description) {
    auto devMode = ZeroedDevMode();
    CPlotDevMode().FillDefaults(PrinterFor(fixture), devMode.get(), FALSE, description, 0);
    return devMode;
  }
};

TEST_F(PlotDevModeDefaultsTest, ColourModelDefaults) {
  winplat::seams::set_user_name(u"a.rather.long.user.name");
  FixtureDescription description("colour_model.def");
  const auto d = DefaultsFor("colour_model.def", description.get());
  ExpectFields(*d, {
                       PUBLIC_FIELD(dmSpecVersion, 0x401),
                       PUBLIC_FIELD(dmDriverVersion, 0x400),
                       PUBLIC_FIELD(dmSize, 220),
                       PUBLIC_FIELD(dmDriverExtra, 3780),
                       PUBLIC_FIELD(dmFields, 0x18B0F),
                       PUBLIC_FIELD(dmOrientation, 1),
                       PUBLIC_FIELD(dmPaperSize, 266),
                       PUBLIC_FIELD(dmPaperWidth, 2100),
                       PUBLIC_FIELD(dmPaperLength, 2970),
                       PUBLIC_FIELD(dmScale, 100),
                       PUBLIC_FIELD(dmCopies, 1),
                       PUBLIC_FIELD(dmDefaultSource, 257),
                       PUBLIC_FIELD(dmPrintQuality, 600),
                       PUBLIC_FIELD(dmYResolution, 600),
                       PUBLIC_FIELD(dmColor, 2),
                       PUBLIC_FIELD(dmDuplex, 1),
                       PUBLIC_FIELD(dmCollate, 1),
                       DM_FIELD(Signature, kDevModeSignature),
                       DM_FIELD(PrivateVersion, 4096),
                       DM_FIELD(MergeFlags, 1),
                       DM_FIELD(TicketAv, 1),
                       DM_FIELD(Resolution, 600),
                       DM_FIELD(Reserved242, 1),
                       DM_FIELD(Quality, 1),
                       DM_FIELD(PrintContent, 0),
                       DM_FIELD(MediaType, 0),
                       DM_FIELD(CutMethod, 1),
                       DM_FIELD(Alignment, 4),
                       DM_FIELD(Rotation, 0),
                       DM_FIELD(Mirror, 0),
                       DM_FIELD(ScaleX, 100),
                       DM_FIELD(ScaleY, 100),
                       DM_FIELD(DoubleScale, 100.0),
                       DM_FIELD(ScaleMode, 2),
                       DM_FIELD(UseDevModeSize, 3196),
                       DM_FIELD(PaperNum, 30),
                       DM_FIELD(PaperList, 8),
                       DM_FIELD(UseMargins, 1),
                       DM_FIELD(TMar, 3000),
                       DM_FIELD(LMar, 4000),
                       DM_FIELD(RMar, 4000),
                       DM_FIELD(BMar, 3000),
                       DM_FIELD(UnitsMM, 1),
                       DM_FIELD(PaperWidthUm, 841000),
                       DM_FIELD(PaperLengthUm, 1189000),
                       DM_FIELD(Color, 0),
                       DM_FIELD(Copy, 1),
                       DM_FIELD(ColorAdjustment.caRedGamma, 10000),
                       DM_FIELD(ColorAdjustment.caReferenceWhite, 10000),
                       DM_FIELD(DeliveryRequest, 0xFFFF),
                       DM_FIELD(NumJobs, 1),
                       DM_FIELD(InkedArea, 0),
                       DM_FIELD(Iso, 1),
                       DM_FIELD(Ansi, 1),
                       DM_FIELD(Archi, 1),
                       DM_FIELD(Jis, 0),
                       DM_FIELD(Japan, 0),
                       DM_FIELD(IsoA, 1),
                       DM_FIELD(IsoB, 0),
                       DM_FIELD(Media, 1),
                       DM_FIELD(StrVerM, 18),
                       DM_FIELD(DuplexPos, 9999),
                       DM_FIELD(ShowConflicts, 1),
                       DM_FIELD(ColorFeel, 0),
                       DM_FIELD(RenderingIntent, 1),
                       DM_FIELD(ColFeelAv, 1),
                       DM_FIELD(JobValue9, 1),
                       DM_FIELD(BlankPtsAv, 1),
                       DM_FIELD(StampNum, 1),
                       DM_FIELD(StampFont, 12),
                       DM_FIELD(StampGrey, 50),
                       DM_FIELD(AutoShortEdgeFirstAv, 1),
                       DM_FIELD(MaxPlotWidth, 10670),
                       DM_FIELD(CpszWidth, 841000),
                       DM_FIELD(Reserved2996, 0xF00000),
                       DM_FIELD(DirPrint, 1),
                       DM_FIELD(LogUser, 1),
                       DM_FIELD(CurMediaKind, 1),
                       DM_FIELD(VornFoldProgram_bUseDefault, 1),
                       DM_FIELD(VornFoldProgram_eFoldAction, 9999),
                       DM_FIELD(VornFoldProgram_bUseDefaultPacketSize, 1),
                   });
  EXPECT_EQ(std::u16string(d->dmPublic.dmDeviceName), u"Fyk");
  EXPECT_EQ(std::u16string(d->dmPublic.dmFormName), u"Jiv A0 841x1189 mm");
  EXPECT_EQ(std::u16string(d->AccountID), u"0");
  EXPECT_EQ(std::u16string(d->UserID), u"0");
  // The Parkbox name is the Windows user name cut to 20 characters.
  EXPECT_EQ(std::u16string(d->ParkName), u"a.rather.long.user.n");
}

TEST_F(PlotDevModeDefaultsTest, MonochromeFolderModelDefaults) {
  FixtureDescription description("mono_folder_model.def");
  const auto d = DefaultsFor("mono_folder_model.def", description.get());
  ExpectFields(*d, {
                       // No collation offered: DM_COLLATE is dropped.
                       PUBLIC_FIELD(dmFields, 0x1090F),
                       PUBLIC_FIELD(dmPaperSize, 262),
                       PUBLIC_FIELD(dmColor, 1),
                       // A printer that validates the DEVMODE itself keeps quality, content and rotation open.
                       DM_FIELD(Quality, 9999),
                       DM_FIELD(PrintContent, 9999),
                       DM_FIELD(Rotation, 9999),
                       DM_FIELD(StrVerM, 28),
                       DM_FIELD(FinVal, 5),
                       DM_FIELD(SupJFM, 1),
                       DM_FIELD(FoldMethod, 0),
                       DM_FIELD(BindingEdge, 1),
                       DM_FIELD(BindingEdgeValue, 20),
                       DM_FIELD(FoldPackSize, 1),
                       DM_FIELD(LPack, 297),
                       DM_FIELD(ThickLines, 1),
                       DM_FIELD(StampFont, 10),
                       DM_FIELD(MaxPlotWidth, 9144),
                       DM_FIELD(DirPrint, 0),
                       DM_FIELD(ColFeelAv, 0),
                   });
}

TEST_F(PlotDevModeDefaultsTest, OlderModelDefaults) {
  FixtureDescription description("older_model.def");
  const auto d = DefaultsFor("older_model.def", description.get());
  ExpectFields(*d, {
                       PUBLIC_FIELD(dmPrintQuality, 400),
                       PUBLIC_FIELD(dmColor, 1),
                       DM_FIELD(Resolution, 400),
                       DM_FIELD(StrVerM, 5),
                       DM_FIELD(UseMargins, 0),
                       DM_FIELD(TMar, 0),
                       DM_FIELD(RMar, 0),
                       DM_FIELD(Rotation, 9999),
                       DM_FIELD(Mirror, 0),
                   });
}

// Without a description the printer's own is read: the same defaults as with the parsed fixture.
TEST_F(PlotDevModeDefaultsTest, WithoutDescriptionTheStoredOneIsRead) {
  const HANDLE printer = PrinterFor("colour_model.def");
  FixtureDescription description("colour_model.def");
  auto given = ZeroedDevMode();
  CPlotDevMode().FillDefaults(printer, given.get(), FALSE, description.get(), 0);
  auto read = ZeroedDevMode();
  CPlotDevMode().FillDefaults(printer, read.get(), FALSE, nullptr, 0);
  EXPECT_TRUE(SameStoredForm(*given, *read));
  EXPECT_EQ(read->PaperNum, 30);
}

TEST_F(PlotDevModeDefaultsTest, DefaultFinisherSelectsItsDeliveryFlag) {
  struct Case {
    std::int32_t defFinisher;
    std::int32_t DriverDevMode::*flag;  // nullptr: no flag at all
  };
  const Case cases[] = {{8, &DriverDevMode::Ext}, {1, &DriverDevMode::IRTAv}, {12, &DriverDevMode::Lrt},
                        {10, nullptr},           {11, nullptr},            {40, nullptr}};
  const HANDLE printer = PrinterFor("colour_model.def");
  FixtureDescription description("colour_model.def");
  description->OldFDef = 1;
  for (const Case& c : cases) {
    description->DefFinisher = c.defFinisher;
    auto d = ZeroedDevMode();
    CPlotDevMode().FillDefaults(printer, d.get(), FALSE, description.get(), 0);
    for (std::int32_t option = 0; option <= 12; ++option) {
      const std::int32_t* flag = DeliveryFlag(*d, option);
      if (flag == nullptr) continue;
      const bool chosen = c.flag != nullptr && flag == &(d.get()->*c.flag);
      EXPECT_EQ(*flag, chosen ? 1 : 0) << c.defFinisher << " " << option;
    }
  }
}

TEST_F(PlotDevModeDefaultsTest, StoredFormIsWrittenAndTheTailLeftAlone) {
  const HANDLE printer = PrinterFor("colour_model.def");
  FixtureDescription description("colour_model.def");
  auto d = ZeroedDevMode();
  std::memset(d.get(), 0x5A, sizeof *d);
  CPlotDevMode().FillDefaults(printer, d.get(), FALSE, description.get(), 0);
  auto fresh = ZeroedDevMode();
  CPlotDevMode().FillDefaults(printer, fresh.get(), FALSE, description.get(), 0);
  EXPECT_TRUE(SameStoredForm(*d, *fresh));
  EXPECT_EQ(d->ZeroTail[0], 0x5A);
}

TEST_F(PlotDevModeDefaultsTest, MissingPrinterOrDevModeDoesNothing) {
  FixtureDescription description("colour_model.def");
  auto d = ZeroedDevMode();
  CPlotDevMode().FillDefaults(nullptr, d.get(), FALSE, description.get(), 0);
  EXPECT_EQ(d->Signature, 0u);
  CPlotDevMode().FillDefaults(PrinterFor("colour_model.def"), nullptr, FALSE, description.get(), 0);
}

TEST_F(PlotDevModeDefaultsTest, GeometryFollowsPaperAndMargins) {
  FixtureDescription description("colour_model.def");
  auto d = ZeroedDevMode();
  PageGeometry geometry{};
  CPlotDevMode().FillDefaultsWithGeometry(PrinterFor("colour_model.def"), d.get(), &geometry, description.get());
  EXPECT_EQ(geometry.PaperWidth, 210000);
  EXPECT_EQ(geometry.PaperLength, 297000);
  EXPECT_EQ(geometry.PrintLeft, 4000);
  EXPECT_EQ(geometry.PrintTop, 3000);
  EXPECT_EQ(geometry.PrintRight, 206000);
  EXPECT_EQ(geometry.PrintBottom, 294000);
}

}  // namespace

namespace {

// With the load-from-model flag the description comes from the printer's model code and definition.
TEST_F(PlotDevModeDefaultsTest, LoadFromModelReadsThePrintersDefinition) {
  const HANDLE printer = PrinterFor("mono_folder_model.def");
  auto d = ZeroedDevMode();
  CPlotDevMode().FillDefaults(printer, d.get(), TRUE, nullptr, 0);
  EXPECT_EQ(d->Signature, kDevModeSignature);
  EXPECT_EQ(d->MaxPlotWidth, 9144);
  EXPECT_EQ(d->dmPublic.dmPaperSize, 262);
}

}  // namespace

namespace {

// Outsized description values are clamped to the DEVMODE's fields, never wrapped.
TEST_F(PlotDevModeDefaultsTest, OutsizedDescriptionValuesAreClamped) {
  const HANDLE printer = PrinterFor("colour_model.def");
  FixtureDescription description("colour_model.def");
  description->SizeDefaultsAv = 1;
  description->FWDef = 420;
  description->FLDef = 150000;  // 150 m of roll: more than the public field holds
  description->PaperDef = 40000;
  description->ScalDef = 1e30;
  auto d = ZeroedDevMode();
  CPlotDevMode().FillDefaults(printer, d.get(), FALSE, description.get(), 0);
  EXPECT_EQ(d->dmPublic.dmPaperWidth, 4200);
  EXPECT_EQ(d->dmPublic.dmPaperLength, 32767);
  EXPECT_EQ(d->dmPublic.dmPaperSize, 32767);
  EXPECT_EQ(d->PaperList, 40000);
  EXPECT_EQ(d->DoubleScale, 1e32);
}

}  // namespace
