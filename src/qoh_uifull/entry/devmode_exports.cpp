/*
 * Exports through which the other driver modules obtain, convert and validate this driver's
 * DEVMODE. QohConvertDevMode first stamps the current sizes into the output, then runs one mode
 * step. The driver-default mode only checks room there, and the export itself opens the printer
 * and builds the default. ValidDevModeWithoutConnect drops an outdated per-user description before
 * validating into a zeroed whole record, then copies back only the stored part. The remaining
 * exports return the definition record, a plain default DEVMODE, or a constant.
 */
#include "entry/devmode_exports.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "base/memory.h"
#include "settings/call_reads.h"
#include "settings/debug_trace.h"
#include "settings/definition_file.h"
#include "settings/description_lists.h"
#include "settings/devmode_copy.h"
#include "settings/driver_devmode.h"
#include "settings/plot_devmode.h"
#include "settings/registry_operations.h"
#include "spooler/winspool.h"
#include "sheet/conflicts_prepare.h"
#include "ui/afxwin.h"

namespace {

// Used as the dmSize of the 3.51 format. That mode needs 188 + driverExtra351 bytes in all.
constexpr WORD kWin31Size = 188;
constexpr WORD kSpecVersion351 = 0x320;
// The byte offset just past UseDevModeSize. An output buffer smaller than this gets no size
// fields.
constexpr std::size_t kUseDevModeSizeEnd = offsetof(DriverDevMode, UseDevModeSize) + sizeof(WORD);

// Allocation failure yields null instead of throwing, so callers simply skip their work. The
// record is zeroed because the loaders expect a zeroed description.
std::unique_ptr<PrinterDescription> ZeroedDescription() {
  std::unique_ptr<PrinterDescription> description(new (std::nothrow) PrinterDescription);
  if (description) std::memset(static_cast<void*>(description.get()), 0, sizeof *description);
  return description;
}

// Every conversion produces the current format; the size fields are written only into a buffer that the
// caller's size says holds them.
void GiveCurrentSizes(DEVMODEW* out, const LONG* size) {
  // A null output, a null size, or a size short of kUseDevModeSizeEnd leaves the buffer untouched.
  if (!out || !size || *size < static_cast<LONG>(kUseDevModeSizeEnd)) return;
  out->dmSize = kPublicDevModeSize;
  out->dmDriverExtra = kPrivateDevModeSize;
  out->dmDriverVersion = kDriverVersion;
  reinterpret_cast<DriverDevMode*>(out)->UseDevModeSize = kStoredPrivateSize;
}

// Sets the given last error and answers kConversionFailed.
int Fail(DWORD error) {
  SetLastError(error);
  return kConversionFailed;
}

// The size query of the modes that need a whole record of `needed` bytes.
bool HasRoom(DEVMODEW* out, LONG* size, LONG needed) {
  // A null output counts as no room. The needed size is reported back through *size.
  if (out && *size >= needed) return true;
  *size = needed;
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return false;
}

// The driver's default for the printer: with the user's description when it may be used, adjusted to
// it (the corrections are not shown), else from the definition alone.
void BuildDriverDefault(HANDLE printer, DEVMODEW* out) {
  // A user description is used only when it reads back and has ValidDev set. Otherwise the
  // defaults come from the printer's definition alone.
  auto* devMode = reinterpret_cast<DriverDevMode*>(out);
  CPlotDevMode rules;
  CRegistryOperations store(printer);
  std::u16string keyName;
  const auto description = ZeroedDescription();
  if (description && store.ReadUserDescription(description.get(), &keyName) && description->ValidDev) {
    rules.FillDefaults(printer, devMode, FALSE, description.get(), 0);
    ConflictEntry* conflicts = nullptr;
    rules.AdjustToDescription(printer, devMode, description.get(), description.get(), &conflicts);
    // The conflict list from the adjustment is not used and is released here.
    LocalFree(conflicts);
    return;
  }
  rules.FillDefaults(printer, devMode, FALSE, nullptr, 0);
}

// A user's copy of the description from an older layout is dropped, so that the next load builds it anew.
void DropOutdatedUserDescription(HANDLE printer) {
  const auto description = ZeroedDescription();
  if (!description) return;
  CRegistryOperations store(printer);
  std::u16string keyName;
  store.ReadUserDescription(description.get(), &keyName);
  // A copy is deleted only when its version text is not current and the read named a key. An empty
  // key name deletes nothing.
  if (!HasCurrentVersionText(*description) && !keyName.empty()) store.DeleteUserDescriptionCopy(keyName);
}

}  // namespace

// A null source or output copies nothing and returns 0.
int ConvertDevModeOutParts(const DEVMODEW* source, const DEVMODEW* in, DEVMODEW* out, int forceCopy) {
  if (!source || !out) return 0;
  if (!in) {
    std::memmove(out, source, std::size_t{source->dmSize} + source->dmDriverExtra);
    return 1;
  }
  // Each header pair comes from whichever record is smaller. Example: in has dmSize 156 and source
  // has 220, so out gets 156 with in's spec version. The driver-extra pair is chosen separately.
  const DEVMODEW& sizes = in->dmSize < source->dmSize ? *in : *source;
  out->dmSpecVersion = sizes.dmSpecVersion;
  out->dmSize = sizes.dmSize;
  const DEVMODEW& extras = in->dmDriverExtra < source->dmDriverExtra ? *in : *source;
  out->dmDriverVersion = extras.dmDriverVersion;
  out->dmDriverExtra = extras.dmDriverExtra;
  return CopyDevModeParts(source, out, forceCopy) > 0 ? 1 : 0;
}

