// Text of windows: DrawTextW's lines and rectangles, the system font of window contexts (a seam of the machine
// root, seen by a second process too), the template's font that a dialog hands its controls with WM_SETFONT,
// the class library's text calls, and the fixed dialog units.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <tuple>
#include <vector>

#include "base/resource_format.h"
#include "gdi/dc/system_font.h"
#include "gdi/dc/window_records.h"
#include "testing/peer_process.h"
#include "ui/afxwin.h"
#include "ui/tests/ui_test_support.h"

namespace {

class WindowTextTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    winplat::gdi::clear_drawn_calls();
  }
  void TearDown() override {
    if (dc_) ReleaseDC(nullptr, dc_);
    for (HGDIOBJ font : fonts_) DeleteObject(font);
    UiTest::TearDown();
  }
  // The screen's context with a dialog-sized font of the dialog face.
  HDC screen_dc() {
    if (!dc_) {
      dc_ = GetDC(nullptr);
      fonts_.push_back(CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"MS Shell Dlg"));
      SelectObject(dc_, fonts_.back());
    }
    return dc_;
  }
  LONG width(std::u16string_view text) {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(screen_dc(), text.data(), static_cast<int>(text.size()), &size));
    return size.cx;
  }
  static TEXTMETRICW metrics(HDC dc) {
    TEXTMETRICW tm{};
    EXPECT_TRUE(GetTextMetricsW(dc, &tm));
    return tm;
  }

  HDC dc_ = nullptr;
  std::vector<HGDIOBJ> fonts_;
};

struct LayoutCase {
  std::u16string text;
  UINT format;
  std::vector<std::u16string> lines;  // as laid out, each measured as shown
  LONG width = 0;                     // of the rectangle; 0: the widest line's
};

TEST_F(WindowTextTest, CalcRectBoundsTheLinesThatBreaksAndWordBreaksMake) {
  const std::vector<LayoutCase> cases = {
      {u"one two three four", DT_WORDBREAK, {u"one two", u"three four"}},
      // Spaces that lead a paragraph stay; those at a break go.
      {u"  lead   word", DT_WORDBREAK, {u"  lead", u"word"}},
      // A word wider than the rectangle keeps a line of its own and widens the rectangle.
      {u"a extraordinarily b", DT_WORDBREAK, {u"a", u"extraordinarily", u"b"}, 3},
      {u"first\r\nsecond\nthird\rfourth", DT_LEFT, {u"first", u"second", u"third", u"fourth"}},
      {u"alpha beta\ngamma", DT_WORDBREAK, {u"alpha", u"beta", u"gamma"}},
      {u"first\nsecond", DT_SINGLELINE, {u"first\nsecond"}},
      {u"one two three four", DT_SINGLELINE | DT_WORDBREAK, {u"one two three four"}, 5},
      {u"&Save && quit", DT_SINGLELINE, {u"Save & quit"}},
      {u"&Save", DT_SINGLELINE | DT_NOPREFIX, {u"&Save"}},
      {u"", DT_WORDBREAK, {u""}},
  };
  HDC dc = screen_dc();
  const LONG line = metrics(dc).tmHeight;
  ASSERT_GT(line, 0);
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(utf8(c.text));
    LONG widest = 0;
    for (const auto& text : c.lines) widest = std::max(widest, width(text));
    RECT rect{10, 20, 10 + (c.width ? c.width : widest), 500};
    const int height = DrawTextW(dc, c.text.c_str(), -1, &rect, c.format | DT_CALCRECT);
    const LONG expected = line * static_cast<LONG>(c.lines.size());
    EXPECT_EQ(height, expected);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right, 10 + widest);
    EXPECT_EQ(rect.bottom, 20 + expected);
    // A count stops the text where it says.
    RECT counted{0, 0, 1000, 0};
    EXPECT_EQ(DrawTextW(dc, (c.text + u" tail").c_str(), static_cast<int>(c.text.size()), &counted,
                        (c.format & ~DT_WORDBREAK) | DT_CALCRECT | DT_SINGLELINE),
              line);
  }
}

