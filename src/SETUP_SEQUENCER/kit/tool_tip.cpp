#include "kit/tool_tip.h"

#include <algorithm>

#include "kit/font_charset.h"
#include "kit/kit_fonts.h"
#include "kit/text_drawing.h"
#include "variant/setup_variant.h"

namespace {

constexpr COLORREF kBalloonInside = RGB(255, 255, 126);
constexpr COLORREF kBalloonOutline = RGB(132, 132, 96);
constexpr int kTextHeight = 13;

// How many of a part's characters its share of the width holds, by proportion of their length.
std::size_t ProportionalLength(std::size_t length, int width, int partWidth) {
  return static_cast<std::size_t>(static_cast<long long>(length) * width / partWidth);
}

// Puts a line feed for the part of `text` from `start` on: the part cut at the proportion of its length that
// fits the width, and its last blank turned into a line feed. Answers where the next part starts, or npos
// when the cut holds no blank.
std::size_t BreakAtProportion(std::u16string& text, std::size_t start, int partWidth, int width) {
  const std::size_t cut = ProportionalLength(text.size() - start, width, partWidth);
  if (cut == 0) return std::u16string::npos;
  const std::size_t blank = text.find_last_of(u' ', start + cut - 1);
  if (blank == std::u16string::npos || blank < start) return std::u16string::npos;
  text[blank] = u'\n';
  return blank + 1;
}

// The lines a text brings with its line feeds; a line feed at its end closes its last line.
int OwnLineCount(std::u16string_view text) {
  if (text.empty()) return 1;
  const auto feeds = static_cast<int>(std::count(text.begin(), text.end(), u'\n'));
  return text.back() == u'\n' ? feeds : feeds + 1;
}

}  // namespace

BalloonLayout LayoutBalloonText(std::u16string_view original, HDC dc, int width) {
  BalloonLayout layout{std::u16string(original), SIZE{width, 0}};
  std::u16string& text = layout.text;
  const SIZE whole = MeasureText(text, dc);
  const int lineHeight = whole.cy;
  const int ownLines = OwnLineCount(text);
  int halfLines = 3;  // 1.5 lines
  if (ownLines > 1) {
    // A text of its own lines keeps them, and the balloon holds them all with half a line to spare.
    halfLines = 2 * ownLines + 1;
  } else if (whole.cx > width && width > 0) {
    halfLines = 5;
    const std::size_t next = BreakAtProportion(text, 0, whole.cx, width);
    if (next == std::u16string::npos) {
      // Without a blank to break at, the text loses its last four characters when that makes it fit.
      if (text.size() >= 4 && text.size() - 4 <= ProportionalLength(text.size(), width, whole.cx)) {
        text.resize(text.size() - 4);
      }
    } else {
      const int restWidth = MeasureText(std::u16string_view(text).substr(next), dc).cx;
      if (restWidth > width && BreakAtProportion(text, next, restWidth, width) != std::u16string::npos) halfLines = 7;
    }
  }
  int longest = 0;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find(u'\n', start), text.size());
    longest = std::max(longest, MeasureText(std::u16string_view(text).substr(start, end - start), dc).cx);
    start = end + 1;
  }
  layout.size.cx = width + std::max(0, longest - width) + 10;
  layout.size.cy = lineHeight * halfLines / 2;
  return layout;
}

void DrawBalloonFrame(CBitmapEx& background, int width, int height) {
  background.Create(width, height);
  background.Fill(kBalloonInside);
  for (int x = 0; x < width; ++x) {
    background.SetPixel(x, 0, kBalloonOutline);
    background.SetPixel(x, height - 1, kBalloonOutline);
  }
  for (int y = 0; y < height; ++y) {
    background.SetPixel(0, y, kBalloonOutline);
    background.SetPixel(width - 1, y, kBalloonOutline);
  }
}

BEGIN_MESSAGE_MAP(CToolTip, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CToolTip::CToolTip() = default;

CToolTip::~CToolTip() {
  if (m_hWnd != nullptr) DestroyWindow();
}

BOOL CToolTip::CreateBalloon(CWnd* parent) { return Create(static_cast<UINT>(setup_variant::BalloonTemplateId()), parent); }

BOOL CToolTip::OnInitDialog() {
  CDialog::OnInitDialog();
  background_.SetLanguage(language_);
  font_.DeleteObject();
  font_.Attach(MakeTahoma(kTextHeight, bold_ ? FW_HEAVY : FW_MEDIUM, FontCharsetForLanguage(language_)));
  CRect client;
  GetClientRect(client);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, font_);
  BalloonLayout layout = LayoutBalloonText(text_, dc, client.Width());
  SelectObject(dc, previous);
  DeleteDC(dc);
  text_ = std::move(layout.text);
  DrawBalloonFrame(background_, layout.size.cx, layout.size.cy);
  // Right edge on the target's left edge, vertical centre on its top edge.
  const int left = target_.left - layout.size.cx;
  const int top = target_.top - layout.size.cy / 2;
  SetWindowPos(nullptr, left, top, layout.size.cx, layout.size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  placement_.length = sizeof placement_;
  GetWindowPlacement(&placement_);
  shown_ = false;
  return TRUE;
}

void CToolTip::OnPaint() {
  CPaintDC dc(this);
  background_.Draw(dc.GetSafeHdc(), 0, 0);
  DrawTextBox(text_, background_, dc.GetSafeHdc(), 10, 5, kBalloonOutline, kTextHeight, 0, 0, bold_);
}

void CToolTip::ShowBalloon() {
  if (m_hWnd == nullptr) return;
  ShowWindow(SW_SHOWNA);
  shown_ = true;
}

void CToolTip::HideBalloon() {
  if (m_hWnd == nullptr) return;
  ShowWindow(SW_HIDE);
  shown_ = false;
}

BOOL CRegSetToolTip::Create(CWnd* control, std::u16string_view text) {
  if (control == nullptr || control->GetParent() == nullptr) return FALSE;
  CWnd* parent = control->GetParent();
  CRect target;
  control->GetWindowRect(target);
  parent->ScreenToClient(target);
  SetText(text);
  SetTargetRect(target);
  return CreateBalloon(parent);
}
