#pragma once
// The user-interface DLL's application object, one per load of the DLL into a process. The framework
// starts it when the DLL attaches and ends it when the DLL detaches, as for every regular DLL.

#include "ui/afxwin.h"

class CUserInterfApp : public CWinApp {
 public:
  CUserInterfApp();
  // Keeps the module instance module-wide (the pages load their icons and templates from it), switches the
  // splash picture on and installs the DLL's dialogs.
  BOOL InitInstance() override;
  // Releases the language DLLs the module's lookups kept loaded, the help control and the cached printer
  // descriptions.
  int ExitInstance() override;
};

// The module instance the application object kept when it started; before that (or where this code is
// linked into a program) the module that holds the code.
HINSTANCE ModuleInstance();
