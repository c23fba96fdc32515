// The panel's life: construction, preparation for its window (steps, translator, bitmaps, fixed images),
// the caption font and the balloon.
#include "panel/wizard_panel.h"

#include "base/modules.h"
#include "base/resources.h"
#include "context/setup_context.h"
#include "kit/font_charset.h"
#include "kit/kit_fonts.h"
#include "kit/tool_tip.h"
#include "ui/afxwin.h"
#include "variant/setup_variant.h"

namespace {

// The panel's bitmaps in the module's resources.
constexpr int kBannerBitmap = 131;
constexpr int kSideBarBitmap = 194;
constexpr int kTitleBoxIconBitmap = 195;
constexpr int kStepDoneBitmap = 196;
constexpr int kStepToComeBitmap = 197;
constexpr int kStepMarkedBitmap = 198;
constexpr int kTitleBandIconBitmap = 280;

// The title band has a fixed size, independent of the banner's size.
constexpr int kTitleBandWidth = 492;
constexpr int kTitleBandHeight = 21;
constexpr COLORREF kTitleBandColour = RGB(219, 219, 110);
constexpr COLORREF kRuleColour = RGB(166, 166, 91);

constexpr std::int32_t kInstallationMode = 1;
constexpr std::int32_t kRemovalMode = 2;

constexpr const char16_t* kInstallationSteps[] = {u"MSG_SETUP_WELCOME_START", u"MSG_SETUP_WELCOME_CONNECT",
                                                  u"MSG_TITLE_SETUP", u"MSG_SETUP_WELCOME_INSTALL",
                                                  u"MSG_SETUP_WELCOME_FINISH"};
constexpr const char16_t* kRemovalSteps[] = {u"MSG_SETUP_WELCOME_START", u"MSG_TITLE_SETUP",
                                             u"MSG_SETUP_WELCOME_UNINSTALL", u"MSG_SETUP_WELCOME_FINISH"};

// Returns null when the module has no bitmap of that id; every later step accepts a null handle.
HBITMAP LoadPanelBitmap(HMODULE module, int id) { return LoadBitmapW(module, MAKEINTRESOURCEW(id)); }

// An image made from a loaded bitmap; a bitmap that did not load leaves the image empty.
void MakeImage(CBitmapEx& image, HBITMAP bitmap) {
  if (bitmap) image.LoadFromBitmap(bitmap);
}

}  // namespace

CWizardPanel::CWizardPanel() = default;

// The balloon ends first, then the images are emptied before their bitmap handles are deleted, and
// finally the last caption font is deleted.
CWizardPanel::~CWizardPanel() {
  HideTooltip();
  ReleaseBitmaps();
  if (m_hCaptionFont) DeleteObject(m_hCaptionFont);
}

std::u16string CWizardPanel::Translate(std::u16string_view id) {
  return m_translator.GetText(id, &m_nTranslationCount);
}

void CWizardPanel::SetSteps(CWnd* window) {
  m_pParent = window;
  if (!m_hModule) m_hModule = GetModuleHandleW(nullptr);

  // The removal steps are chosen for any context mode other than installation, mode 3 included.
  // Without a context, the installation steps are used.
  const bool removal = setup_variant::StepsFromContext() && m_pContext && m_pContext->m_eSetupMode != kInstallationMode;
  if (removal) {
    m_steps.assign(std::begin(kRemovalSteps), std::end(kRemovalSteps));
  } else {
    m_steps.assign(std::begin(kInstallationSteps), std::end(kInstallationSteps));
  }
  m_nStepsCount = static_cast<std::int32_t>(m_steps.size());

  // The count is reset before the language is selected, so it covers only this preparation's
  // translations.
  m_nTranslationCount = 0;
  m_translator.SelectLanguage(m_nLanguage, m_hModule);

  LoadBitmaps();
  const int bannerWidth = m_banner.GetWidth();
  const int bannerHeight = m_banner.GetHeight();
  m_nLeftOrigin = 4;
  // With a 492 x 34 banner, the top origin is 38 and the drag rectangle is 500 x 34. Without a
  // banner, they become 4 and 8 x 0.
  m_nTopOrigin = bannerHeight + 4;
  m_rcDrag = RECT{0, 0, bannerWidth + 8, bannerHeight};

  RenderTitleBox();
  SetWizardTitle();
  m_nStepsLeft = m_nLeftOrigin + 5;

  // The rule follows the banner's width and is 0 wide when the banner did not load.
  m_rule.Create(bannerWidth, 1);
  m_rule.Fill(kRuleColour);
}

