/*
 * Computes, from top to bottom, where each control of the regional settings dialog goes. The order
 * is: the units row, the language list with its label centred beside it, then the page-size label
 * and the six family boxes in two columns of three. After them come the media link with a band
 * line of its own, then the bottom band line, the right-aligned buttons and the client height. It
 * is pure arithmetic on the client width and the measured sizes. Hidden boxes and a hidden link
 * still get rectangles but add no height.
 */
#include "regional_settings/regional_settings_layout.h"

#include <algorithm>

namespace {

constexpr int kLabelLeft = 27;
constexpr int kControlLeft = 100;
constexpr int kUnitsTop = 115;
constexpr int kMillimetresWidth = 75;
constexpr int kInchesLeft = 175;
constexpr int kInchesRightMargin = 3;
constexpr int kListRightMargin = 57;
constexpr int kSectionGap = 12;
constexpr int kFamilyGap = 10;
constexpr int kFamilyWidth = 143;
constexpr int kSecondColumnLeft = 175;
constexpr int kSecondColumnRightMargin = 8;
constexpr int kLinkRightMargin = 27;
constexpr int kButtonsBelowBandLine = 10;  // the band begins below its line, the buttons 9 pixels into it
constexpr int kCancelRightMargin = 11;
constexpr int kButtonGap = 16;
constexpr int kBelowButtons = 11;
constexpr int kFamiliesPerColumn = 3;

// At keeps a control's own size; Span fixes the left and right edges and takes only the height.
RECT At(int left, int top, SIZE size) { return RECT{left, top, left + size.cx, top + size.cy}; }
RECT Span(int left, int top, int right, int height) { return RECT{left, top, right, top + height}; }

}  // namespace

RegionalLayout LayoutRegionalSettings(int clientWidth, const RegionalControlSizes& sizes, const RegionalShown& shown) {
  RegionalLayout layout;
  layout.unitsLabel = At(kLabelLeft, kUnitsTop, sizes.unitsLabel);
  layout.millimetres = Span(kControlLeft, kUnitsTop, kControlLeft + kMillimetresWidth, sizes.radio.cy);
  // The inches button reaches 3 pixels short of the right edge; for a width of 400 its right edge
  // is 397.
  layout.inches = Span(kInchesLeft, kUnitsTop, clientWidth - kInchesRightMargin, sizes.radio.cy);

  const int listTop = layout.millimetres.bottom + kSectionGap;
  layout.list = Span(kControlLeft, listTop, clientWidth - kListRightMargin, sizes.list.cy);
  // Centres the label on the list. For example, a list 21 high and a label 13 high give an offset
  // of 4 (integer halving).
  layout.languageLabel = At(kLabelLeft, listTop + (sizes.list.cy - sizes.languageLabel.cy) / 2, sizes.languageLabel);
  int lastBottom = layout.list.bottom;

  layout.pageSizeLabel = At(kLabelLeft, lastBottom + kSectionGap, sizes.pageSizeLabel);
  const int firstFamilyTop = layout.pageSizeLabel.bottom + kFamilyGap;
  const bool anyFamily = std::ranges::any_of(shown.families, [](bool family) { return family; });
  for (int i = 0; i < kFamilyCount; ++i) {
    // For example, with boxes 16 high the rows start at firstFamilyTop + 0, 26 and 52. Boxes 3 to
    // 5 reuse those rows in the second column.
    const int top = firstFamilyTop + (i % kFamiliesPerColumn) * (sizes.familyBox.cy + kFamilyGap);
    const bool firstColumn = i < kFamiliesPerColumn;
    RECT& box = layout.families[static_cast<std::size_t>(i)];
    box = firstColumn ? Span(kLabelLeft, top, kLabelLeft + kFamilyWidth, sizes.familyBox.cy)
                      : Span(kSecondColumnLeft, top, clientWidth - kSecondColumnRightMargin, sizes.familyBox.cy);
    // Only shown boxes push lastBottom down.
    if (shown.families[static_cast<std::size_t>(i)]) lastBottom = std::max<int>(lastBottom, box.bottom);
  }
  // The page-size label counts only when a family is shown. Otherwise the sections below follow
  // straight on from the list.
  if (anyFamily) lastBottom = std::max<int>(lastBottom, layout.pageSizeLabel.bottom);

  if (shown.link) {
    // The link has a band of its own above it, as the region band above the units.
    layout.linkBandLine = lastBottom + kSectionGap;
    // The band starts on the row after its line and is kRegionalGreyBandHeight tall. Its bottom
    // line comes next, and the link starts kSectionGap below that. For example, a line at 200 with
    // a band of 20 gives a bottom line at 221 and a link top at 234.
    const int bandBottomLine = layout.linkBandLine + 1 + kRegionalGreyBandHeight;
    layout.link = Span(kLabelLeft, bandBottomLine + 1 + kSectionGap, clientWidth - kLinkRightMargin, sizes.link.cy);
    lastBottom = layout.link.bottom;
  } else {
    // A hidden link still gets a rectangle here, but lastBottom stays where it was.
    layout.link = Span(kLabelLeft, lastBottom + kSectionGap, clientWidth - kLinkRightMargin, sizes.link.cy);
  }

  layout.bottomBandLine = lastBottom + kSectionGap;
  const int buttonsTop = layout.bottomBandLine + kButtonsBelowBandLine;
  const int cancelRight = clientWidth - kCancelRightMargin;
  // Cancel ends 11 pixels from the right edge, and OK ends 16 pixels to its left. For example,
  // width 400 with 75-wide buttons puts Cancel at 314 to 389 and OK at 223 to 298.
  layout.cancel = At(cancelRight - sizes.cancel.cx, buttonsTop, sizes.cancel);
  layout.ok = At(layout.cancel.left - kButtonGap - sizes.ok.cx, buttonsTop, sizes.ok);
  // The client area ends 11 pixels below the taller of the two buttons.
  layout.clientHeight = std::max<int>(layout.ok.bottom, layout.cancel.bottom) + kBelowButtons;
  return layout;
}
