// Beziers, winding fill and pixel placement depend on the controller's firmware: older controllers get
// neither, except on the models whose controllers always handle them.

#include "definition/ui_module_calls.h"

namespace {

// The oldest firmware that handles the switched commands.
constexpr const char16_t* kFirmwareWithCommands = u"8.6.1.0";

// The version to check: the one the job's DEVMODE carries, else the one in printer data.
bool FindControllerVersion(const PDEV& pdev, char16_t* version) {
  const char16_t* carried = pdev.DevMode.ControllerVersion;
  if (carried[0] == u'\0') return ReadFirmwareVersion(pdev.PrinterHandle, version) == 1;
  int i = 0;
  for (; i < kFirmwareVersionChars - 1 && carried[i] != u'\0'; ++i) version[i] = carried[i];
  version[i] = u'\0';
  return true;
}

}  // namespace

void CheckControllerFirmware(PDEV* pdev) {
  PlotterDefinition& definition = *pdev->Definition;
  char16_t version[kFirmwareVersionChars] = {};
  bool passes = true;  // an unknown controller is trusted
  if (FindControllerVersion(*pdev, version)) {
    passes = CompareVersionText(kFirmwareWithCommands, version) == 1 || IsBackchannelModel(definition.ModelCode);
    if (passes)
      definition.PFlags |= kPlotBeziers | kPlotWindingFill;
    else
      definition.PFlags &= ~(kPlotBeziers | kPlotWindingFill);
  }
  if (passes)
    definition.PFlags |= kPlotPixelPlacement;
  else
    definition.PFlags &= ~kPlotPixelPlacement;
}
