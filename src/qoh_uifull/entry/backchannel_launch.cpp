#include "entry/backchannel_launch.h"

#include <algorithm>
#include <string>

#include "base/memory.h"
#include "base/modules.h"
#include "entry/backchannel_results_store.h"
#include "entry/language_dll.h"
#include "entry/loaded_description.h"
#include "entry/own_module.h"
#include "printer_types.h"
#include "settings/acquired_results.h"
#include "settings/debug_trace.h"
#include "settings/definition_keys.h"
#include "settings/registry_operations.h"

namespace {

using BackchannelConnectionFunction = int(WINAPI*)(WCHAR* host, BackchannelConnectionIn* in,
                                                   BackchannelConnectionOut* out);
using DeleteDynamicLeftOversFunction = void(WINAPI*)(O_CFeedConfig* feeders, MediaEntryList* mediaTypes,
                                                     RollSizeEntryList* rollSizes);

// Names assembled from the stem, as the package names its modules.
const std::u16string kModuleStem = u"jivfyk";
const std::u16string kComponentName = kModuleStem + u"com.dll";

constexpr std::size_t kHostChars = 128;
constexpr DWORD kModulePathChars = 300;

template <std::size_t N>
void CopyText(const std::u16string& text, char16_t (&field)[N]) {
  const std::size_t length = std::min(text.size(), N - 1);
  std::copy_n(text.data(), length, field);
  field[length] = u'\0';
}

template <std::size_t N>
std::u16string BoundedText(const char16_t (&field)[N]) {
  return std::u16string(field, static_cast<std::size_t>(std::find(field, field + N, u'\0') - field));
}

// The folder of the loaded UI DLL, lower-case, with its closing backslash: the path without the module's
// own name.
std::u16string LowerCaseModuleFolder() {
  CString path(UiModulePath().substr(0, kModulePathChars - 1));
  path.MakeLower();
  CString moduleName = kUiModuleName;
  moduleName.MakeLower();
  path.Replace(moduleName, u"");
  return path.str();
}

void FillModuleNames(BackchannelConnectionIn& in, const std::u16string& folder) {
  CopyText(folder, in.moduleFolder);
  CopyText(u"jivfykkmi.dll", in.rpcLibraryName);
  CopyText(kModuleStem + u"net.dll", in.networkLibraryName);
  CopyText(kModuleStem + u"com.exe", in.helperProgramName);
}

// The four description values that open the query's paths and lists; in the all-users context they stay 0.
void FillDescriptionValues(BackchannelConnectionIn& in, HANDLE printer) {
  LoadedDescription description;
  if (!description.get()) return;
  CRegistryOperations store(printer);
  if (!ReadFullDescription(&store, description.get(), 0)) return;
  const PrinterDescription& d = *description.get();
  in.webServicePathWorked = d.IsUlvoSupported;
  in.rpcPathWorked = d.IsKmiSupported;
  in.storedValueA = d.HasMediaCatalog;
  in.storedValueB = d.HasPaperSeriesCatalog;
}

// The host without an IPv6 zone suffix: cut at the first "%" unless the text starts with it.
CString WithoutZoneSuffix(const CString& host) {
  const int percent = host.Find(u'%');
  return percent > 0 ? host.Left(percent) : host;
}

// Remembers the host of an all-users query; answers whether a host was stored before.
bool RememberHost(CRegistryOperations& store, CString& host, const CString& zone) {
  DebugTrace(" -----> 1.BackchannelConnectionThread::Managing minimum persistency");
  WCHAR stored[kHostChars] = {};
  const bool hostStoredBefore = store.ReadPrinterHost(stored, 1) == 0 && stored[0] != u'\0';
  host = WithoutZoneSuffix(host);
  store.StorePrinterHost(host, 1);
  if (!zone.IsEmpty()) store.StoreIpv6ZoneId(zone);
  return hostStoredBefore;
}

}  // namespace

bool IsHostRejected(int status) {
  return status == StatusNoHost || status == StatusModelNotSupported || status == StatusModelDiffers;
}

