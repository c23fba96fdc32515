// The panel prepared for a window (steps, title, bitmaps, origins, fixed images), its caption measuring and
// its one balloon.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/process.h"
#include "base/seams.h"
#include "base/winplat.h"
#include "context/setup_context.h"
#include "kit/font_charset.h"
#include "kit/tool_tip.h"
#include "panel/wizard_panel.h"
#include "testing/machine_root_fixture.h"
#include "ui/afxwin.h"

namespace {

const std::vector<std::u16string> kInstallationSteps = {u"MSG_SETUP_WELCOME_START", u"MSG_SETUP_WELCOME_CONNECT",
                                                        u"MSG_TITLE_SETUP", u"MSG_SETUP_WELCOME_INSTALL",
                                                        u"MSG_SETUP_WELCOME_FINISH"};
const std::vector<std::u16string> kRemovalSteps = {u"MSG_SETUP_WELCOME_START", u"MSG_TITLE_SETUP",
                                                   u"MSG_SETUP_WELCOME_UNINSTALL", u"MSG_SETUP_WELCOME_FINISH"};

void ExpectFilled(const CBitmapEx& image, int width, int height, COLORREF colour) {
  ASSERT_EQ(image.GetWidth(), width);
  ASSERT_EQ(image.GetHeight(), height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) ASSERT_EQ(image.GetPixel(x, y), colour) << x << ", " << y;
  }
}

// The balloon's text with the line breaks its layout put in taken out again.
std::string Unbroken(std::u16string text) {
  std::replace(text.begin(), text.end(), u'\n', u' ');
  return winplat::to_utf8(text);
}

// Each test gets a visible 500 x 428 popup as the panel's window and a fresh panel that loads its
// bitmaps from the test program's own module. TearDown drops the panel before destroying the
// window, so the panel's balloon is ended by its destructor while the parent still exists.
class PanelSetupTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    window_ = CreateWindowExW(0, u"STATIC", u"wizard", WS_POPUP | WS_VISIBLE, 0, 0, 500, 428, nullptr, nullptr, nullptr,
                              nullptr);
    panel_ = std::make_unique<CWizardPanel>();
    panel_->m_hModule = GetModuleHandleW(nullptr);
  }
  void TearDown() override {
    panel_.reset();
    if (window_) DestroyWindow(window_);
  }
  // A context of the given setup mode, set by hand.
  void UseContext(std::int32_t setupMode) {
    // Only the setup mode is read by SetSteps and SetWizardTitle. The fixture owns the context,
    // and it outlives the panel's raw pointer to it because TearDown resets the panel first.
    context_ = std::make_unique<CSetupContext>(u"C:\\Setup", u"", u"", 1);
    context_->m_eSetupMode = setupMode;
    panel_->m_pContext = context_.get();
  }
  CWnd* Window() const { return CWnd::FromHandle(window_); }

  HWND window_ = nullptr;
  std::unique_ptr<CSetupContext> context_;
  std::unique_ptr<CWizardPanel> panel_;
};

struct StepsCase {
  const char* name;
  std::int32_t setupMode;  // 0: no context
  const std::vector<std::u16string>* steps;
  const char* wizardTitle;
};

class StepsTable : public PanelSetupTest, public ::testing::WithParamInterface<StepsCase> {};

TEST_P(StepsTable, FollowTheContextsSetupMode) {
  // A case with mode 0 never calls UseContext, so m_pContext stays null and the panel takes the
  // installation steps and title.
  if (GetParam().setupMode != 0) UseContext(GetParam().setupMode);
  panel_->SetSteps(Window());
  EXPECT_EQ(panel_->m_steps, *GetParam().steps);
  EXPECT_EQ(panel_->m_nStepsCount, static_cast<std::int32_t>(GetParam().steps->size()));
  EXPECT_EQ(winplat::to_utf8(panel_->m_strWizardTitle), GetParam().wizardTitle);
  EXPECT_EQ(panel_->m_pParent, Window());
}

