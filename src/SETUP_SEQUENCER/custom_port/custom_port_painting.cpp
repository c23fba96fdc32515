/*
 * Builds the custom port dialog's painted face once, then draws it on every paint. Prepare
 * releases the bitmaps of any earlier call and loads the band and sign bitmaps from the module. It
 * then renders three off-screen images: a band whose rows take their colours from the band
 * bitmap's first column, a body shaded from white down to grey, and a strip shaded from kStripLeft
 * to white behind the drop-down's caption. Paint draws what the last Prepare built, adds the sign
 * and the three texts, and lets the panel paint the border last.
 */
#include "custom_port/custom_port_painting.h"

#include <algorithm>
#include <utility>

#include "base/resources.h"
#include "error_dialog/error_dialog_ids.h"
#include "kit/text_drawing.h"
#include "panel/wizard_panel.h"
#include "ui/winuser.h"

namespace {

constexpr COLORREF kTitleColour = RGB(59, 75, 94);
constexpr COLORREF kTextColour = RGB(0, 0, 0);
constexpr COLORREF kBodyTop = RGB(255, 255, 255);
constexpr COLORREF kBodyBottom = RGB(224, 224, 222);
constexpr COLORREF kStripLeft = RGB(178, 205, 230);
constexpr int kFontHeight = 13;

constexpr POINT kTitleOrigin{29, 6};
constexpr POINT kSignOrigin{16, 36};
constexpr RECT kExplanationBox{58, 30, 378, 66};
constexpr RECT kCaptionStrip{12, 80, 388, 98};
constexpr POINT kCaptionOrigin{18, 82};

// The colour `step` of `steps` of the way from `from` to `to`.
COLORREF Blend(COLORREF from, COLORREF to, int step, int steps) {
  // Integer interpolation, channel by channel. Going from 255 to 224 over 99 steps, step 50 gives
  // 255 + (-31 * 50) / 99 = 255 - 15 = 240. std::max keeps a zero step count from dividing by
  // zero.
  const auto channel = [&](int a, int b) { return a + (b - a) * step / std::max(steps, 1); };
  return RGB(channel(GetRValue(from), GetRValue(to)), channel(GetGValue(from), GetGValue(to)),
             channel(GetBValue(from), GetBValue(to)));
}

}  // namespace

CCustomPortPainting::~CCustomPortPainting() { Release(); }

void CCustomPortPainting::Release() {
  for (HBITMAP* bitmap : {&bandBitmap_, &sign_}) {
    // Each handle is nulled after it is deleted, so a Release from Prepare followed by one from
    // the destructor never frees a handle twice.
    if (*bitmap != nullptr) DeleteObject(*bitmap);
    *bitmap = nullptr;
  }
}

void CCustomPortPainting::Prepare(HMODULE module, SIZE client, CustomPortTexts texts) {
  // Prepare may run more than once, so the bitmaps of the previous call are freed before their
  // handles are overwritten.
  Release();
  client_ = client;
  texts_ = std::move(texts);
  bandBitmap_ = LoadBitmapW(module, MAKEINTRESOURCEW(IDB_SETUP_ERROR_BAND));
  sign_ = LoadBitmapW(module, MAKEINTRESOURCEW(IDB_SETUP_ERROR_WARNING));

  // The band bitmap is a narrow column of shades: each row of the band takes its row's colour.
  bandSource_.LoadFromBitmap(bandBitmap_);
  band_.Create(client.cx, kCustomPortBandHeight);
  // The band is filled with white first, so it stays white if bitmap 245 did not load or has no
  // pixels.
  band_.Fill(kBodyTop);
  if (bandSource_.HasPixels()) {
    for (int y = 0; y < kCustomPortBandHeight; ++y) {
      // Band rows map proportionally onto source rows: with a 50-row source, band row 10 reads
      // source row 10 * 50 / 25 = 20. Only column 0 is read.
      const COLORREF shade = bandSource_.GetPixel(0, y * bandSource_.GetHeight() / kCustomPortBandHeight);
      for (int x = 0; x < client.cx; ++x) band_.SetPixel(x, y, shade);
    }
  }

  // A client area no taller than the band gives a body of zero rows rather than a negative size.
  const int bodyHeight = std::max(0, static_cast<int>(client.cy) - kCustomPortBandHeight);
  body_.Create(client.cx, bodyHeight);
  for (int y = 0; y < bodyHeight; ++y) {
    // Using bodyHeight - 1 steps makes the last row exactly kBodyBottom. A body one row high
    // passes 0 steps, which Blend treats as 1.
    const COLORREF shade = Blend(kBodyTop, kBodyBottom, y, bodyHeight - 1);
    for (int x = 0; x < client.cx; ++x) body_.SetPixel(x, y, shade);
  }

  const int stripWidth = kCaptionStrip.right - kCaptionStrip.left;
  captionStrip_.Create(stripWidth, kCaptionStrip.bottom - kCaptionStrip.top);
  for (int x = 0; x < stripWidth; ++x) {
    // The strip is 376 by 18 pixels: column 0 is kStripLeft and column 375 is white.
    const COLORREF shade = Blend(kStripLeft, kBodyTop, x, stripWidth - 1);
    for (int y = 0; y < captionStrip_.GetHeight(); ++y) captionStrip_.SetPixel(x, y, shade);
  }
}

void CCustomPortPainting::Paint(HDC dc, CWizardPanel& panel, const RECT& windowRect) const {
  const bool bold = panel.m_bBold != 0;
  panel.SetLanguage(panel.m_nLanguage);
  band_.Draw(dc, 0, 0);
  body_.Draw(dc, 0, kCustomPortBandHeight);
  // The title and the caption follow the panel's bold flag. The explanation is never bold, and it
  // is the only text given a box width and height; the others pass zeros.
  DrawTextBox(texts_.title, panel, dc, kTitleOrigin.x, kTitleOrigin.y, kTitleColour, kFontHeight, 0, 0, bold);

  if (sign_ != nullptr) DrawTransparentBitmap(dc, sign_, kSignOrigin.x, kSignOrigin.y);
  DrawTextBox(texts_.explanation, panel, dc, kExplanationBox.left, kExplanationBox.top, kTextColour, kFontHeight,
              kExplanationBox.right - kExplanationBox.left, kExplanationBox.bottom - kExplanationBox.top, false);

  captionStrip_.Draw(dc, kCaptionStrip.left, kCaptionStrip.top);
  DrawTextBox(texts_.typeCaption, panel, dc, kCaptionOrigin.x, kCaptionOrigin.y, kTitleColour, kFontHeight, 0, 0,
              bold);

  // The border goes on last, over the images, from the window rectangle recorded at initialisation
  // and the client size Prepare received.
  panel.PaintFrame(dc, windowRect, POINT{client_.cx, client_.cy});
}
