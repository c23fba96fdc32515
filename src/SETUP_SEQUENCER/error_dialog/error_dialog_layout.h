#pragma once
// Where the error dialog puts its texts, signs and buttons: the texts start right of the sign and below the
// header band, the window closes in on them, and the buttons follow its right and bottom edges, each as wide
// as its caption needs.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "base/wintypes.h"

inline constexpr int kErrorBandHeight = 24;
inline constexpr POINT kErrorTitleOrigin{29, 6};
inline constexpr POINT kErrorSignOrigin{40, 40};

// The translated texts of one showing; an empty hint or extra is not shown.
struct ErrorDialogTexts {
  std::u16string title;
  std::u16string message;
  std::u16string hint;
  std::u16string extra;
};

enum ErrorDialogButton { kOkButton, kRestartNowButton, kRestartLaterButton, kErrorButtonCount };

// The dialog as its template made it, in pixels, with what was measured.
struct ErrorDialogFrame {
  SIZE window{};
  SIZE sign{};      // the error sign, or the warning in the restart form
  SIZE hintSign{};  // the sign beside the hint; 0 x 0 in the restart form
  std::array<RECT, kErrorButtonCount> buttons{};  // client coordinates
  std::array<int, kErrorButtonCount> captionWidths{};  // as the buttons' font measures them, already scaled
  int titleWidth = 0;
};

struct ErrorDialogLayout {
  SIZE window{};
  RECT message{};
  RECT hint{};   // empty (zero width and height) when there is no hint
  RECT extra{};  // likewise
  POINT hintSign{};
  std::array<RECT, kErrorButtonCount> buttons{};
};

// The size a text takes when broken into lines no wider than `maxWidth`.
using ErrorTextMeasure = std::function<SIZE(std::u16string_view text, int maxWidth)>;

ErrorDialogLayout LayoutErrorDialog(const ErrorDialogFrame& frame, const ErrorDialogTexts& texts,
                                    const ErrorTextMeasure& measure, bool restartForm);

// How much wider than measured a button caption is counted: Russian captions get room to spare (1.7 times) unless
// the system runs in Russian, Japanese or Korean, Korean ones (3 times) unless it runs in Korean.
double ButtonCaptionFactor(int language, int systemLanguage);
