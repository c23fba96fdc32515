/*
 * Starts a system window move by passing a press inside the band on as a press on the caption.
 */
#include "kit/caption_drag.h"

bool StartCaptionDrag(CWnd& window, const RECT& band, POINT point) {
  if (!CRect(band).PtInRect(point)) return false;
  POINT screen = point;
  window.ClientToScreen(&screen);
  window.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
  return true;
}