// A white 32-bit bitmap in a memory context with the dialog font; its pixels.
class TextCanvas {
 public:
  static constexpr int kWidth = 160, kHeight = 60;
  explicit TextCanvas(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    std::fill_n(static_cast<std::uint32_t*>(bits_), kWidth * kHeight, 0xFFFFFFu);
    SelectObject(dc_, bitmap_);
    SelectObject(dc_, font);
    SetBkMode(dc_, TRANSPARENT);
  }
  ~TextCanvas() {
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  TextCanvas(const TextCanvas&) = delete;
  TextCanvas& operator=(const TextCanvas&) = delete;
  HDC dc() const { return dc_; }
  std::vector<std::uint32_t> pixels() const {
    const auto* first = static_cast<const std::uint32_t*>(bits_);
    return {first, first + kWidth * kHeight};
  }
  bool inked_outside(const RECT& rect) const {
    const auto all = pixels();
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
        if (!inside && (all[y * kWidth + x] & 0xFFFFFF) != 0xFFFFFF) return true;
      }
    }
    return false;
  }

 private:
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  void* bits_ = nullptr;
};

TEST_F(WindowTextTest, AMemoryContextDrawsEachLineWhereTheLayoutPutsIt) {
  screen_dc();
  const auto font = static_cast<HFONT>(fonts_.front());
  const LONG line = metrics(screen_dc()).tmHeight;
  const LONG box = width(u"one two");
  TextCanvas drawn(font), expected(font);
  RECT rect{5, 5, 5 + box, 5 + 3 * line};
  EXPECT_EQ(DrawTextW(drawn.dc(), u"one two three", -1, &rect, DT_WORDBREAK | DT_CENTER), 2 * line);
  EXPECT_TRUE(TextOutW(expected.dc(), 5, 5, u"one two", 7));
  EXPECT_TRUE(TextOutW(expected.dc(), 5 + (box - width(u"three")) / 2, 5 + line, u"three", 5));
  EXPECT_EQ(drawn.pixels(), expected.pixels());

  // The rectangle clips, unless DT_NOCLIP.
  const RECT narrow{5, 5, 15, 5 + line};
  TextCanvas clipped(font), free(font);
  RECT given = narrow;
  DrawTextW(clipped.dc(), u"Wide text", -1, &given, DT_SINGLELINE);
  given = narrow;
  DrawTextW(free.dc(), u"Wide text", -1, &given, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_FALSE(clipped.inked_outside(narrow));
  EXPECT_TRUE(free.inked_outside(narrow));
}

TEST_F(WindowTextTest, AWindowsContextRecordsDrawTextAndAnswersWhereTheLineEnds) {
  HDC dc = screen_dc();
  const LONG line = metrics(dc).tmHeight;
  SetTextColor(dc, RGB(10, 20, 30));
  RECT box{0, 0, 100, 40};
  EXPECT_EQ(DrawTextW(dc, u"&OK", -1, &box, DT_SINGLELINE | DT_VCENTER | DT_CENTER), (40 - line) / 2 + line);
  EXPECT_EQ(DrawTextW(dc, u"&OK", -1, &box, DT_SINGLELINE | DT_BOTTOM), 40);
  EXPECT_EQ(DrawTextW(dc, u"two\nlines", -1, &box, DT_LEFT), 2 * line);
  const auto calls = winplat::gdi::drawn_calls();
  ASSERT_EQ(calls.size(), 3u);
  for (const auto& call : calls) {
    EXPECT_EQ(call.operation, "DrawText");
    EXPECT_EQ(call.rect.right, 100);
    EXPECT_EQ(call.rect.bottom, 40);
    EXPECT_EQ(call.color, RGB(10, 20, 30));
    EXPECT_EQ(call.object, fonts_.front());
  }
  EXPECT_EQ(utf8(calls[0].text), "OK");
  EXPECT_EQ(utf8(calls[2].text), "two\nlines");
  EXPECT_EQ(DrawTextW(dc, u"x", 1, nullptr, 0), 0);
}

TEST_F(WindowTextTest, AWindowsRecordShowsWhereTheLinesLand) {
  HDC dc = screen_dc();
  const LONG line = metrics(dc).tmHeight;
  const LONG ok = width(u"OK"), two = width(u"two"), lines = width(u"lines");
  struct Case {
    const char* what;
    std::u16string text;
    UINT format;
    RECT placed;  // in the rectangle (10, 20) - (110, 60)
  };
  const std::vector<Case> cases = {
      {"centred both ways", u"OK", DT_SINGLELINE | DT_VCENTER | DT_CENTER,
       {10 + (100 - ok) / 2, 20 + (40 - line) / 2, 10 + (100 - ok) / 2 + ok, 20 + (40 - line) / 2 + line}},
      {"bottom right", u"OK", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, {110 - ok, 60 - line, 110, 60}},
      {"top left", u"OK", DT_SINGLELINE, {10, 20, 10 + ok, 20 + line}},
      // Vertical placement is for a single line only.
      {"two lines centred", u"two\nlines", DT_VCENTER | DT_CENTER,
       {10 + (100 - lines) / 2, 20, 10 + (100 - lines) / 2 + lines, 20 + 2 * line}},
      {"two lines right", u"two\nlines", DT_RIGHT, {110 - std::max(two, lines), 20, 110, 20 + 2 * line}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    winplat::gdi::clear_drawn_calls();
    RECT rect{10, 20, 110, 60};
    DrawTextW(dc, c.text.c_str(), -1, &rect, c.format);
    const auto calls = winplat::gdi::drawn_calls();
    ASSERT_EQ(calls.size(), 1u);
    const RECT& placed = calls[0].placed;
    EXPECT_EQ(std::tie(placed.left, placed.top, placed.right, placed.bottom),
              std::tie(c.placed.left, c.placed.top, c.placed.right, c.placed.bottom));
    EXPECT_EQ(calls[0].format, c.format);
    EXPECT_EQ(calls[0].rect.left, 10);
  }
  // A memory context draws the centred line where the record says.
  screen_dc();
  const auto font = static_cast<HFONT>(fonts_.front());
  TextCanvas drawn(font), expected(font);
  RECT rect{10, 5, 110, 45};
  DrawTextW(drawn.dc(), u"OK", -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  TextOutW(expected.dc(), 10 + (100 - ok) / 2, 5 + (40 - line) / 2, u"OK", 2);
  EXPECT_EQ(drawn.pixels(), expected.pixels());
}

TEST_F(WindowTextTest, AnEndEllipsisShortensTheLastLineToFit) {
  HDC dc = screen_dc();
  struct Case {
    const char* what;
    std::u16string text;
    UINT format;
    LONG limit;
    std::u16string shown;
  };
  constexpr UINT kLine = DT_SINGLELINE | DT_END_ELLIPSIS, kBroken = DT_WORDBREAK | DT_END_ELLIPSIS;
  const std::vector<Case> cases = {
      {"fits", u"Printer", kLine, width(u"Printer"), u"Printer"},
      {"shortened", u"A long printer name", kLine, width(u"A long pr..."), u"A long pr..."},
      {"one short of the next letter", u"A long printer name", kLine, width(u"A long pri...") - 1,
       u"A long pr..."},
      {"nothing but the dots", u"Printer", kLine, 2, u"..."},
      {"prefixes taken out first", u"&Save the file", kLine, width(u"Save t..."), u"Save t..."},
      {"the last of broken lines", u"one unbreakablewordhere", kBroken, width(u"unbreak..."),
       u"one unbreak..."},
      // A line that is not the last keeps its end and is clipped.
      {"an earlier line", u"unbreakablewordhere one", kBroken, width(u"one two"), u"unbreakablewordhere one"},
      {"without the flag", u"A long printer name", DT_SINGLELINE, width(u"A long"), u"A long printer name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const UINT format = c.format;
    winplat::gdi::clear_drawn_calls();
    RECT rect{0, 0, c.limit, 100};
    DrawTextW(dc, c.text.c_str(), -1, &rect, format);
    const auto calls = winplat::gdi::drawn_calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(utf8(calls[0].text), utf8(c.shown));
    // DT_CALCRECT measures the shortened text.
    RECT measured{0, 0, c.limit, 0};
    DrawTextW(dc, c.text.c_str(), -1, &measured, format | DT_CALCRECT);
    if (c.format & DT_SINGLELINE) {
      EXPECT_EQ(measured.right, width(c.shown));
    }
  }
  // A memory context draws the shortened text.
  const auto font = static_cast<HFONT>(fonts_.front());
  TextCanvas drawn(font), expected(font);
  RECT rect{5, 5, 5 + width(u"A long pr..."), 40};
  DrawTextW(drawn.dc(), u"A long printer name", -1, &rect, DT_SINGLELINE | DT_END_ELLIPSIS);
  TextOutW(expected.dc(), 5, 5, u"A long pr...", 12);
  EXPECT_EQ(drawn.pixels(), expected.pixels());
}

TEST_F(WindowTextTest, TheClassLibrarysTextCallsMeasureWithTheSelectedFont) {
  CDC* cdc = CDC::FromHandle(screen_dc());
  const CSize size = cdc->GetTextExtent(CString(u"Measured text"));
  EXPECT_EQ(size.cx, width(u"Measured text"));
  EXPECT_EQ(size.cy, metrics(screen_dc()).tmHeight);
  RECT rect{0, 0, width(u"Measured"), 0};
  EXPECT_EQ(cdc->DrawText(CString(u"Measured text"), &rect, DT_WORDBREAK | DT_CALCRECT), 2 * size.cy);
  EXPECT_EQ(rect.right, width(u"Measured"));
}

TEST_F(WindowTextTest, WindowContextsStartWithTheSystemFontOfTheSeam) {
  HDC dc = GetDC(nullptr);
  ASSERT_NE(dc, nullptr);
  TEXTMETRICW tm = metrics(dc);
  EXPECT_EQ(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
  EXPECT_EQ(ReleaseDC(nullptr, dc), 0);

  winplat::seams::set_system_font({20, SHIFTJIS_CHARSET});
  dc = GetDC(GetDesktopWindow());
  tm = metrics(dc);
  EXPECT_EQ(tm.tmHeight, 20);
  EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
  LOGFONTW logfont{};
  EXPECT_EQ(GetObjectW(GetStockObject(SYSTEM_FONT), sizeof logfont, &logfont), static_cast<int>(sizeof logfont));
  EXPECT_EQ(logfont.lfHeight, 20);
  EXPECT_EQ(ReleaseDC(GetDesktopWindow(), dc), 1);
  // A memory context is not a window's to release.
  HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_EQ(ReleaseDC(nullptr, memory), 0);
  DeleteDC(memory);
  SetLastError(0);
  EXPECT_EQ(GetDC(reinterpret_cast<HWND>(0x7FFF0)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowTextTest, ASecondProcessSeesTheSeamsSystemFont) {
  winplat::seams::set_system_font({24, SHIFTJIS_CHARSET});
  const auto peer = winplat::testing::test_bin_dir() / "system_font_peer";
  const auto errors = root() / "peer_errors.txt";
  EXPECT_EQ(winplat::testing::finish_peer(winplat::testing::start_program(peer, {"24", "128"}, errors)), 0)
      << std::ifstream(errors).rdbuf();
}

// An extended template with DS_SETFONT naming a 9-point bold italic Japanese font, and a static and a button.
std::vector<std::uint8_t> template_with_font() {
  std::vector<std::uint8_t> bytes;
  const auto put = [&bytes](const void* data, std::size_t size) {
    const auto* from = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), from, from + size);
  };
  const auto word = [&put](WORD value) { put(&value, sizeof value); };
  const auto text = [&word](std::u16string_view s) {
    for (char16_t c : s) word(c);
    word(0);
  };
  winplat::rsrc::DialogTemplateExHead head{1, 0xFFFF, 0, 0, DS_SETFONT | WS_POPUP | WS_CAPTION, 2, 0, 0, 120, 60};
  put(&head, sizeof head);
  word(0);  // no menu
  word(0);  // the dialog class
  text(u"Fonts");
  word(9);    // points
  word(700);  // weight
  bytes.push_back(1);    // italic
  bytes.push_back(128);  // SHIFTJIS_CHARSET
  text(u"MS Shell Dlg");
  for (const auto& [id, style, ordinal, label] :
       {std::tuple{5, WS_CHILD | SS_LEFT, WORD{0x82}, u"Label"},
        std::tuple{6, WS_CHILD | BS_PUSHBUTTON, WORD{0x80}, u"Go"}}) {
    while (bytes.size() % 4) bytes.push_back(0);
    winplat::rsrc::DialogItemTemplateExHead item{0, 0, static_cast<std::uint32_t>(style), 5, 5, 40, 12,
                                                 static_cast<std::uint32_t>(id)};
    put(&item, sizeof item);
    word(0xFFFF);
    word(ordinal);
    text(label);
    word(0);  // no creation data
  }
  return bytes;
}

TEST_F(WindowTextTest, ADialogHandsItsTemplatesFontToEveryControlAndDeletesItAtItsEnd) {
  const auto bytes = template_with_font();
  const HWND dialog =
      CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  for (int id : {5, 6}) EXPECT_EQ(SendDlgItemMessageW(dialog, id, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
  LOGFONTW logfont{};
  ASSERT_EQ(GetObjectW(font, sizeof logfont, &logfont), static_cast<int>(sizeof logfont));
  EXPECT_EQ(logfont.lfHeight, -12);  // 9 points at 96 pixels per inch
  EXPECT_EQ(logfont.lfWeight, 700);
  EXPECT_EQ(logfont.lfItalic, 1);
  EXPECT_EQ(logfont.lfCharSet, SHIFTJIS_CHARSET);
  EXPECT_EQ(std::u16string(logfont.lfFaceName), u"MS Shell Dlg");

  HDC dc = GetDC(dialog);
  SelectObject(dc, font);
  const TEXTMETRICW tm = metrics(dc);
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 12);
  EXPECT_EQ(tm.tmWeight, 700);
  EXPECT_NE(tm.tmItalic, 0);
  EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
  ReleaseDC(dialog, dc);

  // WM_SETFONT gives a control another font, which WM_GETFONT answers.
  HFONT other = CreateFontW(-20, 0, 0, 0, FW_NORMAL, 0, 1, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"DejaVu Sans");
  fonts_.push_back(other);
  SendDlgItemMessageW(dialog, 6, WM_SETFONT, reinterpret_cast<WPARAM>(other), TRUE);
  EXPECT_EQ(SendDlgItemMessageW(dialog, 6, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(other));
  EXPECT_EQ(SendDlgItemMessageW(dialog, 5, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));

  EXPECT_TRUE(DestroyWindow(dialog));
  EXPECT_EQ(GetObjectW(font, sizeof logfont, &logfont), 0) << "the template's font ends with its dialog";
  EXPECT_EQ(GetObjectW(other, sizeof logfont, &logfont), static_cast<int>(sizeof logfont));
}

TEST_F(WindowTextTest, TheClassLibraryDerivesAFontFromAControlsAndGivesItToTheControl) {
  const auto bytes = template_with_font();
  const HWND dialog =
      CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  CWnd* label = CWnd::FromHandle(dialog)->GetDlgItem(5);
  LOGFONTW logfont{};
  ASSERT_EQ(label->GetFont()->GetLogFont(&logfont), static_cast<int>(sizeof logfont));
  logfont.lfItalic = FALSE;
  logfont.lfUnderline = TRUE;
  {
    CFont underlined;
    ASSERT_TRUE(underlined.CreateFontIndirect(&logfont));
    label->SetFont(&underlined);
    EXPECT_EQ(label->GetFont()->m_hObject, underlined.m_hObject);
    HDC dc = GetDC(dialog);
    SelectObject(dc, underlined);
    const TEXTMETRICW tm = metrics(dc);
    EXPECT_EQ(tm.tmItalic, 0);
    EXPECT_NE(tm.tmUnderlined, 0);
    EXPECT_EQ(tm.tmWeight, 700);
    ReleaseDC(dialog, dc);
    DestroyWindow(dialog);
  }
}

TEST_F(WindowTextTest, DialogUnitsStayTheFixedCell) {
  EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(6, 13));
  const auto bytes = template_with_font();
  const HWND dialog =
      CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), nullptr, nullptr, 0);
  RECT rect{4, 8, 40, 16};
  ASSERT_TRUE(MapDialogRect(dialog, &rect));
  EXPECT_EQ(rect.left, 6);
  EXPECT_EQ(rect.top, 13);
  EXPECT_EQ(rect.right, 60);
  EXPECT_EQ(rect.bottom, 26);
  DestroyWindow(dialog);
  EXPECT_FALSE(MapDialogRect(dialog, &rect));
}

}  // namespace
