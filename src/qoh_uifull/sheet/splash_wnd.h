#pragma once
// CSplashWnd: a borderless picture window that the basic page shows while it asks the printer as the sheet
// opens. One exists at a time; it is centred on its owner and deletes itself with its window.

#include "ui/afxwin.h"

class CSplashWnd : public CWnd {
 public:
  ~CSplashWnd();

  // Whether ShowSplashScreen shows anything; the module's start-up switches it on.
  static void EnableSplashScreen(bool enable);
  // Shows the splash window over `parent` when switched on, unless one is already shown.
  static void ShowSplashScreen(CWnd* parent);
  // The splash window shown, or null.
  static CSplashWnd* Current();

 protected:
  CSplashWnd() = default;
  // Loads the picture and makes a popup window of its size, centred on `parent`; FALSE without the
  // picture or when the window cannot be made.
  BOOL Create(CWnd* parent);

  // Overrides without the keyword: the message map's declaration carries none.
  void PostNcDestroy();
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  CBitmap splashBitmap_;
};
