// DrawTextW: text laid out in a rectangle with the selected font, as the user library does it over the
// graphics calls. Lines end at line breaks (unless DT_SINGLELINE) and, with DT_WORDBREAK, before a word that
// would pass the right edge; "&" marks the next character as a mnemonic unless DT_NOPREFIX. A single line may
// be centred vertically or put at the bottom; with DT_END_ELLIPSIS the last line ends in "..." where it would
// pass the right edge. A window's context records the whole call with where its lines land; any other context
// draws each line with ExtTextOutW.

#include <algorithm>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "gdi/dc/window_records.h"
#include "gdi/wingdi.h"
#include "ui/winuser.h"

namespace {

struct Line {
  std::u16string text;
  LONG width = 0;
};

// The text as shown: "&&" is one "&", a single "&" disappears.
std::u16string without_prefixes(std::u16string_view text) {
  std::u16string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && ++i == text.size()) break;
    shown += text[i];
  }
  return shown;
}

bool measure(HDC dc, std::u16string_view text, LONG* width) {
  SIZE size{};
  if (!GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size)) return false;
  *width = size.cx;
  return true;
}

// A line of the text as it stands.
bool add_line(HDC dc, std::u16string_view text, std::vector<Line>* lines) {
  Line line{std::u16string(text)};
  if (!measure(dc, text, &line.width)) return false;
  lines->push_back(std::move(line));
  return true;
}

std::size_t skip_spaces(std::u16string_view text, std::size_t at) {
  while (at < text.size() && text[at] == u' ') ++at;
  return at;
}

// One paragraph broken before each word that would pass `limit`; a word wider than the limit keeps a line
// of its own. The spaces at a break belong to neither line.
bool break_words(HDC dc, std::u16string_view paragraph, LONG limit, std::vector<Line>* lines) {
  std::size_t start = 0;
  do {
    std::size_t end = start;  // the end of the words taken so far
    LONG width = 0;
    for (;;) {
      std::size_t next = skip_spaces(paragraph, end);
      if (next == paragraph.size() && end > start) break;
      while (next < paragraph.size() && paragraph[next] != u' ') ++next;
      LONG candidate = 0;
      if (!measure(dc, paragraph.substr(start, next - start), &candidate)) return false;
      if (candidate > limit && end > start) break;
      end = next;
      width = candidate;
      if (end == paragraph.size()) break;
    }
    lines->push_back(Line{std::u16string(paragraph.substr(start, end - start)), width});
    start = skip_spaces(paragraph, end);
  } while (start < paragraph.size());
  return true;
}

bool lay_out(HDC dc, std::u16string_view text, UINT format, LONG limit, std::vector<Line>* lines) {
  if (format & DT_SINGLELINE) return add_line(dc, text, lines);
  std::size_t start = 0;
  for (;;) {
    std::size_t end = start;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    const std::u16string_view paragraph = text.substr(start, end - start);
    const bool added = (format & DT_WORDBREAK) && !paragraph.empty() ? break_words(dc, paragraph, limit, lines)
                                                                       : add_line(dc, paragraph, lines);
    if (!added) return false;
    if (end == text.size()) return true;
    // "\r\n" is one line end.
    start = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
  }
}

// DT_END_ELLIPSIS: the last line, when wider than `limit`, loses characters from its end until it fits with
// "..." after it; "..." alone when nothing else fits.
bool shorten_last_line(HDC dc, LONG limit, std::vector<Line>* lines) {
  if (lines->empty() || lines->back().width <= limit) return true;
  Line& line = lines->back();
  std::u16string kept = line.text;
  for (;;) {
    Line shortened{kept + u"..."};
    if (!measure(dc, shortened.text, &shortened.width)) return false;
    if (shortened.width <= limit || kept.empty()) {
      line = std::move(shortened);
      return true;
    }
    kept.pop_back();
    // Never leave half a surrogate pair.
    if (!kept.empty() && kept.back() >= 0xD800 && kept.back() < 0xDC00) kept.pop_back();
  }
}

