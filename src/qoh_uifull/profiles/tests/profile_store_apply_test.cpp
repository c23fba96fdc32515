// Apply of the Templates dialog on the real registry: the template reaches the sheet's settings (in the
// sheet's unit), the printer's stamp follows the template, the line weight follows the controller on the
// models that depend on it, and a standard page size is found by its name.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "profiles/tests/profiles_dialog_test_support.h"
#include "sheet/page_size_embedded.h"
#include "sheet/stamp_settings.h"

namespace {

using winplat::ui::DialogSession;

class ProfileApplyTest : public profiles_test::ProfilesDialogTest {
 protected:
  // Selects the template and presses Apply; answers the dialog's result.
  INT_PTR Apply(std::u16string_view name) {
    return RunProfiles([name](DialogSession& session) {
      Select(session, name);
      session.ok();
    });
  }
  StampSettings PrinterStamp() {
    CRegistryOperations store(printer_);
    StampSettings stamp{};
    stamp.StDefDef = store.ReadStampValue(0);
    stamp.StPosDef = store.ReadStampValue(1);
    stamp.StFontNList = store.ReadStampValue(3);
    stamp.StFontDef = store.ReadStampValue(4);
    SetTextField(stamp.StText, store.ReadStampText());
    return stamp;
  }
  static void ExpectSameStamp(const StampSettings& a, const StampSettings& b) {
    EXPECT_EQ(a.StDefDef, b.StDefDef);
    EXPECT_EQ(a.StPosDef, b.StPosDef);
    EXPECT_EQ(a.StFontNList, b.StFontNList);
    EXPECT_EQ(a.StFontDef, b.StFontDef);
    EXPECT_EQ(std::u16string(a.StText), std::u16string(b.StText));
  }
};

TEST_F(ProfileApplyTest, TemplateReachesTheSheetAndThePrintersStamp) {
  DriverDevMode profile = *devMode_;
  profile.dmPublic.dmCopies = 5;
  profile.ShowConflicts = 1;
  StampSettings stamp{};
  stamp.StDefDef = 2;
  stamp.StPosDef = 3;
  stamp.StFontNList = 4;
  stamp.StFontDef = 16;
  SetTextField(stamp.StText, u"Sheet %Page%");
  StoreProfile(u"Five copies", profile, &stamp);
  CRegistryOperations(printer_).WriteStampValue(0, 1);  // the printer has a stamp definition

  EXPECT_EQ(Apply(u"Five copies"), IDOK);
  EXPECT_EQ(devMode_->dmPublic.dmCopies, 5);
  EXPECT_EQ(devMode_->ShowConflicts, 1);
  ExpectSameStamp(PrinterStamp(), stamp);
}

TEST_F(ProfileApplyTest, PrinterWithoutAStampDefinitionGetsTheDefaultStamp) {
  StampSettings stamp{};
  stamp.StFontDef = 30;
  SetTextField(stamp.StText, u"kept out");
  StoreProfile(u"No stamp here", *devMode_, &stamp);
  EXPECT_EQ(Apply(u"No stamp here"), IDOK);
  StampSettings defaults{};
  InitStampSettings(printer_, &defaults);
  ExpectSameStamp(PrinterStamp(), defaults);
}

TEST_F(ProfileApplyTest, DefaultTemplateAppliesTheDefaultSettings) {
  DriverDevMode defaults = *devMode_;
  defaults.dmPublic.dmCopies = 9;
  CRegistryOperations(printer_).WritePrinterValue(u"DefConfig", &defaults, REG_BINARY, kStoredDevModeSize);
  CRegistryOperations(printer_).WriteStampValue(0, 2);
  StoreProfile(u"Other", *devMode_, nullptr);
  EXPECT_EQ(Apply(kDefaultProfileName), IDOK);
  EXPECT_EQ(devMode_->dmPublic.dmCopies, 9);
  StampSettings stampDefaults{};
  InitStampSettings(printer_, &stampDefaults);
  ExpectSameStamp(PrinterStamp(), stampDefaults);
}

// A template that went away behind the dialog: the dialog ends with Cancel, silently, and nothing changes.
TEST_F(ProfileApplyTest, UnreadableTemplateCancelsSilently) {
  DriverDevMode profile = *devMode_;
  profile.dmPublic.dmCopies = 4;
  StoreProfile(u"Vanishing", profile, nullptr);
  const DriverDevMode before = *devMode_;
  EXPECT_EQ(RunProfiles([&](DialogSession& session) {
              Select(session, u"Vanishing");
              ASSERT_EQ(CRegistryOperations(printer_).ProfileOperation(2, u"Vanishing", 0, nullptr, nullptr),
                        ERROR_SUCCESS);
              session.ok();
            }),
            IDCANCEL);
  EXPECT_TRUE(dialog_test::SameImage(before, *devMode_));
  EXPECT_TRUE(driver().message_boxes().empty());
  EXPECT_TRUE(recorded_.errors.empty());
}

TEST_F(ProfileApplyTest, CloseAppliesNothing) {
  DriverDevMode profile = *devMode_;
  profile.dmPublic.dmCopies = 4;
  StoreProfile(u"Unused", profile, nullptr);
  const DriverDevMode before = *devMode_;
  EXPECT_EQ(RunProfiles([&](DialogSession& session) {
              Select(session, u"Unused");
              session.click(IDC_PROFILES_CLOSE);
            }),
            IDCANCEL);
  EXPECT_TRUE(dialog_test::SameImage(before, *devMode_));
}

// The ten lengths that the settings keep in their own unit come into the sheet's unit; the sheet keeps it.
TEST_F(ProfileApplyTest, LengthsComeIntoTheSheetsUnit) {
  struct Lengths {
    std::int32_t bindingEdge, wPack, lPack, edgeLead, edgeTrail, cutLength;
    std::int16_t horizontal, vertical;
    std::uint16_t pendingLead, pendingTrail;
  };
  const auto set = [](DriverDevMode& m, const Lengths& l) {
    m.BindingEdgeValue = l.bindingEdge;
    m.WPack = l.wPack;
    m.LPack = l.lPack;
    m.EdgeLeadVal = l.edgeLead;
    m.EdgeTrailVal = l.edgeTrail;
    m.CutLength = l.cutLength;
    m.HorizontalShift = l.horizontal;
    m.VerticalShift = l.vertical;
    m.PendingEdgeLead = static_cast<std::int16_t>(l.pendingLead);
    m.PendingEdgeTrail = static_cast<std::int16_t>(l.pendingTrail);
  };
  const auto get = [](const DriverDevMode& m) {
    return std::vector<std::int32_t>{m.BindingEdgeValue,
                                     m.WPack,
                                     m.LPack,
                                     m.EdgeLeadVal,
                                     m.EdgeTrailVal,
                                     m.CutLength,
                                     m.HorizontalShift,
                                     m.VerticalShift,
                                     static_cast<std::uint16_t>(m.PendingEdgeLead),
                                     static_cast<std::uint16_t>(m.PendingEdgeTrail)};
  };
  struct Case {
    const char* what;
    std::int32_t profileUnits;
    std::int32_t sheetUnits;
    Lengths stored;
    std::vector<std::int32_t> applied;
  };
  const Case cases[] = {
      // Hundredths of an inch × 2.54, a fraction above one half rounding up.
      {"inches into millimetres",
       0,
       1,
       {100, 827, 1169, 20, 39, 1000, -50, 25, 40, 60},
       {254, 2101, 2969, 51, 99, 2540, -127, 63, 0, 0}},
      // Tenths of a millimetre × 100 / 254, rounded.
      {"millimetres into inches",
       1,
       0,
       {254, 2100, 2970, 50, 100, 2540, -127, 64, 102, 152},
       {100, 827, 1169, 20, 39, 1000, -50, 25, 0, 0}},
      {"the same unit",
       1,
       1,
       {254, 2100, 2970, 50, 100, 2540, -127, 64, 102, 152},
       {254, 2100, 2970, 50, 100, 2540, -127, 64, 0, 0}},
      // "None" of the binding edge is no length.
      {"no binding edge",
       0,
       1,
       {9999, 827, 1169, 20, 39, 1000, -50, 25, 40, 60},
       {9999, 2101, 2969, 51, 99, 2540, -127, 63, 0, 0}},
      // Elsewhere 9999 is a length like any other: 999.9 mm.
      {"9999 tenths of a millimetre",
       1,
       0,
       {9999, 2100, 2970, 50, 100, 9999, -127, 64, 102, 152},
       {9999, 827, 1169, 20, 39, 3937, -50, 25, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriverDevMode profile = *devMode_;
    profile.UnitsMM = c.profileUnits;
    set(profile, c.stored);
    StoreProfile(u"Lengths", profile, nullptr);
    devMode_->UnitsMM = c.sheetUnits;
    EXPECT_EQ(Apply(u"Lengths"), IDOK);
    EXPECT_EQ(devMode_->UnitsMM, c.sheetUnits);
    EXPECT_EQ(get(*devMode_), c.applied);
  }
}

// On models 5, 6 and 25 the line weight follows the controller when the template was made under another one.
TEST_F(ProfileApplyTest, LineWeightFollowsTheControllerOnItsModels) {
  const std::u16string controller = u"10.2";  // below 11.6, the description's version
  CRegistryOperations(printer_).WritePrinterValue(u"F253A", controller.c_str(), REG_SZ,
                                                  static_cast<DWORD>((controller.size() + 1) * sizeof(char16_t)));
  struct Case {
    std::int32_t model;
    const char16_t* profileVersion;
    std::int32_t thickLines;
  };
  const Case cases[] = {{5, u"11.9", 1}, {6, u"12.0", 1},  {25, u"9.1", 1},
                        {5, u"10.2", 0}, {18, u"11.9", 0}, {28, u"11.9", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    d().DrVer = c.model;
    DriverDevMode profile = *devMode_;
    profile.ThickLines = 0;
    SetTextField(profile.ControllerVersion, c.profileVersion);
    StoreProfile(u"Lines", profile, nullptr);
    devMode_->ThickLines = 7;
    EXPECT_EQ(Apply(u"Lines"), IDOK);
    EXPECT_EQ(devMode_->ThickLines, c.thickLines);
  }
}

// A template without a custom size names a standard size: found by its exact name, else the list's first.
TEST_F(ProfileApplyTest, StandardSizeIsFoundByItsExactName) {
  CPageSizeEmbedded standard(&context_, nullptr);
  ASSERT_GT(standard.GetCount(), 3);
  std::u16string third;
  standard.GetName(&third, 3);
  std::u16string lowered = third;
  for (char16_t& ch : lowered) ch = static_cast<char16_t>(std::towlower(ch));
  ASSERT_NE(lowered, third);
  struct Case {
    std::u16string name;
    std::uint16_t paperList;
  };
  for (const Case& c : {Case{third, 3}, Case{lowered, 0}}) {
    SCOPED_TRACE(winplat::to_utf8(c.name));
    DriverDevMode profile = *devMode_;
    profile.CpszType = 0;
    SetTextField(profile.CpszName, c.name);
    StoreProfile(u"Standard", profile, nullptr);
    EXPECT_EQ(Apply(u"Standard"), IDOK);
    EXPECT_EQ(devMode_->PaperList, c.paperList);
    EXPECT_EQ(devMode_->dmPublic.dmPaperSize, c.paperList + 258);
  }
}

}  // namespace
