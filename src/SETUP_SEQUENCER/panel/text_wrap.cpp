// Breaking texts into lines: by characters for the body lines, by measured width for the agreement box.
#include <algorithm>

#include "kit/text_drawing.h"
#include "panel/wizard_panel.h"
#include "ui/winuser.h"

namespace {

constexpr std::int32_t kJapanese = 10;
constexpr int kAgreementFirstGuess = 55;

// The position of the last blank among the first `n` characters of `text` from `start`, or npos.
std::size_t LastBlankWithin(std::u16string_view text, std::size_t start, std::size_t n) {
  const std::size_t end = std::min(text.size(), start + n);
  for (std::size_t i = end; i > start; --i) {
    if (text[i - 1] == u' ') return i - 1;
  }
  return std::u16string_view::npos;
}

// A line of the agreement split into what is shown and its line end ("\r\n", "\n" or nothing).
struct AgreementLine {
  std::u16string_view content;
  std::u16string_view end;
};

AgreementLine SplitLineEnd(std::u16string_view line) {
  std::size_t contentLength = line.size();
  if (contentLength > 0 && line[contentLength - 1] == u'\n') --contentLength;
  if (contentLength > 0 && line[contentLength - 1] == u'\r') --contentLength;
  return AgreementLine{line.substr(0, contentLength), line.substr(contentLength)};
}

class WidthFit {
 public:
  WidthFit(HDC dc, int width) : dc_(dc), width_(width) {}
  bool Fits(std::u16string_view text) const { return MeasureText(text, dc_).cx <= width_; }

 private:
  HDC dc_;
  int width_;
};

// The longest prefix length of `text` that fits, searched from `guess` one character at a time.
std::size_t FittingLength(std::u16string_view text, std::size_t guess, const WidthFit& fit) {
  std::size_t length = std::min(guess, text.size());
  if (fit.Fits(text.substr(0, length))) {
    while (length < text.size() && fit.Fits(text.substr(0, length + 1))) ++length;
  } else {
    while (length > 0 && !fit.Fits(text.substr(0, length))) --length;
  }
  return length;
}

}  // namespace

std::u16string WrapWords(std::u16string_view text, int n) {
  std::u16string wrapped(text);
  if (n < 0 || wrapped.find(u'\n') != std::u16string::npos || wrapped.size() <= static_cast<std::size_t>(n)) {
    return wrapped;
  }
  const std::size_t limit = static_cast<std::size_t>(n);
  const std::size_t first = LastBlankWithin(wrapped, 0, limit);
  if (first == std::u16string::npos) return wrapped;
  wrapped[first] = u'\n';
  const std::size_t rest = first + 1;
  if (wrapped.size() - rest > limit) {
    const std::size_t second = LastBlankWithin(wrapped, rest, limit);
    if (second != std::u16string::npos && second != rest) wrapped[second] = u'\n';
  }
  return wrapped;
}

std::u16string WrapAgreementText(std::u16string_view text, std::int32_t language, HWND box, HDC dc, int firstGuess) {
  std::u16string source(text);
  std::replace(source.begin(), source.end(), u'\t', u' ');
  if (language == kJapanese) return source;

  RECT client{};
  GetClientRect(box, &client);
  const WidthFit fit(dc, (client.right - client.left) - GetSystemMetrics(SM_CXVSCROLL) - 1);
  const HGDIOBJ boxFont = reinterpret_cast<HGDIOBJ>(SendMessageW(box, WM_GETFONT, 0, 0));
  const HGDIOBJ previousFont = boxFont ? SelectObject(dc, boxFont) : nullptr;

  std::u16string wrapped;
  std::size_t guess = static_cast<std::size_t>(std::max(firstGuess, 0));
  const std::u16string_view all(source);
  std::size_t lineStart = 0;
  while (lineStart < all.size()) {
    const std::size_t feed = all.find(u'\n', lineStart);
    const std::size_t lineEnd = feed == std::u16string_view::npos ? all.size() : feed + 1;
    const AgreementLine line = SplitLineEnd(all.substr(lineStart, lineEnd - lineStart));
    std::u16string_view rest = line.content;
    for (;;) {
      const std::size_t fitting = FittingLength(rest, guess, fit);
      guess = fitting;
      if (fitting >= rest.size()) break;
      const std::size_t blank = LastBlankWithin(rest, 0, fitting);
      // Without a blank to break at, the rest stays whole: the box shows it as it can.
      if (blank == std::u16string_view::npos || blank < 2) break;
      wrapped.append(rest.substr(0, blank));
      wrapped.append(u"\r\n");
      rest = rest.substr(blank + 1);
    }
    wrapped.append(rest);
    wrapped.append(line.end);
    lineStart = lineEnd;
  }

  if (boxFont) SelectObject(dc, previousFont);
  return wrapped;
}

std::u16string AgreementTextForBox(CWizardPanel& panel, HDC dc, HWND agreementBox) {
  const std::u16string agreement = panel.m_translator.GetLicenseText();
  std::u16string wrapped = WrapAgreementText(agreement, panel.m_nLanguage, agreementBox, dc, kAgreementFirstGuess);
  if (wrapped.empty() && !agreement.empty()) return agreement;
  return wrapped;
}