void CWizardPanel::LoadBitmaps() {
  // A second preparation reloads them; the first ones must not stay behind.
  ReleaseBitmaps();
  m_hBanner = LoadPanelBitmap(m_hModule, kBannerBitmap);
  m_hSideBar = LoadPanelBitmap(m_hModule, kSideBarBitmap);
  m_hStepDone = LoadPanelBitmap(m_hModule, kStepDoneBitmap);
  m_hStepToCome = LoadPanelBitmap(m_hModule, kStepToComeBitmap);
  m_hStepMarked = LoadPanelBitmap(m_hModule, kStepMarkedBitmap);
  m_hTitleBoxIcon = LoadPanelBitmap(m_hModule, kTitleBoxIconBitmap);
  m_hTitleBandIcon = LoadPanelBitmap(m_hModule, kTitleBandIconBitmap);
  // The images are made only after every handle is loaded. A missing bitmap leaves its image
  // empty, because ReleaseBitmaps already emptied it.
  MakeImage(m_banner, m_hBanner);
  MakeImage(m_sideBar, m_hSideBar);
  MakeImage(m_titleBoxIcon, m_hTitleBoxIcon);
  MakeImage(m_stepDone, m_hStepDone);
  MakeImage(m_stepToCome, m_hStepToCome);
  MakeImage(m_stepMarked, m_hStepMarked);
  MakeImage(m_titleBandIcon, m_hTitleBandIcon);
}

void CWizardPanel::ReleaseBitmaps() {
  // The images keep the handles as their source: they are emptied before the handles go.
  for (CBitmapEx* image :
       {&m_banner, &m_sideBar, &m_titleBoxIcon, &m_stepDone, &m_stepToCome, &m_stepMarked, &m_titleBandIcon}) {
    image->Create(0, 0);
  }
  for (HBITMAP* bitmap :
       {&m_hBanner, &m_hSideBar, &m_hStepDone, &m_hStepToCome, &m_hStepMarked, &m_hTitleBoxIcon, &m_hTitleBandIcon}) {
    // Handles are set to null so that a later release or the destructor never deletes the same
    // handle twice.
    if (*bitmap) DeleteObject(*bitmap);
    *bitmap = nullptr;
  }
}

void CWizardPanel::SetWizardTitle() {
  // A mode that is neither 1 nor 2 leaves the title as it was, but the band image is still made.
  if (!m_pContext || m_pContext->m_eSetupMode == kInstallationMode) {
    m_strWizardTitle = Translate(u"MSG_SETUP_WELCOME_WIZARD");
  } else if (m_pContext->m_eSetupMode == kRemovalMode) {
    m_strWizardTitle = Translate(u"MSG_SETUP_WELCOME_UNINSTALL_WIZARD");
  }
  m_titleBand.Create(kTitleBandWidth, kTitleBandHeight);
  m_titleBand.Fill(kTitleBandColour);
}

SIZE CWizardPanel::MeasureCaption(const std::u16string& text, HDC dc) {
  // Each call replaces the previous caption font, so at most one is held, and the destructor
  // deletes it.
  if (m_hCaptionFont) DeleteObject(m_hCaptionFont);
  m_hCaptionFont = MakeTahoma(13, m_bBold ? FW_HEAVY : FW_MEDIUM, FontCharsetForLanguage(m_nLanguage));
  SIZE size{0, 0};
  // MM_TEXT makes the font's 13 a height in pixels. A return of 0 means the mode could not be set
  // (for example, on a null DC), and the result stays 0 x 0.
  const int previousMode = SetMapMode(dc, MM_TEXT);
  if (previousMode == 0) return size;
  const HGDIOBJ previousFont = SelectObject(dc, m_hCaptionFont);
  GetTextMetricsW(dc, &m_textMetrics);
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  // The caller's font and mapping mode are restored, so the DC leaves this call as it came.
  SelectObject(dc, previousFont);
  SetMapMode(dc, previousMode);
  return size;
}

bool IsAsianLanguage(std::int32_t language) {
  return language == 10 || language == 11 || language == 19 || language == 20;
}

void CWizardPanel::ShowTooltip(const std::u16string& text, const RECT& rectangle, CWnd* parent) {
  // Only one balloon exists at a time, and a null parent gets none; both cases return before
  // anything is built.
  if (m_pToolTip || !parent) return;
  auto toolTip = std::make_unique<CToolTip>();
  toolTip->SetBold(m_bBold != 0);
  toolTip->SetText(text);
  toolTip->SetLanguage(m_nLanguage);
  toolTip->SetTargetRect(rectangle);
  // If the balloon window cannot be created, the local unique_ptr deletes the tooltip, and the
  // panel keeps no balloon with its flag at 0.
  if (!toolTip->CreateBalloon(parent)) return;
  toolTip->ShowBalloon();
  m_pToolTip = std::move(toolTip);
  m_bTooltip = 1;
}

void CWizardPanel::HideTooltip() {
  if (!m_pToolTip) return;
  // The object is released and the flag cleared after the window goes, so ShowTooltip can create a
  // new balloon afterwards.
  m_pToolTip->EndDialog(IDOK);
  m_pToolTip->DestroyWindow();
  m_pToolTip.reset();
  m_bTooltip = 0;
}