// Traces: mode 1 gives the installation ids. Mode 2 gives the removal ids and the removal title.
// Mode 3 is not the installation mode, so it gets the removal ids, but SetWizardTitle matches
// neither 1 nor 2, so the title stays empty.
INSTANTIATE_TEST_SUITE_P(
    Modes, StepsTable,
    ::testing::Values(StepsCase{"without_context", 0, &kInstallationSteps, "Installation wizard"},
                      StepsCase{"installation", 1, &kInstallationSteps, "Installation wizard"},
                      StepsCase{"removal", 2, &kRemovalSteps, "Un-installation Wizard"},
                      // A mode that is neither keeps the removal steps and leaves the title as it was.
                      StepsCase{"other_mode", 3, &kRemovalSteps, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelSetupTest, LoadsTheBitmapsAndPlacesTheOriginsByTheBanner) {
  panel_->SetSteps(Window());
  for (HBITMAP bitmap : {panel_->m_hBanner, panel_->m_hSideBar, panel_->m_hStepDone, panel_->m_hStepToCome,
                         panel_->m_hStepMarked, panel_->m_hTitleBoxIcon, panel_->m_hTitleBandIcon}) {
    EXPECT_NE(bitmap, nullptr);
  }
  EXPECT_EQ(panel_->m_banner.GetWidth(), 492);
  EXPECT_EQ(panel_->m_banner.GetHeight(), 34);
  EXPECT_EQ(panel_->m_sideBar.GetWidth(), 113);
  EXPECT_EQ(panel_->m_sideBar.GetHeight(), 330);
  EXPECT_EQ(panel_->m_titleBoxIcon.GetWidth(), 24);
  EXPECT_EQ(panel_->m_titleBoxIcon.GetHeight(), 24);

  // Derived from the 492 x 34 banner: top origin 34 + 4 = 38, steps left 4 + 5 = 9, and a drag
  // rectangle of (0, 0, 492 + 8, 34).
  EXPECT_EQ(panel_->m_nLeftOrigin, 4);
  EXPECT_EQ(panel_->m_nTopOrigin, 38);
  EXPECT_EQ(panel_->m_nStepsLeft, 9);
  EXPECT_EQ(panel_->m_rcDrag.left, 0);
  EXPECT_EQ(panel_->m_rcDrag.top, 0);
  EXPECT_EQ(panel_->m_rcDrag.right, 500);
  EXPECT_EQ(panel_->m_rcDrag.bottom, 34);

  // The title band has a fixed size, while the rule takes the banner's width.
  ExpectFilled(panel_->m_titleBand, 492, 21, RGB(219, 219, 110));
  ExpectFilled(panel_->m_rule, 492, 1, RGB(166, 166, 91));
  EXPECT_EQ(panel_->m_titleBox.GetWidth(), 379);
  EXPECT_EQ(panel_->m_titleBox.GetHeight(), 44);
}

// This module holds none of the panel's bitmap ids, so every load returns null. With an empty
// banner, the top origin is 0 + 4 = 4, the drag rectangle is 8 wide and 0 high, and the rule is 0
// wide.
TEST_F(PanelSetupTest, AModuleWithoutTheBitmapsLeavesTheImagesEmpty) {
  panel_->m_hModule = GetModuleHandleW(u"kernel32.dll");
  ASSERT_NE(panel_->m_hModule, nullptr);
  panel_->SetSteps(Window());
  EXPECT_EQ(panel_->m_hBanner, nullptr);
  EXPECT_EQ(panel_->m_hSideBar, nullptr);
  EXPECT_FALSE(panel_->m_banner.HasPixels());
  EXPECT_FALSE(panel_->m_sideBar.HasPixels());
  EXPECT_EQ(panel_->m_nTopOrigin, 4);
  EXPECT_EQ(panel_->m_rcDrag.right, 8);
  EXPECT_EQ(panel_->m_rcDrag.bottom, 0);
  EXPECT_EQ(panel_->m_rule.GetWidth(), 0);
}

TEST_F(PanelSetupTest, WithoutAModuleThePanelTakesTheProgramsOwn) {
  panel_->m_hModule = nullptr;
  panel_->SetSteps(Window());
  EXPECT_EQ(panel_->m_hModule, GetModuleHandleW(nullptr));
  EXPECT_NE(panel_->m_hBanner, nullptr);
}

// The number of GDI objects the process holds; an unchanged count after a step means it left no
// bitmap or font handle behind.
DWORD GdiObjects() { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); }

// SetSteps releases the first set of bitmaps before loading again, so a second preparation keeps
// the count where the first left it.
TEST_F(PanelSetupTest, PreparingAgainKeepsOneSetOfBitmaps) {
  panel_->SetSteps(Window());
  const DWORD prepared = GdiObjects();
  panel_->SetSteps(Window());
  EXPECT_EQ(GdiObjects(), prepared);
  EXPECT_EQ(panel_->m_banner.GetWidth(), 492);
}

TEST_F(PanelSetupTest, ThePanelGivesBackItsBitmapsAndFont) {
  // The fixture's panel goes first so that only this panel's handles are counted. Measuring twice
  // checks that the second caption font replaces the first rather than adding to it.
  panel_.reset();
  const DWORD before = GdiObjects();
  {
    CWizardPanel panel;
    panel.m_hModule = GetModuleHandleW(nullptr);
    panel.SetSteps(Window());
    const HDC dc = CreateCompatibleDC(nullptr);
    panel.MeasureCaption(u"Next ", dc);
    panel.MeasureCaption(u"Next ", dc);
    DeleteDC(dc);
    EXPECT_GT(GdiObjects(), before);
  }
  EXPECT_EQ(GdiObjects(), before);
}

TEST_F(PanelSetupTest, MeasureCaptionUsesTheCaptionFontAndRestoresTheContext) {
  const HDC dc = CreateCompatibleDC(nullptr);
  // An anisotropic mode lets the test see that MeasureCaption switches to MM_TEXT and then puts
  // the caller's mode back.
  SetMapMode(dc, MM_ANISOTROPIC);
  const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);

  // Bold 0 selects FW_MEDIUM and bold 1 selects FW_HEAVY. Both use height 13, which shows up in
  // tmHeight and cy, and the heavier weight measures wider.
  panel_->m_bBold = 0;
  const SIZE medium = panel_->MeasureCaption(u"Un-install", dc);
  EXPECT_EQ(panel_->m_textMetrics.tmHeight, 13);
  panel_->m_bBold = 1;
  const SIZE heavy = panel_->MeasureCaption(u"Un-install", dc);
  EXPECT_GT(medium.cx, 0);
  EXPECT_EQ(medium.cy, 13);
  EXPECT_GT(heavy.cx, medium.cx);

  EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
  DeleteDC(dc);
}

