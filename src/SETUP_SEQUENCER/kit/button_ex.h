#pragma once
// The setup windows' owner-drawn push buttons: flat coloured buttons with an optional icon, and bitmap
// buttons with a caption drawn over their bitmap.

#include <string>

#include "ui/afxwin.h"

class CButtonEx : public CButton {
 public:
  CButtonEx();
  ~CButtonEx();

  // The 16 x 16 icon drawn at the button's left (not owned); the font of its text (not owned).
  void SetButtonIcon(HICON icon) { icon_ = icon; }
  void SetButtonFont(HFONT font) { font_ = font; }
  bool IsHovered() const { return hovered_; }
  // The owner's word on the hover state (the mouse left the button); the button repaints when it changes.
  void SetHovered(bool hovered);

  virtual void DrawItem(LPDRAWITEMSTRUCT draw);

 protected:
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  COLORREF textColour_ = RGB(59, 75, 94);
  COLORREF background_ = RGB(224, 224, 222);
  COLORREF focusedBackground_ = RGB(219, 219, 219);
  bool hovered_ = false;
  CBrush frameBrush_;
  HICON icon_ = nullptr;
  HFONT font_ = nullptr;
};

// A button drawn from three bitmaps (normal, selected, focused) with a caption over them.
class CBitmapButtonEx : public CButton {
 public:
  CBitmapButtonEx();
  ~CBitmapButtonEx();

  // Loads the bitmaps from the resource module (0 for a state without one of its own: it shows the normal
  // bitmap); false when the normal one is missing.
  BOOL LoadBitmaps(UINT normal, UINT selected = 0, UINT focused = 0);
  // Sizes the button to its normal bitmap.
  void SizeToContent();
  void SetCaption(std::u16string_view caption) { caption_ = caption; }
  const std::u16string& GetCaption() const { return caption_; }
  // The setup language index that chooses the caption font's character set.
  void SetLanguage(int language);

  virtual void DrawItem(LPDRAWITEMSTRUCT draw);

 private:
  void FreeBitmaps();

  HBITMAP normal_ = nullptr;
  HBITMAP selected_ = nullptr;
  HBITMAP focused_ = nullptr;
  std::u16string caption_;
  COLORREF captionColour_ = RGB(255, 255, 255);
  CFont font_;
  int language_ = 4;
};
