#include "sheet/list_ctrl_hidden_scroll.h"

#include "ui/afxmsg.h"

BEGIN_MESSAGE_MAP(CListCtrlHiddenScroll, CListCtrl)
  ON_WM_NCCALCSIZE()
END_MESSAGE_MAP()

void CListCtrlHiddenScroll::OnNcCalcSize(BOOL calculateValidRects, NCCALCSIZE_PARAMS* sizes) {
  // No flags: a frame change here would compute the frame again from inside its computation.
  if (hideScrollBars_ == 1) ModifyStyle(WS_HSCROLL | WS_VSCROLL, 0, 0);
  CListCtrl::OnNcCalcSize(calculateValidRects, sizes);
}
