// The description's values that the backchannel set, for the graphics DLL and the job parameter string.

#include "entry/loaded_description.h"
#include "entry/print_services.h"
#include "settings/ui_definition.h"
#include "ui/afxwin.h"

namespace {

// State of a description whose printer never reported one.
constexpr LONG kStateNotReported = 3;

struct BackchannelValues {
  LONG margin = 0;
  LONG state = kStateNotReported;
  LONG flag = 0;
};

// A description that cannot be loaded leaves the values of the model defaults.
BackchannelValues ReadBackchannelValues(HANDLE printer) {
  BackchannelValues values;
  LoadedDescription description;
  if (!description.get()) return values;
  CUiDefinition(printer, description.get()).Load(FALSE, TRUE);
  values.margin = description.get()->TMar;
  values.state = description.get()->ParkboxState;
  values.flag = description.get()->SupJFMAcquired;
  return values;
}

}  // namespace

DLLEXPORT void GetAdditBackChannelDefinedValues(HANDLE printer, LONG* margin, LONG* state, LONG* flag) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (state) *state = kStateNotReported;
  const BackchannelValues values = ReadBackchannelValues(printer);
  if (state) *state = values.state;
  if (margin) *margin = values.margin;
  if (flag) *flag = values.flag;
}

DLLEXPORT int GetBackChannelDefinedValues(HANDLE printer, LONG* margin) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const BackchannelValues values = ReadBackchannelValues(printer);
  if (margin) *margin = values.margin;
  return values.state;
}
