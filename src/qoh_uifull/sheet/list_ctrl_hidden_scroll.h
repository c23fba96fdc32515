#pragma once
// CListCtrlHiddenScroll: a list control that can be told to show no scroll bars; once told, it takes them
// off whenever its frame is computed, for the rest of its life.

#include "ui/afxcmn.h"

class CListCtrlHiddenScroll : public CListCtrl {
 public:
  void HideScrollBars() { hideScrollBars_ = 1; }

 protected:
  afx_msg void OnNcCalcSize(BOOL calculateValidRects, NCCALCSIZE_PARAMS* sizes);
  DECLARE_MESSAGE_MAP()

 private:
  int hideScrollBars_ = 0;
};
