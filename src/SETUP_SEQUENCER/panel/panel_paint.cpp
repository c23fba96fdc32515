// The paint pieces a wizard window's paint handler calls: they only blit the panel's images and draw texts.
#include <algorithm>
#include <string_view>

#include "kit/text_drawing.h"
#include "panel/wizard_panel.h"

namespace {

// The width of the border strips that DrawWindowBorder paints around the client area.
constexpr int kFrameThickness = 4;
constexpr COLORREF kTitleColour = RGB(59, 75, 94);
constexpr COLORREF kHeadingColour = RGB(114, 165, 209);
constexpr COLORREF kStepColour = RGB(0, 43, 95);
constexpr COLORREF kMarkedStepColour = RGB(240, 255, 217);
constexpr COLORREF kLineColour = RGB(0, 0, 0);
constexpr int kTextHeight = 13;
constexpr int kWizardTitleHeight = 16;
// Step i's row is at side.y + 14 + 33·i, so the third step (i = 2) sits 80 pixels below the top of
// the side bar.
constexpr int kStepSpacing = 33;
// Where the rule stands when there is no side bar to put it under.
constexpr int kRuleTopWithoutSideBar = 389;
// A raw line of at most this many characters is wrapped by words; a longer one is confined to a rectangle.
constexpr std::size_t kLongestWrappedText = 139;
// Raw texts of at most 139 characters are wrapped after 70 characters; a longer one keeps its own
// text and is drawn in a box 360 wide.
constexpr int kRawTextWrap = 70;
constexpr int kLongTextWidth = 360;

// An image made from a bitmap of 8 bits or fewer holds only the bitmap, which it still paints.
bool ImageExists(const CBitmapEx& image) { return image.HasPixels() || image.GetSourceBitmap() != nullptr; }

}  // namespace

// The panel is itself the image passed to DrawTextBox, so its language is set first; it chooses
// the font's character set.
SIZE CWizardPanel::DrawPanelText(HDC dc, std::u16string_view text, int x, int y, COLORREF colour, int fontHeight,
                                 int boxWidth, int boxHeight, bool bold) {
  // The image's language chooses the character set of what is drawn for it.
  SetLanguage(m_nLanguage);
  return DrawTextBox(text, *this, dc, x, y, colour, fontHeight, boxWidth, boxHeight, bold);
}

// The origins build on each other: the side bar sits below the title band, the title box to the
// right of the side bar, and the body box below the title box. Their images' sizes therefore place
// everything after them.
POINT CWizardPanel::SideBarOrigin() const { return POINT{m_nLeftOrigin, m_nTopOrigin + m_titleBand.GetHeight()}; }

POINT CWizardPanel::TitleBoxOrigin() const {
  const POINT side = SideBarOrigin();
  return POINT{side.x + m_sideBar.GetWidth(), side.y};
}

POINT CWizardPanel::BodyBoxOrigin() const {
  const POINT title = TitleBoxOrigin();
  return POINT{title.x, title.y + m_titleBox.GetHeight()};
}

void CWizardPanel::PaintFrame(HDC dc, const RECT& windowRect, POINT clientCorner) {
  // The panel itself serves as the border's vertical strip.
  DrawWindowBorder(*this, dc, windowRect, clientCorner.x, clientCorner.y, kFrameThickness);
}

void CWizardPanel::PaintBanner(HDC dc) { m_banner.Draw(dc, 4, 4); }

void CWizardPanel::PaintTitleBand(HDC dc) {
  const int bannerHeight = m_banner.GetHeight();
  // The title band sits directly below the banner; both are inset by 4 pixels for the frame.
  m_titleBand.Draw(dc, 4, bannerHeight + 4);
  DrawPanelText(dc, m_strWizardTitle, 30, bannerHeight + 5, kTitleColour, kWizardTitleHeight, 0, 0, m_bBold != 0);
  if (m_hTitleBoxIcon) m_titleBandIcon.Draw(dc, 8, bannerHeight + 6);
}

void CWizardPanel::PaintSteps(HDC dc) {
  const POINT side = SideBarOrigin();
  m_sideBar.Draw(dc, side.x, side.y);
  for (int i = 0; i < static_cast<int>(m_steps.size()); ++i) {
    const int y = side.y + 14 + kStepSpacing * i;
    const bool marked = i == m_nStepMark;
    // Steps before the mark are drawn as done, the marked step as marked, and later steps as still
    // to come; with a mark of 1 that gives step 0 done, step 1 marked and step 2 to come.
    const CBitmapEx& marker = marked ? m_stepMarked : (i < m_nStepMark ? m_stepDone : m_stepToCome);
    marker.Draw(dc, m_nStepsLeft, y);
    DrawPanelText(dc, Translate(m_steps[i]), m_nStepsLeft + 22, y, marked ? kMarkedStepColour : kStepColour,
                kTextHeight, 0, 0, m_bBold != 0);
  }
}

