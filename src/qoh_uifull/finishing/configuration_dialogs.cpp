/*
 * Chooses a printer configuration dialog from the finisher, column, job-info and model values, and
 * runs it modally over the printer in this module's framework state. Afterwards it rebuilds the
 * printer's finisher description. RunDialog fills each dialog's ConfigurationFrame with the
 * printer, language and help path before DoModal, so every kind starts from the same context.
 * ShowPrinterProperties gathers those inputs from the printer's definition and help file, then
 * hands them to ModifyFinishers.
 */
#include "finishing/configuration_dialogs.h"

#include "entry/help_paths.h"
#include "entry/job_info_exports.h"
#include "finishing/device_settings.h"
#include "finishing/device_settings_wo_finishers.h"
#include "finishing/dravo_device_settings.h"
#include "finishing/finisher_description.h"
#include "finishing/marune_device_settings.h"
#include "finishing/printer_configuration_ids.h"
#include "settings/debug_trace.h"
#include "settings/definition_keys.h"

namespace {

// Sets the frame's printer, language and help path, then runs the dialog modally. A null help path
// becomes empty, and the DoModal result is not used.
template <class Dialog>
void RunDialog(Dialog& dialog, HANDLE printer, const WCHAR* helpPath, unsigned languageIndex) {
  ConfigurationFrame& frame = dialog.frame();
  frame.printer = printer;
  frame.languageIndex = static_cast<int>(languageIndex);
  frame.helpPath = helpPath ? helpPath : u"";
  dialog.DoModal();
}

}  // namespace

// When finishers are present without columns, the finisher page is chosen, except for models 22
// and 27. Otherwise, job info in the devmode picks Marune for models 28 and 30 and Dravo for the
// rest. Without job info, model 23 gets the top-tray template and every other model the page
// without finishers. For example, (1,0,1,28) gives DeviceSettings, because the first test wins.
ConfigurationDialogChoice SelectConfigurationDialog(int finisherAv, int colAv, int jobInfoInDevMode, int modelCode) {
  if (finisherAv != 0 && colAv == 0) {
    if (modelCode == 22 || modelCode == 27) {
      return {ConfigurationDialogKind::WithoutFinishers, IDD_DEVICE_SETTINGS_WO_FINISHERS};
    }
    return {ConfigurationDialogKind::DeviceSettings, IDD_DEVICE_SETTINGS};
  }
  if (jobInfoInDevMode == 1) {
    if (modelCode == 28 || modelCode == 30) return {ConfigurationDialogKind::Marune, IDD_MARUNE_DEVICE_SETTINGS};
    return {ConfigurationDialogKind::Dravo, IDD_DRAVO_DEVICE_SETTINGS};
  }
  if (modelCode == 23) return {ConfigurationDialogKind::WithoutFinishers, IDD_DEVICE_SETTINGS_TOP_TRAY};
  return {ConfigurationDialogKind::WithoutFinishers, IDD_DEVICE_SETTINGS_WO_FINISHERS};
}

DLLEXPORT void ModifyFinishers(HANDLE printer, int finisherAv, int colAv, int maxFeeds, WCHAR* description,
                               const WCHAR* helpPath, unsigned languageIndex, HWND parent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  DebugTrace("----->ModifyFinishers call");
  // A null printer or buffer returns before any dialog runs or the description is written.
  if (!printer || !description) return;
  CWnd* owner = CWnd::FromHandle(parent);
  const ConfigurationDialogChoice choice =
      SelectConfigurationDialog(finisherAv, colAv, ReadJobInfInDmKey(printer), ReadModelCode(printer));
  switch (choice.kind) {
    case ConfigurationDialogKind::DeviceSettings: {
      CDeviceSettings dialog(owner);
      RunDialog(dialog, printer, helpPath, languageIndex);
      break;
    }
    case ConfigurationDialogKind::WithoutFinishers: {
      CDeviceSettingswoFinishers dialog(owner, choice.templateId);
      RunDialog(dialog, printer, helpPath, languageIndex);
      break;
    }
    case ConfigurationDialogKind::Marune: {
      CMaruneDeviceSettings dialog(owner);
      RunDialog(dialog, printer, helpPath, languageIndex);
      break;
    }
    case ConfigurationDialogKind::Dravo: {
      CDravoDeviceSettings dialog(owner);
      RunDialog(dialog, printer, helpPath, languageIndex);
      break;
    }
  }
  // This runs however the dialog ended, and fills the caller's description buffer.
  GetFinisherDescr(printer, maxFeeds, finisherAv, description, languageIndex);
}

DLLEXPORT void ShowPrinterProperties(HANDLE printer, unsigned languageIndex, HWND parent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  DebugTrace("----->ShowPrinterProperties call");
  // Both buffers are local, so the description filled by ModifyFinishers is dropped on return.
  WCHAR helpPath[kHelpPathCapacity] = {};
  GetHelpPath(printer, helpPath);
  int backChannel = 0;
  int finisherAv = 0;
  int colAv = 0;
  int maxFeeds = 0;
  GetPrinterOptionsFromDefinition(printer, &backChannel, &finisherAv, &colAv, &maxFeeds);
  WCHAR description[kDescriptionChars] = {};
  ModifyFinishers(printer, finisherAv, colAv, maxFeeds, description, helpPath, languageIndex, parent);
}
