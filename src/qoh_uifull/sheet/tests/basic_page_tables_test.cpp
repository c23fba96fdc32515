// The Basic page's tables and pictures: each control's English text from the module's string table, the
// text a printer's description substitutes, each control's help topic, and an icon in the module for every
// picture the copies and orientation rules choose.

#include "sheet/basic_page_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>
#include <string>

#include "base/resources.h"
#include "sheet/basic_page_ids.h"
#include "sheet/basic_page_rules.h"
#include "ui_test_support.h"

namespace {

class BasicPageTablesTest : public UiTest {
 protected:
  // LoadStringW copies at most 127 characters plus the terminator into the buffer and returns the
  // count copied. It returns 0 when the module has no such string, which gives an empty string
  // here.
  static std::u16string ModuleText(std::int32_t id) {
    WCHAR text[128] = {};
    const int length = LoadStringW(AfxGetResourceHandle(), static_cast<UINT>(id), text, 128);
    return std::u16string(text, static_cast<std::size_t>(length > 0 ? length : 0));
  }
};

// Each row's text id goes through BasicPageTextId with an empty description, so no control takes a
// substituted text. Comparing whole maps also fails on any control added to or missing from the
// rows.
TEST_F(BasicPageTablesTest, EveryControlGetsItsEnglishText) {
  const std::map<std::int32_t, std::u16string> expected = {
      {1001, u"Page size (as in application)"}, {1054, u"Custom size"}, {1008, u"Portrait"},
      {1009, u"Landscape"}, {1056, u"Print area"}, {1003, u"Media"}, {1251, u"Media source"},
      {1253, u"Media type"}, {1005, u"Job options"}, {1007, u"Collate"}, {1252, u"To Inbox"},
      {1106, u"Cut size"}, {1240, u"Printer information"}, {3339, u"Refresh"}, {1084, u"Default"},
      {3465, u"Copies"}, {3464, u"Page Order"}, {3488, u"Parkbox"}, {3489, u"Open the Parkbox"},
      {1076, u"Direct Print"},
  };
  auto description = std::make_unique<PrinterDescription>();
  std::map<std::int32_t, std::u16string> shown;
  for (const DialogTextRow& row : BasicPageTextRows()) {
    shown[row.controlId] = ModuleText(BasicPageTextId(row, *description));
  }
  EXPECT_EQ(shown, expected);
}

TEST_F(BasicPageTablesTest, PageOrderAndWarningTextsAreInTheModule) {
  EXPECT_EQ(ModuleText(kFrontToBackText), u"Front to Back");
  EXPECT_EQ(ModuleText(kBackToFrontText), u"Back to Front");
  EXPECT_EQ(ModuleText(kMediaUnavailableText),
            u"The current Media type is now unavailable.\nThe selection will be changed.");
  EXPECT_EQ(ModuleText(kWarningCaptionText), u"Warning");
}

// Collects every id the copies and orientation rules produce over both icon sets, both page
// orders, one and three copies, both collations, both orientations, with and without the extra
// half turn, and with and without a fixed preview. It then checks that each one names an icon
// resource of the module.
TEST_F(BasicPageTablesTest, EveryChosenPictureIsAnIconOfTheModule) {
  std::set<std::int32_t> chosen;
  for (std::int32_t model : {0, kSecondIconSetModel}) {
    for (std::int32_t order : {0, 1}) {
      for (std::int64_t copies : {1, 3}) {
        for (bool collated : {false, true}) {
          const CopiesPictures pictures = ChooseCopiesPictures(order, copies, collated, model);
          // Inserts the first and second pictures together; a third id of 0 means no third picture
          // and is skipped.
          chosen.insert({pictures.first, pictures.second});
          if (pictures.third != 0) chosen.insert(pictures.third);
        }
      }
    }
  }
  auto devMode = std::make_unique<DriverDevMode>();
  auto description = std::make_unique<PrinterDescription>();
  devMode->TicketAv = 1;
  devMode->Rotation = 8;
  for (std::int32_t model : {0, kSecondIconSetModel}) {
    description->DrVer = model;
    for (std::int16_t orientation : {DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE}) {
      devMode->dmPublic.dmOrientation = orientation;
      for (std::int32_t halfTurn : {0, 1}) {
        devMode->Extra180 = halfTurn;
        chosen.insert(ChooseOrientationIcon(8410, 11890, false, *devMode, *description));
        chosen.insert(ChooseOrientationIcon(8410, 11890, true, *devMode, *description));
      }
    }
  }
  // The exact count of 16 distinct ids catches any rule change that adds or drops a picture.
  EXPECT_EQ(chosen.size(), 16u);
  for (std::int32_t id : chosen) {
    HICON icon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
    EXPECT_NE(icon, nullptr) << id;
  }
}

// Only the control whose id equals InboxCtrlID takes InboxTradID as its text; every other row
// keeps its own text id.
TEST(BasicPageTables, TheDescriptionsControlTakesItsOtherText) {
  auto description = std::make_unique<PrinterDescription>();
  description->InboxCtrlID = IDC_BASIC_OPEN_PARKBOX;
  description->InboxTradID = 6437;
  for (const DialogTextRow& row : BasicPageTextRows()) {
    const std::int32_t expected = row.controlId == IDC_BASIC_OPEN_PARKBOX ? 6437 : row.textId;
    EXPECT_EQ(BasicPageTextId(row, *description), expected) << row.controlId;
  }
}

TEST(BasicPageTables, EveryControlHasItsHelpTopic) {
  const std::map<std::int32_t, std::u16string> expected = {
      {1004, u"M026273"}, {1011, u"M026271"}, {1240, u"M026304"}, {1002, u"M026302"}, {1008, u"M064575"},
      {1322, u"M026304"}, {1006, u"M026283"}, {1009, u"M064575"}, {3341, u"M026318"}, {1007, u"M026283"},
      {1252, u"M022779"}, {3340, u"M026317"}, {3465, u"M026283"}, {1084, u"M028595"}, {3339, u"M075066"},
      {1060, u"M026283"}, {1054, u"M026263"}, {3463, u"M094530"}, {1061, u"M026283"}, {1106, u"M026284"},
      {3488, u""},        {1056, u"M095161"}, {1033, u""},        {3489, u"M095136"},
  };
  std::map<std::int32_t, std::u16string> topics;
  for (const ControlHelpRow& row : BasicPageHelpRows()) {
    // emplace returns false for a control already seen, so each control may appear only once in
    // the help rows. An empty topic marks a control that opens no help.
    EXPECT_TRUE(topics.emplace(row.controlId, std::u16string(row.topic)).second) << row.controlId;
  }
  EXPECT_EQ(topics, expected);
  EXPECT_EQ(std::u16string(kBasicPageHelpTopic), u"M059560");
}

}  // namespace
