#pragma once
// CStaticLink: a static text control made a hyperlink: underlined, blue until it was followed and purple
// after, with the hand cursor and a focus rectangle; it opens its target through the shell on a click or on
// a blank typed while it has the focus.

#include "ui/afxwin.h"

inline constexpr COLORREF kLinkColour = RGB(0, 0, 255);
inline constexpr COLORREF kVisitedLinkColour = RGB(128, 0, 128);

class CStaticLink : public CStatic {
 public:
  // `link`: the target to open (a URL or a file); without one the string resource of the control's id,
  // else the control's text, names the target. With `autoDelete` the object deletes itself once its
  // window is gone.
  explicit CStaticLink(LPCWSTR link = nullptr, BOOL autoDelete = FALSE);

  // Opens the target: 1 on success (the link turns purple), 0 on failure (a beep).
  int Navigate();

  const CString& LinkText() const { return linkText_; }
  COLORREF TextColour() const { return textColour_; }

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  void PostNcDestroy();

  afx_msg HBRUSH CtlColor(CDC* dc, UINT controlType);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnChar(UINT c, UINT repeat, UINT flags);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg void OnKillFocus(CWnd* next);
  DECLARE_MESSAGE_MAP()

 private:
  // Left, centred or right text: the styles drawn as a link.
  bool IsTextStatic() const;
  // Draws the focus rectangle with XOR on the parent, so that a second drawing removes it.
  void ToggleFocusRectangle();

  CString linkText_;
  COLORREF textColour_ = kLinkColour;
  CFont underlineFont_;
  BOOL autoDelete_;
};
