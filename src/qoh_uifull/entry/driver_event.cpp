#include "entry/driver_event.h"

#include "base/process.h"
#include "entry/module_paths.h"
#include "entry/outside_program.h"
#include "settings/debug_trace.h"
#include "spooler/winddiui.h"
#include "ui/afxwin.h"

DLLEXPORT BOOL DrvDriverEvent(DWORD event, DWORD, LPBYTE, LPARAM) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  DebugTrace("----->DrvDriverEvent MFC call");
  if (event != DRIVER_EVENT_INITIALIZE) return TRUE;
  CString folder;
  if (!GetDriverModulePath(folder, kDriverDirectory)) return TRUE;
  OutsideProgramLaunch launch;
  launch.applicationName = folder.str() + u"\\" + kPlotDriverCopier;
  launch.currentDirectory = folder.str();
  launch.creationFlags = CREATE_NO_WINDOW | NORMAL_PRIORITY_CLASS;
  launch.inheritHandles = true;
  RunOutsideProgram(launch);
  return TRUE;
}
