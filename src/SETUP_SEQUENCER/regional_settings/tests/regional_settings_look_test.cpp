// The regional settings dialog's face: where its controls stand with and without families and link, the
// template's own placements, the painted bands and texts, the balloons of the family boxes, the media link of
// the models with a media page, the title band that moves the window, and the developer's test entry.

#include <algorithm>
#include <filesystem>
#include <utility>

#include "regional_settings/regional_settings_layout.h"
#include "regional_settings/regional_settings_test_entry.h"
#include "regional_settings_fixture.h"
#include "settings/tests/recording_browser.h"

namespace regional_test {
namespace {

using winplat::ui::DrawCall;

// This is the client width both the layout test and the dialog use: the band fills run from 3 to
// 345 - 3 = 342.
constexpr int kWidth = 345;
// These follow the order of RegionalControlSizes' fields, and their heights set the vertical
// steps: radio 16, list 22, family box 16, buttons 22.
constexpr RegionalControlSizes kTemplateSizes{{69, 13}, {75, 16}, {69, 13}, {187, 22}, {210, 13},
                                              {142, 16}, {291, 13}, {75, 22}, {75, 22}};

// Joins left, top, right and bottom with commas, so a mismatch prints as readable numbers.
std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Every control with every family and the link shown, in client pixels.
const std::vector<std::pair<int, RECT>>& FullPlacements() {
  // These are traced from the template sizes. The list ends at 143 + 22 = 165 and the page-size
  // label starts 12 lower, at 177. The family rows step 26 from 200. The link line is 268 + 12 =
  // 280 and the link sits at 280 + 30 + 12 = 322. The buttons' line is 335 + 12 = 347, the buttons
  // sit at 357, and the client ends at 379 + 11 = 390.
  static const std::vector<std::pair<int, RECT>> placements{
      {IDC_REGIONAL_UNITS_LABEL, {27, 115, 96, 128}},     {IDC_REGIONAL_MILLIMETRES, {100, 115, 175, 131}},
      {IDC_REGIONAL_INCHES, {175, 115, 342, 131}},        {IDC_REGIONAL_LANGUAGE_LABEL, {27, 147, 96, 160}},
      {IDC_REGIONAL_LANGUAGES, {100, 143, 288, 165}},     {IDC_REGIONAL_PAGE_SIZE_LABEL, {27, 177, 237, 190}},
      {IDC_REGIONAL_ISO_A, {27, 200, 170, 216}},          {IDC_REGIONAL_ISO_B, {27, 226, 170, 242}},
      {IDC_REGIONAL_ANSI, {27, 252, 170, 268}},           {IDC_REGIONAL_ARCHITECTURAL, {175, 200, 337, 216}},
      {IDC_REGIONAL_JIS, {175, 226, 337, 242}},           {IDC_REGIONAL_JAPAN, {175, 252, 337, 268}},
      {IDC_REGIONAL_MEDIA_LINK, {27, 322, 318, 335}},     {IDC_REGIONAL_OK, {168, 357, 243, 379}},
      {IDC_REGIONAL_CANCEL, {259, 357, 334, 379}},
  };
  return placements;
}

// Without the link, the buttons' line takes the link line's place. With no link it lies at 268 +
// 12 = 280, the buttons sit 10 lower at 290, and the height is 290 + 22 + 11 = 323. With no
// families the sections start from the list's bottom, at 165 + 12 = 177.
TEST(RegionalLayoutTest, SectionsFollowEachOtherAndTheWindowEndsBelowTheButtons) {
  struct Case {
    const char* what;
    std::array<bool, 6> families;
    bool link;
    int linkBandLine;
    int linkTop;
    int bottomBandLine;
    int buttonsTop;
    int height;
  };
  // The lowest shown family row sets where the next section starts. ISO A alone ends at 216,
  // giving a link line at 228; JIS alone ends at 242, giving 254. Japan shares ANSI's row and ends
  // at 268, giving 280 as with all six. A hidden link's rectangle starts at the buttons' line.
  const Case cases[] = {
      {"everything", {true, true, true, true, true, true}, true, 280, 322, 347, 357, 390},
      {"no link", {true, true, true, true, true, true}, false, -1, 280, 280, 290, 323},
      {"nothing below the list", {}, false, -1, 177, 177, 187, 220},
      {"the link below the list", {}, true, 177, 219, 244, 254, 287},
      {"ISO A alone", {true, false, false, false, false, false}, true, 228, 270, 295, 305, 338},
      {"JIS alone", {false, false, false, false, true, false}, false, -1, 254, 254, 264, 297},
      {"the lowest row on the right", {false, false, false, false, false, true}, false, -1, 280, 280, 290, 323},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RegionalLayout layout = LayoutRegionalSettings(kWidth, kTemplateSizes, {c.families, c.link});
    EXPECT_EQ(layout.linkBandLine, c.linkBandLine);
    EXPECT_EQ(layout.link.top, c.linkTop);
    EXPECT_EQ(layout.bottomBandLine, c.bottomBandLine);
    EXPECT_EQ(layout.ok.top, c.buttonsTop);
    EXPECT_EQ(layout.cancel.top, c.buttonsTop);
    EXPECT_EQ(layout.clientHeight, c.height);
    // What stands above the link's section does not move.
    EXPECT_EQ(Text(layout.list), "100,143,288,165");
    EXPECT_EQ(Text(layout.families[0]), "27,200,170,216");
    EXPECT_EQ(Text(layout.families[5]), "175,252,337,268");
    // Cancel ends 11 pixels before the 345 edge, at 334, and OK ends 16 pixels before Cancel; both
    // are 22 high, as in the template.
    EXPECT_EQ(Text(layout.cancel), "259," + std::to_string(c.buttonsTop) + ",334," + std::to_string(c.buttonsTop + 22));
    EXPECT_EQ(Text(layout.ok), "168," + std::to_string(c.buttonsTop) + ",243," + std::to_string(c.buttonsTop + 22));
  }
  // With everything shown, all 15 rectangles must match FullPlacements entry by entry, in the same
  // order.
  const RegionalLayout full = LayoutRegionalSettings(kWidth, kTemplateSizes, {{true, true, true, true, true, true}, true});
  const std::array<const RECT*, 15> rects{&full.unitsLabel, &full.millimetres, &full.inches, &full.languageLabel,
                                          &full.list,       &full.pageSizeLabel, &full.families[0], &full.families[1],
                                          &full.families[2], &full.families[3], &full.families[4], &full.families[5],
                                          &full.link,       &full.ok,          &full.cancel};
  for (std::size_t i = 0; i < rects.size(); ++i) EXPECT_EQ(Text(*rects[i]), Text(FullPlacements()[i].second)) << i;
}

class RegionalLookTest : public RegionalSettingsTest {
 protected:
  // The dialog without the library: no families are known.
  void ShowPlain(std::u16string_view host, std::int32_t model, const std::function<void(DialogSession&)>& act) {
    Show(u"", u"", host, model, true, act);
  }
  // Clearing first keeps only this paint's calls, and the window filter drops the calls made on
  // other windows, the controls included.
  static std::vector<DrawCall> Paint(DialogSession& session) {
    winplat::ui::clear_drawn_calls();
    session.paint();
    std::vector<DrawCall> calls;
    for (const DrawCall& call : winplat::ui::drawn_calls()) {
      if (call.window == session.handle()) calls.push_back(call);
    }
    return calls;
  }
  // Answers the first call with the given operation and colour that also meets more, when given,
  // or nullptr when there is none.
  static const DrawCall* Find(const std::vector<DrawCall>& calls, const std::string& operation, COLORREF colour,
                              const std::function<bool(const DrawCall&)>& more = {}) {
    const auto found = std::ranges::find_if(calls, [&](const DrawCall& call) {
      return call.operation == operation && call.color == colour && (!more || more(call));
    });
    return found == calls.end() ? nullptr : &*found;
  }
  // The balloons shown: the dialog's children that are no control of its template.
  static std::vector<RECT> ShownBalloons(HWND dialog) {
    std::vector<RECT> shown;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      // A template control has a nonzero ID, so a child with ID 0 counts as a balloon; hidden ones
      // are left out.
      if (GetDlgCtrlID(child) == 0 && IsWindowVisible(child)) shown.push_back(ClientRectOf(child));
    }
    return shown;
  }
};

TEST_F(RegionalLookTest, TheTemplateAndTheFirstPaintPutTheControlsInPlace) {
  const std::u16string folder = InstallRealPrinter();
  // Model 3 with a host shows the link and the real driver's families, so the template's
  // placements are those of the full layout.
  Show(folder, kLibrary, u"plotter-hall", 3, true, [](DialogSession& session) {
    for (const auto& [id, expected] : FullPlacements()) {
      SCOPED_TRACE(id);
      const RECT fromTemplate = ClientRectOf(session.item(id));
      // The template's positions only need to fall within a pixel of the layout's; after the first
      // paint they must be exact.
      EXPECT_LE(std::abs(fromTemplate.left - expected.left), 1) << Text(fromTemplate);
      EXPECT_LE(std::abs(fromTemplate.top - expected.top), 1) << Text(fromTemplate);
      EXPECT_LE(std::abs(fromTemplate.right - expected.right), 1) << Text(fromTemplate);
      EXPECT_LE(std::abs(fromTemplate.bottom - expected.bottom), 1) << Text(fromTemplate);
    }
    EXPECT_EQ(ClientHeight(session.handle()), 390);
    session.paint();
    // The test definition offers ISO A, ANSI and Architectural: the lowest row stays, so does the window.
    for (const auto& [id, expected] : FullPlacements()) EXPECT_EQ(Text(ClientRectOf(session.item(id))), Text(expected)) << id;
    EXPECT_EQ(ClientHeight(session.handle()), 390);
    session.click(IDC_REGIONAL_CANCEL);
  });
}

TEST_F(RegionalLookTest, TheMediaLinkOnlyForTheModelsWithAMediaPageAndAHost) {
  struct Case {
    std::int32_t model;
    const char16_t* host;
    bool link;
  };
  // Models 3, 4, 23, 26 and 27 with a host, named or numeric, get the link; models 1 and 25, and
  // model 3 without a host, do not.
  const Case cases[] = {{3, u"plotter-hall", true}, {4, u"10.0.0.7", true},   {23, u"plotter-hall", true},
                        {26, u"plotter-hall", true}, {27, u"plotter-hall", true}, {1, u"plotter-hall", false},
                        {25, u"plotter-hall", false}, {3, u"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.model << " " << Utf8(c.host));
    ShowPlain(c.host, c.model, [&](DialogSession& session) {
      EXPECT_EQ(session.visible(IDC_REGIONAL_MEDIA_LINK), c.link);
      const std::vector<DrawCall> painted = Paint(session);
      // Without the library no families show, so the heights are those of the layout cases with
      // the link below the list (287) and with nothing below the list (220).
      EXPECT_EQ(ClientHeight(session.handle()), c.link ? 287 : 220) << "the window closes in without the link";
      // The link band's heading is drawn in the band-heading colour only when the link shows.
      const bool alsoBand = Find(painted, "DrawText", RGB(114, 165, 209), [](const DrawCall& call) {
                              return call.text == u"You can also:";
                            }) != nullptr;
      EXPECT_EQ(alsoBand, c.link);
      session.click(IDC_REGIONAL_CANCEL);
    });
  }
}

TEST_F(RegionalLookTest, TheLinkOpensTheControllersMediaPageInTheBrowser) {
  const std::filesystem::path record = recording_browser::Register(root(), u"");
  // Model 26 on host plotter-hall: the paint places the link, then the press lands 5 pixels inside
  // its left end at mid-height.
  ShowPlain(u"plotter-hall", 26, [](DialogSession& session) {
    session.paint();
    const RECT link = ClientRectOf(session.item(IDC_REGIONAL_MEDIA_LINK));
    session.press_mouse(POINT{link.left + 5, (link.top + link.bottom) / 2});
    session.click(IDC_REGIONAL_CANCEL);
  });
  // The browser receives the media page address with the dialog's host in it.
  EXPECT_EQ(recording_browser::TakeRecord(record), "http://plotter-hall/MediaManager/index.jsp\n");
}

TEST_F(RegionalLookTest, BandsLinesAndTextsArePaintedFromTheTitleDownToTheButtons) {
  // No families and the link shown give the layout of the link below the list, with the link
  // band's line at 177 and the buttons' at 244.
  ShowPlain(u"plotter-hall", 3, [this](DialogSession& session) {
    const std::vector<DrawCall> painted = Paint(session);
    const int height = ClientHeight(session.handle());
    const auto fill = [&](RECT rect, COLORREF colour) {
      return Find(painted, "FillSolidRect", colour, [&](const DrawCall& c) { return Text(c.rect) == Text(rect); });
    };
    // The recorded rectangles are left, top, right and bottom, so the 25-pixel title band from 3
    // reads {3, 3, 342, 28}.
    EXPECT_NE(fill({0, 0, kWidth, height}, RGB(239, 240, 237)), nullptr) << "background";
    EXPECT_NE(fill({3, 3, kWidth - 3, 28}, RGB(219, 219, 110)), nullptr) << "title band";
    EXPECT_NE(fill({3, 28, kWidth - 3, 29}, RGB(166, 166, 91)), nullptr) << "line below the title";
    EXPECT_NE(fill({3, 29, kWidth - 3, 73}, RGB(255, 254, 252)), nullptr) << "white band";
    EXPECT_NE(fill({3, 73, kWidth - 3, 74}, RGB(166, 166, 91)), nullptr);
    EXPECT_NE(fill({3, 74, kWidth - 3, 102}, RGB(224, 224, 222)), nullptr) << "region band";
    EXPECT_NE(fill({3, 102, kWidth - 3, 103}, RGB(198, 207, 209)), nullptr);
    EXPECT_NE(fill({3, 177, kWidth - 3, 178}, RGB(166, 166, 91)), nullptr) << "above the link's band";
    EXPECT_NE(fill({3, 178, kWidth - 3, 206}, RGB(224, 224, 222)), nullptr) << "the link's band";
    EXPECT_NE(fill({3, 206, kWidth - 3, 207}, RGB(198, 207, 209)), nullptr);
    EXPECT_NE(fill({3, 244, kWidth - 3, 245}, RGB(166, 166, 91)), nullptr) << "above the buttons";
    EXPECT_NE(fill({3, 245, kWidth - 3, 295}, RGB(224, 224, 222)), nullptr) << "the buttons' band";

    // Each text is found by its colour. The title stands at x 39, the configuration text inside
    // the white band's box from 69 to 338 and 29 to 73, and the region heading at x 19 within its
    // band from 74 to 102.
    const DrawCall* title = Find(painted, "DrawText", RGB(59, 75, 94));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(Utf8(title->text), "Regional settings");
    EXPECT_EQ(title->placed.left, 39);
    const DrawCall* configuration = Find(painted, "DrawText", RGB(0, 0, 0));
    ASSERT_NE(configuration, nullptr);
    EXPECT_EQ(configuration->text, translator_.GetText(u"MSG_SETUP_DEFAULT_DRIVER_CONFIGURATION"));
    EXPECT_GE(configuration->placed.left, 69);
    EXPECT_LE(configuration->placed.right, kWidth - 7);
    EXPECT_GE(configuration->placed.top, 29);
    EXPECT_LE(configuration->placed.bottom, 73);
    const DrawCall* region = Find(painted, "DrawText", RGB(114, 165, 209));
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(Utf8(region->text), "Choose your regional settings");
    EXPECT_EQ(region->placed.left, 19);
    EXPECT_GE(region->placed.top, 74);
    EXPECT_LE(region->placed.bottom, 102);
    session.click(IDC_REGIONAL_CANCEL);
  });
}

TEST_F(RegionalLookTest, TheTextsComeFromTheTranslator) {
  // The fixture's SetUp selects translator language 4, for which these English texts are expected;
  // Escape ends the dialog.
  ShowPlain(u"plotter-hall", 3, [](DialogSession& session) {
    EXPECT_EQ(Utf8(session.caption()), "Regional settings");
    const std::pair<int, const char*> texts[] = {
        {IDC_REGIONAL_UNITS_LABEL, "Units"},        {IDC_REGIONAL_MILLIMETRES, "Millimetres"},
        {IDC_REGIONAL_INCHES, "Inches"},            {IDC_REGIONAL_PAGE_SIZE_LABEL, "Page sizes offered"},
        {IDC_REGIONAL_MEDIA_LINK, "Define the media sizes of the printer"},
        {IDC_REGIONAL_OK, "OK"},                    {IDC_REGIONAL_CANCEL, "Cancel"},
        {IDC_REGIONAL_ISO_A, "ISO A (A0, A1, ...)"}, {IDC_REGIONAL_ARCHITECTURAL, "Architectural (E+, D+, ...)"},
        {IDC_REGIONAL_JAPAN, "Japan (880mm, 800mm, ...)"},
    };
    for (const auto& [id, text] : texts) EXPECT_EQ(Utf8(session.text(id)), text) << id;
    session.press_key(VK_ESCAPE);
  });
}

TEST_F(RegionalLookTest, AFamilyBoxShowsItsBalloonWhileTheMouseIsOverIt) {
  const std::u16string folder = InstallRealPrinter();
  // The real driver's library makes the offered family boxes show, so they can be hovered.
  Show(folder, kLibrary, u"", 3, true, [](DialogSession& session) {
    session.paint();
    // No balloon shows before the mouse is over a box.
    EXPECT_TRUE(ShownBalloons(session.handle()).empty());
    // Each balloon holds all the lines of its family's sizes (13-pixel text): five for ISO A, nine for the
    // architectural sizes.
    const std::pair<int, int> boxLines[] = {{IDC_REGIONAL_ISO_A, 5}, {IDC_REGIONAL_ARCHITECTURAL, 9}};
    for (const auto& [box, lines] : boxLines) {
      SCOPED_TRACE(box);
      session.hover(box);
      const std::vector<RECT> shown = ShownBalloons(session.handle());
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_GE(shown[0].bottom - shown[0].top, lines * 13);
      // Right below its box, inside the window.
      const RECT boxRect = ClientRectOf(session.item(box));
      // Each balloon opens right under its box's bottom edge and stays within the borders, from 3
      // to 342.
      EXPECT_EQ(shown[0].top, boxRect.bottom);
      EXPECT_LT(shown[0].left, boxRect.right);
      EXPECT_GE(shown[0].left, 3);
      EXPECT_LE(shown[0].right, kWidth - 3);
    }
    // Moving onto a control that is no family box hides the balloon; another box, ANSI, shows its
    // own.
    session.hover(IDC_REGIONAL_UNITS_LABEL);
    EXPECT_TRUE(ShownBalloons(session.handle()).empty()) << "the mouse left the box";
    session.hover(IDC_REGIONAL_ANSI);
    EXPECT_EQ(ShownBalloons(session.handle()).size(), 1u);
    session.hover(IDC_REGIONAL_OK);
    EXPECT_TRUE(ShownBalloons(session.handle()).empty());
    session.click(IDC_REGIONAL_CANCEL);
  });
}

TEST_F(RegionalLookTest, APressInTheTitleBandMovesTheWindow) {
  HWND dialog = nullptr;
  ShowPlain(u"", 1, [&](DialogSession& session) {
    dialog = session.handle();
    session.paint();
    // y 40 lies in the white band (29 to 73), so it starts no drag; y 10 lies in the title band (3
    // to 28) and starts exactly one caption drag of the dialog.
    session.press_mouse(POINT{200, 40});
    EXPECT_TRUE(driver().caption_drags().empty());
    session.press_mouse(POINT{200, 10});
    session.click(IDC_REGIONAL_CANCEL);
  });
  ASSERT_EQ(driver().caption_drags().size(), 1u);
  EXPECT_EQ(driver().caption_drags()[0].window, dialog);
}

TEST_F(RegionalLookTest, TheTestEntryShowsTheDialogOfADummyPrinterWithItsMediaLink) {
  for (const std::int32_t showFamilies : {1, 0}) {
    // For both showFamilies values the entry's dialog has no library, so the page-size label stays
    // hidden; model 3 with dummyhost gets the media link.
    driver().expect_dialog({.template_id = IDD_REGIONAL_SETTINGS}, [](DialogSession& session) {
      EXPECT_EQ(Utf8(session.caption()), "Regional settings");
      EXPECT_TRUE(session.visible(IDC_REGIONAL_MEDIA_LINK));
      EXPECT_FALSE(session.visible(IDC_REGIONAL_PAGE_SIZE_LABEL));
      EXPECT_TRUE(session.checked(IDC_REGIONAL_MILLIMETRES));
      session.paint();
      session.click(IDC_REGIONAL_OK);
    });
    // Language 4, the one the fixture uses, for the English caption.
    TestRegionalSettingsDialog(4, showFamilies);
  }
}

}  // namespace
}  // namespace regional_test