TEST_F(PanelSetupTest, MeasureCaptionWithoutAUsableContextIsEmpty) {
  // A null DC makes SetMapMode fail, so MeasureCaption returns 0 x 0 before it selects anything.
  const SIZE size = panel_->MeasureCaption(u"Next ", nullptr);
  EXPECT_EQ(size.cx, 0);
  EXPECT_EQ(size.cy, 0);
}

TEST_F(PanelSetupTest, CaptionCharacterSetFollowsTheSystemLocale) {
  // With the default profile, language 10 maps to SHIFTJIS_CHARSET. Once the profile's system
  // locale is changed, language 10 falls back to DEFAULT_CHARSET, while language 16 still gets
  // RUSSIAN_CHARSET.
  EXPECT_EQ(FontCharsetForLanguage(10), SHIFTJIS_CHARSET);
  EXPECT_EQ(FontCharsetForLanguage(4), DEFAULT_CHARSET);
  winplat::seams::LocaleProfile japanese = winplat::seams::locale();
  japanese.system_locale = 1041;
  winplat::seams::set_locale(japanese);
  EXPECT_EQ(FontCharsetForLanguage(10), DEFAULT_CHARSET);
  EXPECT_EQ(FontCharsetForLanguage(16), RUSSIAN_CHARSET);
}

