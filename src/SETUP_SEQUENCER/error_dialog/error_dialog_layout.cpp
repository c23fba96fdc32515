#include "error_dialog/error_dialog_layout.h"

#include <algorithm>

namespace {

constexpr int kTextAfterSign = 45;     // from the sign's width to the texts' left edge
constexpr int kSignCentreDepth = 32;   // the sign's centre below the band
constexpr int kTextSpacing = 8;
constexpr int kHintSignSpacing = 25;   // room above the hint for the sign beside it
constexpr int kMargin = 33;            // right of the texts, and between them and the buttons
constexpr int kCaptionPadding = 16;
constexpr int kLanguageKorean = 11;
constexpr int kLanguageJapanese = 10;
constexpr int kLanguageRussian = 16;

int Width(const RECT& rect) { return rect.right - rect.left; }

RECT Placed(int left, int top, SIZE size) { return RECT{left, top, left + size.cx, top + size.cy}; }

// A button widened leftwards to its caption; its right edge stays.
RECT Widened(const RECT& button, int captionWidth) {
  RECT widened = button;
  widened.left = button.right - std::max(Width(button), captionWidth + kCaptionPadding);
  return widened;
}

}  // namespace

ErrorDialogLayout LayoutErrorDialog(const ErrorDialogFrame& frame, const ErrorDialogTexts& texts,
                                    const ErrorTextMeasure& measure, bool restartForm) {
  ErrorDialogLayout layout;
  const int textLeft = frame.sign.cx + kTextAfterSign;
  const int textWidth = std::max(0, frame.window.cx - kMargin - textLeft);
  const auto measured = [&](const std::u16string& text) { return measure(text, textWidth); };

  layout.message = Placed(textLeft, kErrorBandHeight + kSignCentreDepth - frame.sign.cy / 2, measured(texts.message));
  int bottom = std::max<int>(layout.message.bottom, kErrorSignOrigin.y + frame.sign.cy);
  int right = std::max<int>(layout.message.right, kErrorTitleOrigin.x + frame.titleWidth);

  layout.hint = Placed(textLeft, layout.message.bottom, {});
  if (!texts.hint.empty()) {
    const int spacing = kTextSpacing + (restartForm ? 0 : kHintSignSpacing);
    layout.hint = Placed(textLeft, layout.message.bottom + spacing, measured(texts.hint));
    if (!restartForm) {
      layout.hintSign = POINT{kErrorSignOrigin.x, layout.hint.top};
      bottom = std::max<int>(bottom, layout.hintSign.y + frame.hintSign.cy);
    }
  }
  const int afterHint = texts.hint.empty() ? layout.message.bottom : layout.hint.bottom;
  layout.extra = Placed(textLeft, afterHint, {});
  if (!texts.extra.empty()) layout.extra = Placed(textLeft, afterHint + kTextSpacing, measured(texts.extra));
  for (const RECT& text : {layout.hint, layout.extra}) {
    bottom = std::max<int>(bottom, text.bottom);
    right = std::max<int>(right, text.right);
  }

  // The window closes in on the texts (never wider than its template for them), the buttons follow its right
  // and bottom edges and stay below the texts, and it keeps room for the buttons left of them.
  const RECT& ok = frame.buttons[kOkButton];
  layout.window.cx = std::min<int>(frame.window.cx, right + kMargin);
  layout.window.cy = bottom + kMargin + (frame.window.cy - ok.top);

  std::array<RECT, kErrorButtonCount> widened{};
  for (int i = 0; i < kErrorButtonCount; ++i) widened[i] = Widened(frame.buttons[i], frame.captionWidths[i]);
  // Restart Now stays left of Restart Later with the template's gap between them.
  const int gap = frame.buttons[kRestartLaterButton].left - frame.buttons[kRestartNowButton].right;
  const int nowRight = std::min<int>(widened[kRestartNowButton].right, widened[kRestartLaterButton].left - gap);
  widened[kRestartNowButton].left -= widened[kRestartNowButton].right - nowRight;
  widened[kRestartNowButton].right = nowRight;
  const int leftmost = restartForm ? widened[kRestartNowButton].left : widened[kOkButton].left;
  layout.window.cx = std::max<int>(layout.window.cx, frame.window.cx - leftmost + kErrorSignOrigin.x);

  const int dx = layout.window.cx - frame.window.cx;
  const int dy = layout.window.cy - frame.window.cy;
  for (int i = 0; i < kErrorButtonCount; ++i) {
    layout.buttons[i] = RECT{widened[i].left + dx, widened[i].top + dy, widened[i].right + dx, widened[i].bottom + dy};
  }
  return layout;
}

double ButtonCaptionFactor(int language, int systemLanguage) {
  if (language == kLanguageRussian && systemLanguage != kLanguageRussian && systemLanguage != kLanguageJapanese &&
      systemLanguage != kLanguageKorean) {
    return 1.7;
  }
  if (language == kLanguageKorean && systemLanguage != kLanguageKorean) return 3.0;
  return 1.0;
}