void CWizardPanel::PaintTitleBox(HDC dc) {
  const POINT box = TitleBoxOrigin();
  if (ImageExists(m_titleBox)) {
    m_titleBox.Draw(dc, box.x, box.y);
    // The box of 331 × 41 lets DrawTextBox shrink the font, down to height 9, while the title is
    // taller than 41 pixels.
    DrawPanelText(dc, m_strTitle, box.x + 47, box.y + m_nTitleOffset, kTitleColour, kTextHeight, 331, 41, false);
  }
  // Centred vertically in the title box: a 32-pixel icon in the 44-pixel box lands 6 pixels down.
  // It is drawn even when the title box has no image.
  m_titleBoxIcon.Draw(dc, box.x + 14, box.y + (m_titleBox.GetHeight() - m_titleBoxIcon.GetHeight()) / 2);
}

void CWizardPanel::PaintBodyBox(HDC dc) {
  const POINT box = BodyBoxOrigin();
  m_bodyBox.Draw(dc, box.x, box.y);
}

void CWizardPanel::PaintBodyLines(HDC dc) {
  const POINT box = BodyBoxOrigin();
  const int x = box.x + 15;
  const bool bold = m_bBold != 0;

  const std::u16string heading = Translate(m_bodySlots[0].id);
  if (!heading.empty()) DrawPanelText(dc, heading, x, box.y + 9, kHeadingColour, kTextHeight, 0, 0, bold);

  // Asian languages wrap translated lines after 35 characters, others after 70.
  const int wrapAt = IsAsianLanguage(m_nLanguage) ? 35 : 70;
  int y = box.y + 49;
  // Slot 0 is the heading, so at most the remaining slots are drawn, however large the count is.
  const int lastSlot = std::min<std::int32_t>(m_nBodyLineCount, kBodySlotCount - 1);
  for (int i = 1; i <= lastSlot; ++i) {
    const CBodySlot& slot = m_bodySlots[i];
    // An empty slot is skipped and does not move the next line down.
    if (slot.id.empty() && slot.text.empty()) continue;
    std::u16string line;
    int boxWidth = 0;
    if (!slot.id.empty()) {
      line = WrapWords(Translate(slot.id), wrapAt);
    } else if (slot.text.size() <= kLongestWrappedText) {
      line = WrapWords(slot.text, kRawTextWrap);
    } else {
      line = slot.text;
      boxWidth = kLongTextWidth;
    }
    const SIZE drawn = DrawPanelText(dc, line, x, y, kLineColour, kTextHeight, boxWidth, 0, false);
    // The next line starts 20 pixels below the drawn height, or only 10 below when this line
    // begins with a line feed.
    y += drawn.cy + (!line.empty() && line.front() == u'\n' ? 10 : 20);
  }

  const char16_t* label = nullptr;
  if (m_nPageId == 3 || m_nPageId == 4) label = u"MSG_SETUP_FINISH_INSTALL_ALSO";
  // On the band's pages the label is centred on the band: box.y + band position + half the band
  // height − 6.
  if (m_nPageId == 10 || (m_nPageId == 9 && m_nBandPosition != -1)) label = u"MSG_SETUP_TVR_CHOOSE_PORT";
  if (label) {
    DrawPanelText(dc, Translate(label), x, box.y + m_nBandPosition + m_nBandHeight / 2 - 6, kHeadingColour,
                kTextHeight, 0, 0, bold);
  }
}

void CWizardPanel::PaintRule(HDC dc) {
  // With a side bar the rule goes directly below it; without one it goes at the fixed row 389.
  const int y = ImageExists(m_sideBar) ? SideBarOrigin().y + m_sideBar.GetHeight() : kRuleTopWithoutSideBar;
  m_rule.Draw(dc, 4, y);
}

// The order matters, because later pieces paint over earlier ones; for example the body lines must
// come after the body box they are drawn on.
void CWizardPanel::PaintWizardWindow(HDC dc, const RECT& windowRect, POINT clientCorner) {
  PaintFrame(dc, windowRect, clientCorner);
  PaintBanner(dc);
  PaintTitleBand(dc);
  PaintSteps(dc);
  PaintTitleBox(dc);
  PaintBodyBox(dc);
  PaintBodyLines(dc);
  PaintRule(dc);
}