TEST_F(PanelSetupTest, OneBalloonLeftOfItsTargetUntilHidden) {
  const RECT target{17, 398, 175, 422};
  panel_->ShowTooltip(u"Save the driver files to a folder of your choice.", target, Window());
  ASSERT_NE(panel_->m_pToolTip, nullptr);
  EXPECT_EQ(panel_->m_bTooltip, 1);
  const HWND balloon = panel_->m_pToolTip->m_hWnd;
  ASSERT_TRUE(IsWindow(balloon));
  EXPECT_EQ(GetParent(balloon), window_);
  EXPECT_TRUE(IsWindowVisible(balloon));
  // The balloon's layout may insert line feeds into the text, so they are turned back into blanks
  // before comparing.
  EXPECT_EQ(Unbroken(panel_->m_pToolTip->GetText()), "Save the driver files to a folder of your choice.");

  RECT placed{};
  GetWindowRect(balloon, &placed);
  POINT corners[2] = {{placed.left, placed.top}, {placed.right, placed.bottom}};
  // The target is in the parent's client coordinates, so the balloon's screen rectangle is
  // converted into the same space. Its right edge must meet the target's left edge, and its
  // vertical middle must sit on the target's top within one pixel.
  ScreenToClient(window_, &corners[0]);
  ScreenToClient(window_, &corners[1]);
  EXPECT_EQ(corners[1].x, target.left);
  EXPECT_NEAR((corners[0].y + corners[1].y) / 2, target.top, 1);

  // A second request while it is shown changes nothing.
  const CToolTip* shown = panel_->m_pToolTip.get();
  // ShowTooltip returns at once while m_pToolTip is set, so neither the balloon nor its text
  // changes.
  panel_->ShowTooltip(u"another text", target, Window());
  EXPECT_EQ(panel_->m_pToolTip.get(), shown);
  EXPECT_EQ(Unbroken(panel_->m_pToolTip->GetText()), "Save the driver files to a folder of your choice.");

  // HideTooltip destroys the balloon's window, drops the object and clears the flag; a second call
  // finds no balloon and returns.
  panel_->HideTooltip();
  EXPECT_EQ(panel_->m_pToolTip, nullptr);
  EXPECT_EQ(panel_->m_bTooltip, 0);
  EXPECT_FALSE(IsWindow(balloon));
  panel_->HideTooltip();  // nothing left to hide
  EXPECT_EQ(panel_->m_bTooltip, 0);
}

TEST_F(PanelSetupTest, ThePanelEndsItsBalloonWithIt) {
  panel_->ShowTooltip(u"Tip", RECT{200, 100, 260, 120}, Window());
  ASSERT_NE(panel_->m_pToolTip, nullptr);
  const HWND balloon = panel_->m_pToolTip->m_hWnd;
  // The destructor calls HideTooltip, so the balloon window cannot outlive the panel.
  panel_.reset();
  EXPECT_FALSE(IsWindow(balloon));
}

TEST_F(PanelSetupTest, ABalloonWhoseWindowWentWithItsParentEndsQuietly) {
  panel_->ShowTooltip(u"Tip", RECT{200, 100, 260, 120}, Window());
  ASSERT_NE(panel_->m_pToolTip, nullptr);
  // Destroying the parent also destroys the child balloon window, and HideTooltip must still
  // release the object and clear the pointer.
  DestroyWindow(window_);
  window_ = nullptr;
  panel_->HideTooltip();
  EXPECT_EQ(panel_->m_pToolTip, nullptr);
}

TEST_F(PanelSetupTest, NoBalloonWithoutAParent) {
  // A null parent makes ShowTooltip return before anything is created.
  panel_->ShowTooltip(u"Tip", RECT{200, 100, 260, 120}, nullptr);
  EXPECT_EQ(panel_->m_pToolTip, nullptr);
  EXPECT_EQ(panel_->m_bTooltip, 0);
}

}  // namespace
