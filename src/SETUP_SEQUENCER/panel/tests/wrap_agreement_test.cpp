// WrapAgreementText against a real box window and measured widths: where the lines break, what stays whole,
// and that the box's own font measures the text.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "base/modules.h"
#include "base/winplat.h"
#include "kit/text_drawing.h"
#include "panel/wizard_panel.h"
#include "testing/machine_root_fixture.h"
#include "ui/winuser.h"

namespace {

// Each test measures in a 13-pixel Tahoma font on a memory DC. Every Wrap call makes a new
// multiline edit box under a hidden 600 x 400 parent.
class AgreementWrapTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    dc_ = CreateCompatibleDC(nullptr);
    font_ = CreateFontW(13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"Tahoma");
    parent_ = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    if (box_) DestroyWindow(box_);
    DestroyWindow(parent_);
    DeleteObject(font_);
    DeleteDC(dc_);
  }

  // The width of `text` in the box's font.
  int Width(std::u16string_view text) {
    // The font is selected only for the measurement and the previous one restored, so the DC
    // passed to WrapAgreementText keeps its own font.
    const HGDIOBJ previous = SelectObject(dc_, font_);
    const int width = MeasureText(text, dc_).cx;
    SelectObject(dc_, previous);
    return width;
  }

  // A box whose usable width (client width less a scroll bar and one pixel) is `usable`.
  HWND MakeBox(int usable) {
    if (box_) DestroyWindow(box_);
    // WrapAgreementText subtracts the scroll bar width and 1 from the client width, so adding them
    // back here makes its usable width exactly `usable`.
    const int width = usable + GetSystemMetrics(SM_CXVSCROLL) + 1;
    box_ = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | ES_MULTILINE, 10, 10, width, 200, parent_, nullptr, nullptr,
                           nullptr);
    // WrapAgreementText measures with the font it gets from WM_GETFONT, so the box must carry the
    // test's font.
    SendMessageW(box_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return box_;
  }

  std::string Wrap(std::u16string_view text, int usable, std::int32_t language = 4) {
    return winplat::to_utf8(WrapAgreementText(text, language, MakeBox(usable), dc_, 55));
  }

  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
  HWND parent_ = nullptr;
  HWND box_ = nullptr;
};

TEST_F(AgreementWrapTest, BreaksAtTheLastBlankOfThePrefixThatFits) {
  // A width of "aaaa aaaa " lets a 10-character prefix fit. The last blank within it is at index
  // 9, so the line breaks there and that blank is dropped.
  EXPECT_EQ(Wrap(u"aaaa aaaa aaaa", Width(u"aaaa aaaa ")), "aaaa aaaa\r\naaaa");
  EXPECT_EQ(Wrap(u"aa aa aa aa aa", Width(u"aa aa ")), "aa aa\r\naa aa\r\naa");
  // The blank the line is broken at goes; its neighbours stay.
  EXPECT_EQ(Wrap(u"aaaa aaaa aaaa", Width(u"aaaa aaaa a")), "aaaa aaaa\r\naaaa");
}

TEST_F(AgreementWrapTest, LinesThatFitAndTheirLineEndsStayAsTheyAre) {
  // Lines that already fit keep their own line ends, "\r\n" or a bare "\n". Only breaks the
  // wrapping adds are CR LF.
  EXPECT_EQ(Wrap(u"aaaa\r\naaaa aaaa\r\n", Width(u"aaaa aaaa")), "aaaa\r\naaaa aaaa\r\n");
  EXPECT_EQ(Wrap(u"aaaa aaaa aaaa\naaaa", Width(u"aaaa aaaa ")), "aaaa aaaa\r\naaaa\naaaa");
}

TEST_F(AgreementWrapTest, TabsBecomeBlanks) {
  EXPECT_EQ(Wrap(u"aaaa\taaaa\taaaa", Width(u"aaaa aaaa ")), "aaaa aaaa\r\naaaa");
}

TEST_F(AgreementWrapTest, ALineWithoutABlankToBreakAtStaysWhole) {
  // Without a blank the line stays whole. In "a aaaaaaaaaa" the only blank is at index 1, and a
  // blank below index 2 is rejected. A usable width of 0 fits no prefix at all.
  EXPECT_EQ(Wrap(u"aaaaaaaaaaaa", Width(u"aaaa")), "aaaaaaaaaaaa");
  // A blank among the first two characters is no place to break.
  EXPECT_EQ(Wrap(u"a aaaaaaaaaa", Width(u"a aaa")), "a aaaaaaaaaa");
  EXPECT_EQ(Wrap(u"aaaa aaaa", 0), "aaaa aaaa");
}

TEST_F(AgreementWrapTest, JapaneseKeepsItsOwnLineBreaks) {
  // Language 10 only has its tabs turned into blanks; no measuring or breaking follows.
  EXPECT_EQ(Wrap(u"aaaa\taaaa aaaa aaaa", Width(u"aaaa"), 10), "aaaa aaaa aaaa aaaa");
}

TEST_F(AgreementWrapTest, MeasuresInTheBoxsFontAndGivesTheContextItsFontBack) {
  const HFONT huge = CreateFontW(60, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"Tahoma");
  const HGDIOBJ original = SelectObject(dc_, huge);
  // The DC holds a 60-pixel font, yet the breaks match the 13-pixel box font, and the DC has the
  // 60-pixel font selected again afterwards.
  EXPECT_EQ(Wrap(u"aaaa aaaa aaaa", Width(u"aaaa aaaa ")), "aaaa aaaa\r\naaaa");
  EXPECT_EQ(GetCurrentObject(dc_, OBJ_FONT), huge);
  SelectObject(dc_, original);
  DeleteObject(huge);
}

TEST_F(AgreementWrapTest, TheAgreementOfThePanelsLanguageFitsItsBoxWordForWord) {
  CWizardPanel panel;
  panel.m_nLanguage = 4;
  panel.m_translator.SelectLanguage(4, GetModuleHandleW(nullptr));
  const std::u16string agreement = panel.m_translator.GetLicenseText();
  ASSERT_FALSE(agreement.empty());

  const int usable = 300;
  const std::string wrapped = winplat::to_utf8(AgreementTextForBox(panel, dc_, MakeBox(usable)));
  const std::regex lineEnd("\r?\n");
  for (auto line = std::sregex_token_iterator(wrapped.begin(), wrapped.end(), lineEnd, -1);
       line != std::sregex_token_iterator(); ++line) {
    const std::u16string text = winplat::from_utf8(line->str());
    // Only lines with a blank must fit, because a line without one is kept whole even when it is
    // wider.
    if (text.find(u' ') != std::u16string::npos) {
      EXPECT_LE(Width(text), usable) << line->str();
    }
  }
  const std::regex blanks("[ \t\r\n]+");
  // Collapsing every run of whitespace to one blank on both sides shows that wrapping lost, split
  // or added no word.
  EXPECT_EQ(std::regex_replace(wrapped, blanks, " "), std::regex_replace(winplat::to_utf8(agreement), blanks, " "));
}

}  // namespace
