#pragma once
// The reachability DLL's application object: the framework's defaults, started when the DLL attaches and
// ended when it detaches.

#include "ui/afxwin.h"

class Cqoh_netdllApp : public CWinApp {
 public:
  Cqoh_netdllApp();
};
