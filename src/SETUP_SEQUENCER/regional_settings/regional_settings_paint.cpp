// The regional settings dialog's face: colour bands with their texts from the title down to the buttons, the
// lines between them, and the dark border; the controls are placed at the first paint.
#include "kit/text_drawing.h"
#include "regional_settings/regional_settings_dialog.h"

namespace {

constexpr COLORREF kTitleBand = RGB(219, 219, 110);
constexpr COLORREF kTitleColour = RGB(59, 75, 94);
constexpr COLORREF kDarkLine = RGB(166, 166, 91);
constexpr COLORREF kLightLine = RGB(198, 207, 209);
constexpr COLORREF kWhiteBand = RGB(255, 254, 252);
constexpr COLORREF kGreyBand = RGB(224, 224, 222);
constexpr COLORREF kBandHeading = RGB(114, 165, 209);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr POINT kLogo{9, 5};
constexpr POINT kTitle{39, 11};
constexpr int kTitleFontHeight = 14;
constexpr int kTextHeight = 13;
constexpr int kIconLeft = 28;
constexpr int kConfigurationLeft = 69;
constexpr int kConfigurationRightMargin = 7;
constexpr int kHeadingLeft = 19;

}  // namespace

// The first paint places the controls before anything is drawn, because PaintBands reads layout_'s
// band lines; the border is drawn last so no band covers it.
void CRegionalSettingsDialog::OnPaint() {
  CPaintDC paint(this);
  if (!placed_) PlaceControls();
  CRect client;
  GetClientRect(&client);
  paint.FillSolidRect(&client, kBackground);
  PaintBands(paint, client.Width());
  CRect window;
  GetWindowRect(&window);
  DrawWindowBorder(border_, paint.GetSafeHdc(), window, client.right, client.bottom, kRegionalBorder);
}

void CRegionalSettingsDialog::PaintBands(CDC& dc, int width) const {
  const HDC hdc = dc.GetSafeHdc();
  // Bands and lines run between the left and right borders: with a client 345 wide, inner is 339
  // and each fill spans x 3 to 342.
  const int inner = width - 2 * kRegionalBorder;
  const auto line = [&](int y, COLORREF colour) { dc.FillSolidRect(kRegionalBorder, y, inner, 1, colour); };
  const auto band = [&](int top, int height, COLORREF colour) {
    dc.FillSolidRect(kRegionalBorder, top, inner, height, colour);
  };
  // A grey band with its heading, between a dark line above and a light one below.
  const auto headedBand = [&](int lineTop, const std::u16string& heading) {
    line(lineTop, kDarkLine);
    band(lineTop + 1, kRegionalGreyBandHeight, kGreyBand);
    DrawTextBox(heading, border_, hdc, kHeadingLeft, lineTop + 1, kBandHeading, kTextHeight,
                width - kConfigurationRightMargin - kHeadingLeft, kRegionalGreyBandHeight, true);
    line(lineTop + 1 + kRegionalGreyBandHeight, kLightLine);
  };

  band(kRegionalTitleBandTop, kRegionalTitleBandHeight, kTitleBand);
  DrawTransparentBitmap(hdc, logo_, kLogo.x, kLogo.y);
  DrawTextBox(title_, border_, hdc, kTitle.x, kTitle.y, kTitleColour, kTitleFontHeight, 0, 0, true);

  // The title band covers 3 to 28, so this dark line at 28 sits right above the white band that
  // starts at 29.
  line(kRegionalWhiteBandTop - 1, kDarkLine);
  band(kRegionalWhiteBandTop, kRegionalWhiteBandHeight, kWhiteBand);
  const SIZE icon = BitmapSize(icon_);
  // The icon is centred in the 44-pixel white band: a 32-pixel icon would start at 29 + (44 - 32)
  // / 2 = 35.
  DrawTransparentBitmap(hdc, icon_, kIconLeft, kRegionalWhiteBandTop + (kRegionalWhiteBandHeight - icon.cy) / 2);
  DrawTextBox(configuration_, border_, hdc, kConfigurationLeft, kRegionalWhiteBandTop, kBlack, kTextHeight,
              width - kConfigurationRightMargin - kConfigurationLeft, kRegionalWhiteBandHeight, false);

  // The white band ends at 29 + 44 = 73, which is where the region band's dark line goes.
  headedBand(kRegionalRegionBandTop - 1, region_);
  // The second headed band, under the also_ heading, is painted only when the layout has a link
  // band line; that line is -1 otherwise.
  if (layout_.linkBandLine >= 0) headedBand(layout_.linkBandLine, also_);

  // The buttons' band hangs below bottomBandLine: a line at 244 gives the dark line at 244 and
  // grey from 245 to 295.
  line(layout_.bottomBandLine, kDarkLine);
  band(layout_.bottomBandLine + 1, kRegionalButtonBandHeight, kGreyBand);
}
