#pragma once
// The launch side of one time-boxed printer query: the parameter record, the call into the backchannel
// component "jivfykcom.dll" beside this DLL, taking over its results and storing them.

#include "backchannel_records.h"
#include "base/wintypes.h"
#include "ui/afxstr.h"
#include "ui/winuser.h"

// Runs one query of the printer at `host` and, with storeResults, stores what status 8 brought through
// the settings store (printer data with allUsers, else the user's key). `host` comes back as the component
// left it (in the all-users context cut at an IPv6 zone suffix), `zone` as the zone it reported. Answers
// the query's BackchannelStatus, or 6 when the record cannot be prepared or the component is missing.
int AcquirePrinterInformation(CString& host, int timeoutMs, BackchannelConnectionOut* out, int queryFlags,
                              int allUsers, int storeResults, CString& zone, HANDLE printer, HWND parent,
                              int languageIndex);

// Loads the component from this DLL's folder, lets it fill `out` and unloads it; the component's heap parts
// of `out` are exchanged for copies of this DLL's own first. A component that cannot be loaded is reported
// through the error dialog; either a missing module or a missing export answers 6.
int InvokeBackchannelConnection(CString& host, BackchannelConnectionIn* in, BackchannelConnectionOut* out,
                                HWND parent, int languageIndex, HANDLE printer);

// Replaces the feeder block, the media list and the roll-size list of `out`, which `component` allocated,
// by copies on this DLL's heap and lets the component free its own (its "DeleteDynamicLeftOvers", when it
// exports one). Nothing happens without a component.
void ReleaseBackchannelResults(HMODULE component, BackchannelConnectionOut* out);

// Whether the status says that the host is no printer of this driver to remember: no host or no answer, a
// model the component does not support, or another model than the driver's.
bool IsHostRejected(int status);

// The printer type code that a query expects for a model code; 0 for a model without one.
int MapModelCodeToPrinterType(int modelCode);
