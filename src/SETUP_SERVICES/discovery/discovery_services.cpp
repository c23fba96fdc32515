/*
 * GetPhysicalPrintersOnNetwork clears the last error, runs Search, and turns an out-of-memory
 * exception into kDiscoveryNoMemory. Search loads Tervo.DLL from the library folder through
 * LoadedDiscovery, which unloads it when Search returns, and reads the package's model list when
 * an INF path is given. It then runs one 4-second discovery. Each controller is read by
 * ReadDiscoveredPrinter and released; only those whose model the catalogue knows, and the package
 * holds when given, join the returned list.
 */
#include "discovery/discovery_services.h"

#include <new>
#include <optional>
#include <string>

#include "catalogue_lookup.h"
#include "discovery/discovery_errors.h"
#include "discovery/discovery_library.h"
#include "package/owned_value.h"
#include "package/package_services.h"
#include "system/services_library.h"
#include "value_list.h"
#include "version_text.h"

namespace {

constexpr int kSearchMs = 4000;
constexpr std::size_t kTextChars = 260;
constexpr std::size_t kLongestIpv4Text = 15;  // "255.255.255.255"
// The catalogue's id of a model that the setup installs as its successor.
constexpr std::int32_t kReplacedModelId = 7;
constexpr std::int32_t kReplacingModelId = 8;

using TextGetter = int (CController::*)(WCHAR*);

// The controller's text, or nothing when it has none.
std::optional<std::u16string> TextOf(CController& controller, TextGetter getter) {
  WCHAR buffer[kTextChars] = {};
  if ((controller.*getter)(buffer) != 0) return std::nullopt;
  // The terminator is forced so that a getter filling all 260 characters still yields a text of at
  // most 259.
  buffer[kTextChars - 1] = u'\0';
  return std::u16string(buffer);
}

// The connected printer a controller describes, when its model is in the catalogue (and in `models` when
// given); model id 7 is listed as 8.
bool ReadDiscoveredPrinter(CController& controller, IModelList* models, CConnectedPrinter& printer) {
  const auto model = TextOf(controller, &CController::GetModel);
  if (!model) return false;
  const std::int32_t modelId = ModelIdOfShortId(model->c_str());
  // The package check uses the catalogue's id, so a model 7 printer needs model 7 in the list even
  // though it is listed as 8.
  if (modelId == 0 || (models && !ListHoldsModel(models, modelId))) return false;
  printer.SetModelId(modelId == kReplacedModelId ? kReplacingModelId : modelId);
  VersionRecord release{};
  const auto releaseText = TextOf(controller, &CController::GetRelease);
  if (releaseText) ReadVersionText(releaseText->c_str(), release);
  printer.SetRelease(release);
  if (const auto host = TextOf(controller, &CController::GetHostName)) printer.SetAddress(host->c_str());
  const auto address = TextOf(controller, &CController::GetAddress);
  if (address) printer.SetIpAddress(address->c_str());
  printer.SetIpV4(address && address->size() <= kLongestIpv4Text && address->find(u':') == std::u16string::npos);
  // With no backchannel text the empty optional compares unequal to the string, so the kind is 0.
  printer.SetBackchannelKind(TextOf(controller, &CController::GetBackchannel) == u"ULVO_BC" ? 1 : 0);
  return true;
}

}  // namespace

IConnectedPrinterList* CJPrinterDiscoveryServices::GetPhysicalPrintersOnNetwork(const WCHAR* infPath) {
  lastError_ = kDiscoveryNoError;
  try {
    return Search(infPath);
  } catch (const std::bad_alloc&) {
    lastError_ = kDiscoveryNoMemory;
    return nullptr;
  }
}

IConnectedPrinterList* CJPrinterDiscoveryServices::Search(const WCHAR* infPath) {
  const auto folder = ServicesLibraryFolder();
  if (!folder) {
    lastError_ = kDiscoveryNoLibraryFolder;
    return nullptr;
  }
  const LoadedDiscovery discovery(*folder);
  if (!discovery.object()) {
    lastError_ = kDiscoveryNoDiscoveryLibrary;
    return nullptr;
  }
  Owned<IModelList> models;
  if (infPath) {
    CPackageServices packages;
    models.reset(packages.GetModelList(infPath, 0));
    if (!models) {
      lastError_ = kDiscoveryNoPackageModels;
      innerError_ = packages.GetLastError();
      return nullptr;
    }
  }
  Owned<ValueList<CConnectedPrinter>> found(ValueList<CConnectedPrinter>::Make());
  if (!found) {
    lastError_ = kDiscoveryNoMemory;
    return nullptr;
  }
  CControllerList* controllers = discovery.object()->Discover(kSearchMs);
  // The controller list counts from 1; a null list from Discover leaves the result empty rather
  // than failing.
  for (int n = 1; controllers && n <= controllers->GetCount(); ++n) {
    CController* controller = controllers->GetAt(n);
    if (!controller) continue;
    CConnectedPrinter printer;
    const bool listed = ReadDiscoveredPrinter(*controller, models.get(), printer);
    controller->Release();
    if (listed) found->Add(printer);
  }
  return found.release();
}
