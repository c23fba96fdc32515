/*
 * Answers the Windows device-capabilities export for this driver's printers. Each call is first
 * traced by index name, then sent by family: paper indices go to the paper-list answers,
 * description indices to a description loaded afresh for the call, and IDSYSPRN to the plot-driver
 * answer. A few fixed or DEVMODE-derived values are answered inline. The helpers defined here are
 * shared with the answer files: the check for this driver's own DEVMODE, the per-user settings
 * read with defaults, and the description load.
 */
#include "entry/device_capabilities.h"

#include <algorithm>
#include <iterator>

#include "entry/device_capabilities_answers.h"
#include "entry/loaded_description.h"
#include "entry/plot_driver_install.h"
#include "gdi/wingdi.h"
#include "settings/debug_trace.h"
#include "settings/registry_operations.h"
#include "settings/ui_definition.h"
#include "ui/afxwin.h"

namespace {

// Returned for any index that the dispatch does not name, i.e. -1 as a DWORD.
constexpr DWORD kNotAnswered = 0xFFFFFFFFu;
constexpr DWORD kDriverVersion = 0x116;
constexpr DWORD kSpecVersion = 0x401;
constexpr DWORD kOrientationAngle = 90;

// Pairs an index with its printable name, used only for trace text.
struct CapabilityName {
  WORD index;
  const char* name;
};

// Searched linearly by TraceCapability. It also holds the two private plot-driver indices, so they
// trace by name too.
constexpr CapabilityName kCapabilityNames[] = {
    {DC_FIELDS, "DC_FIELDS"},
    {DC_PAPERS, "DC_PAPERS"},
    {DC_PAPERSIZE, "DC_PAPERSIZE"},
    {DC_MINEXTENT, "DC_MINEXTENT"},
    {DC_MAXEXTENT, "DC_MAXEXTENT"},
    {DC_BINS, "DC_BINS"},
    {DC_DUPLEX, "DC_DUPLEX"},
    {DC_SIZE, "DC_SIZE"},
    {DC_EXTRA, "DC_EXTRA"},
    {DC_VERSION, "DC_VERSION"},
    {DC_DRIVER, "DC_DRIVER"},
    {DC_BINNAMES, "DC_BINNAMES"},
    {DC_ENUMRESOLUTIONS, "DC_ENUMRESOLUTIONS"},
    {DC_FILEDEPENDENCIES, "DC_FILEDEPENDENCIES"},
    {DC_TRUETYPE, "DC_TRUETYPE"},
    {DC_PAPERNAMES, "DC_PAPERNAMES"},
    {DC_ORIENTATION, "DC_ORIENTATION"},
    {DC_COPIES, "DC_COPIES"},
    {DC_BINADJUST, "DC_BINADJUST"},
    {DC_EMF_COMPLIANT, "DC_EMF_COMPLIANT"},
    {DC_DATATYPE_PRODUCED, "DC_DATATYPE_PRODUCED"},
    {DC_COLLATE, "DC_COLLATE"},
    {DC_MANUFACTURER, "DC_MANUFACTURER"},
    {DC_MODEL, "DC_MODEL"},
    {DC_PERSONALITY, "DC_PERSONALITY"},
    {DC_PRINTRATE, "DC_PRINTRATE"},
    {DC_PRINTRATEUNIT, "DC_PRINTRATEUNIT"},
    {DC_PRINTERMEM, "DC_PRINTERMEM"},
    {DC_MEDIAREADY, "DC_MEDIAREADY"},
    {DC_STAPLE, "DC_STAPLE"},
    {DC_PRINTRATEPPM, "DC_PRINTRATEPPM"},
    {DC_COLORDEVICE, "DC_COLORDEVICE"},
    {DC_NUP, "DC_NUP"},
    {DC_MEDIATYPENAMES, "DC_MEDIATYPENAMES"},
    {DC_MEDIATYPES, "DC_MEDIATYPES"},
    {IDSYSPAPERUNIT, "IDSYSPAPERUNIT"},
    {IDSYSPRN, "IDSYSPRN"},
};

// Always traces the call. It then traces the index's name when the table knows it, else the bare
// number, so an unknown index such as 99 shows as "99".
void TraceCapability(WORD capability) {
  DebugTrace("----->DrvDeviceCapabilities call");
  const auto found = std::find_if(std::begin(kCapabilityNames), std::end(kCapabilityNames),
                                  [capability](const CapabilityName& entry) { return entry.index == capability; });
  if (found != std::end(kCapabilityNames)) {
    DebugTrace("----->DrvDeviceCapabilities - %s", found->name);
  } else {
    DebugTrace("----->DrvDeviceCapabilities - %u", static_cast<unsigned>(capability));
  }
}

// An empty description stands in when no memory is left for one.
const PrinterDescription kEmptyDescription{};

// Bin indices load the description with its media source list (withMedia 1); the other indices
// load it without. When the holder has no record, the zeroed kEmptyDescription answers instead, so
// bin queries give 0 and the other indices answer from zero fields. The description lives only for
// this call.
DWORD AnswerFromDescription(HANDLE printer, WORD capability, void* output, const DEVMODEW* devMode) {
  const bool bins = capability == DC_BINS || capability == DC_BINNAMES;
  LoadedDescription loaded;
  if (loaded.get()) LoadPrinterDescription(printer, loaded.get(), bins ? 1 : 0);
  const PrinterDescription& description = loaded.get() ? *loaded.get() : kEmptyDescription;
  if (bins) return AnswerBinCapability(printer, description, capability, output);
  return AnswerDescriptionCapability(description, capability, output, devMode);
}

// Each call computes its answer afresh from the printer and DEVMODE; nothing is cached between
// calls.
DWORD Answer(HANDLE printer, WORD capability, void* output, const DEVMODEW* devMode) {
  switch (capability) {
    case DC_PAPERS:
    case DC_PAPERSIZE:
    case DC_PAPERNAMES:
    case DC_MEDIAREADY:
    case IDSYSPAPERUNIT:
      return AnswerPaperCapability(printer, capability, output, devMode);
    case DC_FIELDS:
    case DC_MINEXTENT:
    case DC_MAXEXTENT:
    case DC_BINS:
    case DC_BINNAMES:
    case DC_DUPLEX:
    case DC_ENUMRESOLUTIONS:
    case DC_COPIES:
    case DC_COLLATE:
    case DC_COLORDEVICE:
      return AnswerFromDescription(printer, capability, output, devMode);
    case IDSYSPRN:
      return AnswerPlotDriverCapability(printer, output, devMode);
    // With a caller's DEVMODE, DC_SIZE, DC_EXTRA and DC_VERSION echo that record's own header
    // fields rather than the driver's.
    case DC_SIZE:
      return devMode ? devMode->dmSize : kPublicDevModeSize;
    case DC_EXTRA:
      return devMode ? devMode->dmDriverExtra : kPrivateDevModeSize;
    case DC_VERSION:
      return devMode ? devMode->dmSpecVersion : kSpecVersion;
    case DC_DRIVER:
      return kDriverVersion;
    case DC_ORIENTATION:
      return kOrientationAngle;
    // The output is written only when given, so a size-only query just gets 0.
    case DC_FILEDEPENDENCIES:
      // An empty list: the driver needs no further files.
      if (output) *static_cast<WCHAR*>(output) = u'\0';
      return 0;
    // These indices are answered as 0 whatever the output.
    case DC_TRUETYPE:
    case DC_BINADJUST:
    case DC_PERSONALITY:
    case DC_PRINTRATE:
    case DC_PRINTRATEUNIT:
    case DC_PRINTERMEM:
    case DC_STAPLE:
    case DC_PRINTRATEPPM:
    case DC_NUP:
      return 0;
    default:
      return kNotAnswered;
  }
}

}  // namespace

