#pragma once
// The splash window the Basic page shows while it asks the printer as the sheet opens. It stays at least half
// a second, so that a fast answer does not merely flash it, and goes at the page's first activation.

#include "base/wintypes.h"
#include "ui/afxwin.h"

// Name of the timer that keeps the splash up; "Local\" puts it in the session's namespace.
inline constexpr char16_t kSplashTimerName[] = u"Local\\Sarvel_splashscreen";

class QuerySplash {
 public:
  // Shows the splash over the page and sets the timer to fire half a second from now.
  explicit QuerySplash(CWnd* page);
  // Waits for the timer, at most a second, so that the splash stayed at least half a second.
  ~QuerySplash();
  QuerySplash(const QuerySplash&) = delete;
  QuerySplash& operator=(const QuerySplash&) = delete;

 private:
  HANDLE timer_ = nullptr;  // null when it could not be set
};

// Destroys the splash window when one is still shown.
void DismissQuerySplash();
