#pragma once
// The yellow balloon that explains a control: a hidden child dialog that its owner shows and hides.

#include <string>
#include <string_view>

#include "kit/bitmap_ex.h"
#include "ui/afxwin.h"

// The balloon's text laid out for its width: the text with at most two line breaks put in, and the
// balloon's size.
struct BalloonLayout {
  std::u16string text;
  SIZE size;
};

// Breaks a text that is wider than the balloon (measured in the context's selected font) and sizes the
// balloon: 1.5 text lines for a text that fits, 2.5 with one break, 3.5 with two; a text of several lines of
// its own (line feeds) is not broken and gets its number of lines plus a half. The width grows by what the
// longest line exceeds it, plus 10.
BalloonLayout LayoutBalloonText(std::u16string_view text, HDC dc, int width);

// Paints the balloon's background: inside (255, 255, 126), a one-pixel outline (132, 132, 96) and the
// bottom row again in the outline colour.
void DrawBalloonFrame(CBitmapEx& background, int width, int height);

class CToolTip : public CDialog {
 public:
  CToolTip();
  ~CToolTip();

  void SetText(std::u16string_view text) { text_ = text; }
  const std::u16string& GetText() const { return text_; }
  void SetBold(bool bold) { bold_ = bold; }
  void SetLanguage(int language) { language_ = language; }
  // The control it explains, in its dialog's client coordinates.
  void SetTargetRect(const RECT& target) { target_ = target; }
  // Creates the hidden balloon from the kit's balloon template as a child of the parent; the creation lays
  // out the text and places the balloon by the settings above, so they come first.
  BOOL CreateBalloon(CWnd* parent);
  void ShowBalloon();
  void HideBalloon();
  bool IsShown() const { return shown_; }

 protected:
  virtual BOOL OnInitDialog();
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  CBitmapEx background_;
  std::u16string text_;
  bool bold_ = false;
  int language_ = 4;
  RECT target_{};
  WINDOWPLACEMENT placement_{};
  bool shown_ = false;
  CFont font_;
};

// A balloon bound to one control, with its own copy of the text.
class CRegSetToolTip : public CToolTip {
 public:
  BOOL Create(CWnd* control, std::u16string_view text);
};
