#pragma once
// The accounting DLL's application object, one per load of the DLL into a process. The framework starts it
// when the DLL attaches and ends it when the DLL detaches, as for every regular DLL.

#include "ui/afxwin.h"

class CCaldra_dllApp : public CWinApp {
 public:
  // Keeps the module's instance handle module-wide.
  CCaldra_dllApp();
};

// The module whose resources hold the DLL's own texts: jivfykxml.dll, or the program that links its code (as
// the unit tests do).
HINSTANCE CaldraInstance();