int MapModelCodeToPrinterType(int modelCode) { return product_data::PrinterTypeOfModelCode(modelCode); }

void ReleaseBackchannelResults(HMODULE component, BackchannelConnectionOut* out) {
  if (!component || !out) return;
  O_CFeedConfig feeders{};
  MediaEntryList mediaTypes{};
  RollSizeEntryList rollSizes{};
  CopyFeedersBlock(&out->feeders, &feeders);
  CopyMediaEntryList(&out->mediaTypes, &mediaTypes);
  CopyRollSizeEntryList(&out->rollSizes, &rollSizes);
  if (auto deleteLeftOvers =
          reinterpret_cast<DeleteDynamicLeftOversFunction>(GetProcAddress(component, "DeleteDynamicLeftOvers"))) {
    deleteLeftOvers(&out->feeders, &out->mediaTypes, &out->rollSizes);
  }
  // What the component left in the parts is its own; the copies take their place.
  InitFeedersBlock(&out->feeders);
  InitMediaEntryList(&out->mediaTypes);
  InitRollSizeEntryList(&out->rollSizes);
  CopyFeedersBlock(&feeders, &out->feeders);
  CopyMediaEntryList(&mediaTypes, &out->mediaTypes);
  CopyRollSizeEntryList(&rollSizes, &out->rollSizes);
  FreeFeedersBlock(&feeders);
  FreeMediaEntryList(&mediaTypes);
  FreeRollSizeEntryList(&rollSizes);
}

int InvokeBackchannelConnection(CString& host, BackchannelConnectionIn* in, BackchannelConnectionOut* out,
                                HWND parent, int languageIndex, HANDLE printer) {
  int status = StatusFailure;
  const std::u16string folder = LowerCaseModuleFolder();
  WCHAR hostBuffer[kHostChars] = {};
  CopyText(host.str(), hostBuffer);
  FillModuleNames(*in, folder);
  const std::u16string componentPath = folder + kComponentName;
  HMODULE component = LoadLibraryW(componentPath.c_str());
  if (!component) {
    ReportModuleError(parent, printer, languageIndex, componentPath.c_str());
    return status;
  }
  const auto connect =
      reinterpret_cast<BackchannelConnectionFunction>(GetProcAddress(component, "BackchannelConnection"));
  if (connect) {
    status = connect(hostBuffer, in, out);
    hostBuffer[kHostChars - 1] = u'\0';
    host = hostBuffer;
    ReleaseBackchannelResults(component, out);
  }
  FreeLibrary(component);
  return status;
}

int AcquirePrinterInformation(CString& host, int timeoutMs, BackchannelConnectionOut* out, int queryFlags,
                              int allUsers, int storeResults, CString& zone, HANDLE printer, HWND parent,
                              int languageIndex) {
  if (!out) return StatusFailure;
  auto* in = static_cast<BackchannelConnectionIn*>(
      HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(BackchannelConnectionIn)));
  if (!in) return StatusFailure;
  if (printer) {
    if (!allUsers) FillDescriptionValues(*in, printer);
    in->expectedPrinterType = MapModelCodeToPrinterType(ReadModelCode(printer));
  }
  in->queryFlags = static_cast<std::uint32_t>(queryFlags);
  in->timeoutMs = static_cast<std::uint32_t>(timeoutMs);
  int status = InvokeBackchannelConnection(host, in, out, parent, languageIndex, printer);
  zone = CString(BoundedText(in->ipv6Zone));
  if (printer) {
    CRegistryOperations store(printer);
    bool hostStoredBefore = false;
    if (allUsers && !IsHostRejected(status)) hostStoredBefore = RememberHost(store, host, zone);
    if (storeResults && status == StatusSuccess) {
      if (allUsers && RefreshAdministrativeConfiguration(store, *out, hostStoredBefore) != 0) status = StatusFailure;
      if (StoreQueryResults(store, *out, queryFlags, host, allUsers) != 0) status = StatusFailure;
    }
  }
  HeapFree(GetProcessHeap(), 0, in);
  return status;
}
