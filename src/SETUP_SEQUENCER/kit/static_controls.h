#pragma once
// The setup windows' statics: coloured texts, and hyperlinks that report clicks to their dialog.

#include <string>

#include "ui/afxwin.h"

// A static text in its own colour and font, on a transparent background.
class CStatCtrlColor : public CStatic {
 public:
  CStatCtrlColor();
  ~CStatCtrlColor();

  void SetTextColour(COLORREF colour) { textColour_ = colour; }
  void SetItalic(bool italic) { italic_ = italic; }
  void SetFontHeight(int height) { fontHeight_ = height; }
  void SetFaceName(std::u16string_view face) { faceName_ = face; }
  // The character set of the font made on first use.
  void SetCharset(BYTE charset) { charset_ = charset; }
  // The object deletes itself once its window is destroyed (for objects made with new).
  void SetDeleteOnDestroy(bool remove) { deleteOnDestroy_ = remove; }
  // The extent of the text in the control's font; a text whose first line feed is not its first character is
  // measured from that line feed on.
  CSize GetTextExtent(std::u16string_view text);

 protected:
  afx_msg HBRUSH CtlColor(CDC* dc, UINT control_type);
  virtual void PostNcDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CFont* ControlFont();

  COLORREF textColour_ = RGB(59, 75, 94);
  bool italic_ = false;
  int fontHeight_ = 0;
  std::u16string faceName_;
  BYTE charset_;
  bool deleteOnDestroy_ = false;
  CFont font_;
};

// A hyperlink static: underlined, the hand cursor (the wait cursor while busy), a dotted focus rectangle; a
// click goes to the owner dialog as the static's notification, and the dialog opens the target.
class CStaticLink : public CStatic {
 public:
  CStaticLink();
  ~CStaticLink();

  void SetTarget(std::u16string_view target) { target_ = target; }
  const std::u16string& GetTarget() const { return target_; }
  void SetBusy(bool busy) { busy_ = busy; }
  bool IsBusy() const { return busy_; }
  void SetLinkColour(COLORREF colour) { colour_ = colour; }
  void SetFontHeight(int height) { fontHeight_ = height; }
  void SetFaceName(std::u16string_view face) { faceName_ = face; }
  void SetDeleteOnDestroy(bool remove) { deleteOnDestroy_ = remove; }

 protected:
  afx_msg HBRUSH CtlColor(CDC* dc, UINT control_type);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hit_test, UINT message);
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg void OnKillFocus(CWnd* next);
  virtual void PostNcDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void DrawFocusFrame();

  bool busy_ = false;
  HCURSOR hand_ = nullptr;
  HCURSOR wait_ = nullptr;
  std::u16string target_;
  COLORREF colour_ = RGB(59, 75, 94);
  int fontHeight_ = 0;
  std::u16string faceName_;
  bool deleteOnDestroy_ = false;
  CFont underlined_;
};
