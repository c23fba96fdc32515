#pragma once
// CAboutLink: a support link of the About page. The page opens the support address itself when the link is
// clicked, so the link's own navigation (to its caption, which names nothing openable) is left out: a click
// goes to the page alone, and a blank typed on the focused link clicks it.

#include "sheet/static_link.h"

class CAboutLink : public CStaticLink {
 public:
  CAboutLink() = default;

 protected:
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnChar(UINT c, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()
};
