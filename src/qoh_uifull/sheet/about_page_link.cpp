/*
 * Sends a support link's click or typed blank to the About page as STN_CLICKED; the link never
 * opens its caption.
 */
#include "sheet/about_page_link.h"

BEGIN_MESSAGE_MAP(CAboutLink, CStaticLink)
  ON_WM_LBUTTONUP()
  ON_WM_CHAR()
END_MESSAGE_MAP()

// The button press has already told the page (STN_CLICKED).
void CAboutLink::OnLButtonUp(UINT, CPoint) {}

void CAboutLink::OnChar(UINT c, UINT repeat, UINT flags) {
  if (c != u' ') {
    CStatic::OnChar(c, repeat, flags);
    return;
  }
  // The same notification a mouse press gives.
  if (CWnd* page = GetParent()) {
    page->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), STN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
  }
}