// The left end of a line in the rectangle.
LONG line_left(const RECT& rect, const Line& line, UINT format) {
  if (format & DT_CENTER) return rect.left + (rect.right - rect.left - line.width) / 2;
  if (format & DT_RIGHT) return rect.right - line.width;
  return rect.left;
}

// Records the call on a window's context with the text as shown and the box its lines take; false for any
// other context.
bool record_on_window(HDC hdc, const RECT& rect, std::u16string_view shown, const std::vector<Line>& lines,
                      UINT format, LONG top, LONG height) {
  namespace dc = winplat::gdi::dc;
  const auto context = winplat::lookup_gdi_object_as<dc::DeviceContext>(hdc);
  if (!context) return false;
  RECT placed{rect.left, top, rect.left, top + height};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const LONG left = line_left(rect, lines[i], format);
    placed.left = i ? std::min(placed.left, left) : left;
    placed.right = i ? std::max(placed.right, left + lines[i].width) : left + lines[i].width;
  }
  winplat::gdi::DrawCall call;
  call.operation = "DrawText";
  call.rect = rect;
  call.text = shown;
  call.color = context->state.text_color;
  call.object = context->state.font.handle;
  call.placed = placed;
  call.format = format;
  return dc::record_on_window(*context, std::move(call));
}

}  // namespace

int WINAPI DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format) {
  if (!lprc || (!lpchText && cchText != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::u16string_view given(lpchText ? lpchText : u"",
                                  cchText < 0 ? winplat::wide_length(lpchText) : static_cast<std::size_t>(cchText));
  const std::u16string shown = (format & DT_NOPREFIX) ? std::u16string(given) : without_prefixes(given);
  TEXTMETRICW metrics{};
  std::vector<Line> lines;
  const LONG limit = lprc->right - lprc->left;
  if (!GetTextMetricsW(hdc, &metrics) || !lay_out(hdc, shown, format, limit, &lines)) return 0;
  const std::u16string last_line = lines.empty() ? std::u16string() : lines.back().text;
  if ((format & DT_END_ELLIPSIS) && !shorten_last_line(hdc, limit, &lines)) return 0;
  const LONG line_height = metrics.tmHeight + ((format & DT_EXTERNALLEADING) ? metrics.tmExternalLeading : 0);
  const LONG height = line_height * static_cast<LONG>(lines.size());
  LONG widest = 0;
  for (const Line& line : lines) widest = std::max(widest, line.width);

  if (format & DT_CALCRECT) {
    // The rectangle keeps its top left corner and takes the text's size.
    lprc->right = lprc->left + widest;
    lprc->bottom = lprc->top + height;
    return height;
  }
  // Vertical placement applies to a single line only.
  LONG top = lprc->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      top = lprc->top + (lprc->bottom - lprc->top - line_height) / 2;
    else if (format & DT_BOTTOM)
      top = lprc->bottom - line_height;
  }
  const bool placed = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM));
  const int answer = placed ? top + height - lprc->top : height;
  // An ellipsis takes the place of the end of the text as shown.
  const bool shortened = !lines.empty() && lines.back().text != last_line;
  const std::u16string drawn_text =
      shortened ? shown.substr(0, std::min(shown.rfind(last_line), shown.size())) + lines.back().text : shown;
  if (record_on_window(hdc, *lprc, drawn_text, lines, format, top, height)) return answer;

  const UINT alignment = SetTextAlign(hdc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  bool drawn = true;
  for (std::size_t i = 0; i < lines.size() && drawn; ++i) {
    const Line& line = lines[i];
    drawn = ExtTextOutW(hdc, line_left(*lprc, line, format), top + line_height * static_cast<LONG>(i),
                        (format & DT_NOCLIP) ? 0 : ETO_CLIPPED, lprc, line.text.data(),
                        static_cast<UINT>(line.text.size()), nullptr) != FALSE;
  }
  SetTextAlign(hdc, alignment);
  return drawn ? answer : 0;
}
