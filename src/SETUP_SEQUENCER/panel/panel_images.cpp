// The two box images the panel rebuilds pixel by pixel: the title box at the start, the body box on every
// page change.
#include "panel/wizard_panel.h"

namespace {

constexpr int kTitleBoxWidth = 379;
constexpr int kTitleBoxHeight = 44;
constexpr COLORREF kTitleBoxEdge = RGB(170, 180, 187);
constexpr COLORREF kTitleBoxFoot = RGB(166, 166, 91);
constexpr COLORREF kTitleBoxInside = RGB(255, 254, 252);

constexpr int kBodyBoxWidth = 379;
constexpr int kBodyBoxHeight = 286;
constexpr int kBodyFrameThickness = 3;
constexpr int kHeadingBandEnd = 33;  // last row of the heading band
constexpr COLORREF kBodyFrame = RGB(178, 205, 230);
constexpr COLORREF kBodyBand = RGB(224, 224, 222);  // heading band, separator band, plain surface
constexpr COLORREF kBodyLine = RGB(198, 207, 209);
constexpr COLORREF kBodyInside = RGB(239, 240, 237);

// Rows first to last (inclusive) of the columns first to last in one colour; SetPixel clamps what falls
// outside the image to its last row or column.
void FillRows(CBitmapEx& image, int firstRow, int lastRow, int firstColumn, int lastColumn, COLORREF colour) {
  for (int y = firstRow; y <= lastRow; ++y) {
    for (int x = firstColumn; x <= lastColumn; ++x) image.SetPixel(x, y, colour);
  }
}

}  // namespace

void CWizardPanel::RenderTitleBox() {
  m_titleBox.Create(kTitleBoxWidth, kTitleBoxHeight);
  const int right = kTitleBoxWidth - 1;
  const int bottom = kTitleBoxHeight - 1;
  FillRows(m_titleBox, 0, 0, 0, right, kTitleBoxEdge);
  FillRows(m_titleBox, bottom, bottom, 0, right, kTitleBoxFoot);
  FillRows(m_titleBox, 1, bottom - 1, 0, 0, kTitleBoxEdge);
  FillRows(m_titleBox, 1, bottom - 1, right, right, kTitleBoxEdge);
  FillRows(m_titleBox, 1, bottom - 1, 1, right - 1, kTitleBoxInside);
}

void CWizardPanel::RenderBodyBox() {
  m_bodyBox.Create(kBodyBoxWidth, kBodyBoxHeight);
  if (!m_bBoxed) {
    m_bodyBox.Fill(kBodyBand);
    return;
  }
  const int right = kBodyBoxWidth - 1;
  const int bottom = kBodyBoxHeight - 1;
  const int t = kBodyFrameThickness;
  m_bodyBox.Fill(kBodyFrame);
  FillRows(m_bodyBox, t, kHeadingBandEnd, t, right - t, kBodyBand);
  FillRows(m_bodyBox, kHeadingBandEnd + 1, kHeadingBandEnd + 1, t, right - t, kBodyLine);
  FillRows(m_bodyBox, kHeadingBandEnd + 2, bottom - t, t, right - t, kBodyInside);
  if (m_nBandPosition > 0) {
    const int p = m_nBandPosition;
    const int h = m_nBandHeight;
    FillRows(m_bodyBox, p, p, t, right - t, kBodyLine);
    FillRows(m_bodyBox, p + 1, p + h, t, right - t, kBodyBand);
    FillRows(m_bodyBox, p + h + 1, p + h + 1, t, right - t, kBodyLine);
  }
}