// Null unless the private part passes HasValidPrivatePart and its stored size field equals
// kStoredPrivateSize. Callers then fall back to the printer's or the user's values.
const DriverDevMode* OwnDriverDevMode(const DEVMODEW* devMode) {
  if (!devMode || !HasValidPrivatePart(*devMode)) return nullptr;
  const auto* own = reinterpret_cast<const DriverDevMode*>(devMode);
  return own->UseDevModeSize == kStoredPrivateSize ? own : nullptr;
}

// The record starts with the defaults and is copied back only on ERROR_SUCCESS. Anything a failed
// read wrote into it is therefore discarded, and {0, 1, 0} is returned.
UserSettingsValues ReadUserSettingsOrDefaults(HANDLE printer) {
  UserSettingsValues values;
  std::int32_t record[3] = {values.language, values.units, values.showConflicts};
  if (CRegistryOperations(printer).ReadUserSettings(record) == ERROR_SUCCESS) {
    values = {record[0], record[1], record[2]};
  }
  return values;
}

void LoadPrinterDescription(HANDLE printer, PrinterDescription* description, int withMedia) {
  // The int flag is turned into a BOOL for the loader.
  CUiDefinition(printer, description).LoadChecked(withMedia ? TRUE : FALSE, TRUE);
}

// The device name parameter is unnamed and not used. The printer handle alone selects the
// description.
DLLEXPORT DWORD DrvDeviceCapabilitiesEx(HANDLE printer, LPCWSTR, WORD capability, void* output,
                                        const DEVMODEW* devMode) {
  // Switches MFC to this module's state before anything loads resources or traces.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  TraceCapability(capability);
  return Answer(printer, capability, output, devMode);
}
