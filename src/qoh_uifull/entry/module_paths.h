#pragma once
// Paths of the modules that lie beside the user-interface DLL.

#include "ui/afxstr.h"

enum DriverModuleKind {
  kAccountingModule = 0,   // "jivfykxml.dll"
  kSoapModule = 1,         // "jivfyksoap.dll"
  kProductInfoModule = 3,  // "jivfykid.dll"
  kDriverDirectory = 6,    // the folder itself, without its closing backslash
};

// The folder of the loaded "jivfykmui.dll" followed by the file name of the kind; 1 on success, 0 (path
// unchanged) when the DLL's path cannot be read or the kind is unknown.
int GetDriverModulePath(CString& path, int kind);