int ConvertDevModeByMode(const DEVMODEW* in, DEVMODEW* out, LONG* size, DWORD mode, const DevModeVersions* versions) {
  if (!size || !versions) return Fail(ERROR_INVALID_PARAMETER);
  switch (mode) {
    case kConvertDevMode: {
      // Because QohConvertDevMode has already stamped the current sizes, the room check here is
      // against the current public size plus private size.
      if (!out || *size < LONG{out->dmSize} + out->dmDriverExtra || CopyDevModeParts(in, out, 0) <= 0) {
        return Fail(ERROR_INVALID_PARAMETER);
      }
      *size = LONG{out->dmSize} + out->dmDriverExtra;
      return kConversionDone;
    }
    case kConvertDevMode351: {
      const LONG needed = LONG{kWin31Size} + versions->driverExtra351;
      if (!HasRoom(out, size, needed)) return kConversionFailed;
      out->dmSpecVersion = kSpecVersion351;
      out->dmSize = kWin31Size;
      out->dmDriverVersion = versions->driverVersion351;
      out->dmDriverExtra = versions->driverExtra351;
      if (CopyDevModeParts(in, out, 0) <= 0) return Fail(ERROR_INVALID_PARAMETER);
      *size = needed;
      return kConversionDone;
    }
    // This mode only checks room and reports the needed size. kConversionNotHandled tells the
    // export to build the default itself.
    case kConvertDriverDefault: {
      const LONG needed = LONG{kPublicDevModeSize} + versions->driverExtra;
      if (!HasRoom(out, size, needed)) return kConversionFailed;
      *size = needed;
      return kConversionNotHandled;
    }
    default:
      return kConversionNotHandled;
  }
}

DLLEXPORT BOOL QohConvertDevMode(LPCWSTR printerName, const DEVMODEW* in, DEVMODEW* out, LONG* size, DWORD mode) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  DebugTrace("----->QohConvertDevMode call");
  // Runs before the mode step, so the output header already shows the current format when the step
  // reads or checks it.
  GiveCurrentSizes(out, size);
  int result = ConvertDevModeByMode(in, out, size, mode, &kDevModeVersions);
  // A null name, or a printer that cannot be opened, fails with ERROR_INVALID_DATA. The handle
  // opened here is closed after the default is built.
  if (result == kConversionNotHandled && mode == kConvertDriverDefault) {
    std::u16string name = printerName ? printerName : u"";
    HANDLE printer = nullptr;
    if (!printerName || !OpenPrinterW(name.data(), &printer, nullptr)) {
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
    BuildDriverDefault(printer, out);
    ClosePrinter(printer);
    result = kConversionDone;
  }
  return result == kConversionDone ? TRUE : FALSE;
}

DLLEXPORT BOOL QohConvertDevModeOut(const DEVMODEW* source, const DEVMODEW* in, DEVMODEW* out, int forceCopy) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  DebugTrace("----->QohConvertDevModeOut call");
  // Passes the 1 or 0 from ConvertDevModeOutParts straight through as the BOOL.
  return ConvertDevModeOutParts(source, in, out, forceCopy);
}

DLLEXPORT int ValidDevModeWithoutConnect(HANDLE printer, const DEVMODEW* in, DEVMODEW* out, PageGeometry* geometry) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  DebugTrace("----->ValidDevModeWithoutConnect call");
  if (!printer || !out) return 0;
  // Some tens of store reads: one snapshot for them all.
  const CallReads reads;
  // Runs before validation, so a stale per-user copy cannot feed into it.
  DropOutdatedUserDescription(printer);
  // The caller's record holds the stored form only: the rules work on a whole one.
  std::unique_ptr<DriverDevMode> result(new (std::nothrow) DriverDevMode);
  if (!result) return 0;
  // Validation works on a zeroed whole record, whatever the caller passed.
  std::memset(static_cast<void*>(result.get()), 0, sizeof *result);
  const DWORD mask = CPlotDevMode().ValidateSetPLOTDM(printer, in, result.get(), geometry, FALSE);
  // Only kStoredDevModeSize bytes reach the caller's buffer.
  std::memcpy(out, result.get(), kStoredDevModeSize);
  return static_cast<int>(mask);
}

DLLEXPORT int GetUIDefFile(HANDLE printer, UiDefRecord* out) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  DebugTrace("====> GetUIDefFile");
  std::u16string text;
  // A null record or an unreadable definition file returns 0 and leaves the record as it was.
  if (!out || ReadDefinitionFile(printer, text) == 0) return 0;
  ReadUiDefRecord(*out, text, printer);
  return 1;
}

DLLEXPORT int GetDefaultDevMode(HANDLE printer, DEVMODEW* out) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  DebugTrace("----->GetDefaultDevMode call");
  // Fills the defaults from the definition alone, with no user description, and returns 1 in every
  // case.
  CPlotDevMode().FillDefaults(printer, reinterpret_cast<DriverDevMode*>(out), FALSE, nullptr, 0);
  return 1;
}

DLLEXPORT int QohQueryColorProfile() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  DebugTrace("----->QohQueryColorProfile call");
  return 0;
}
