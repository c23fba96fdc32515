// What is left of the product once its packages are gone, found without them: by the names of the product's
// own models in the spooler's drivers and printers, and in the models of the published packages of its family.
// The maker's other products (the second generation's rows of the catalogue, other families' packages) are
// theirs, not remains of this one.

#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/winerror.h"
#include "context/product_models.h"
#include "context/setup_context.h"
#include "logging/setup_log.h"
#include "records/package.h"
#include "records/service_access.h"
#include "spooler/winspool.h"

namespace {

constexpr const char16_t* kDriverEnvironments[] = {u"Windows NT x86", u"Windows x64"};
// The model lists of a package: a multi-platform package has one per architecture, another its own.
constexpr std::int32_t kBothArchitectures[] = {1, 2};
constexpr std::int32_t kOwnArchitecture[] = {0};

// The first name an enumerating spooler call lists, through `nameOf`, that is a model of the product: empty
// when it lists none, nothing when the spooler cannot tell. `call(buffer, size, &needed, &returned)` is the
// call with its other arguments bound; only a first call that succeeds lists nothing.
template <typename Record, typename Call, typename NameOf>
std::optional<std::u16string> ListedProductName(std::int32_t product, Call call, NameOf nameOf) {
  DWORD needed = 0;
  DWORD returned = 0;
  if (call(nullptr, 0, &needed, &returned)) return std::u16string();
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
  std::vector<BYTE> buffer;
  try {
    buffer.assign(needed, 0);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  if (!call(buffer.data(), needed, &needed, &returned)) return std::nullopt;
  const auto* records = reinterpret_cast<const Record*>(buffer.data());
  for (DWORD index = 0; index < returned; ++index) {
    if (IsProductModel(product, nameOf(records[index]))) return std::u16string(nameOf(records[index]));
  }
  return std::u16string();
}

// Whether the models of a published package include one of the product's: a package whose models cannot be
// read is none of the product's, unless the read failed for now, which leaves nothing known.
std::optional<bool> CarriesProductModel(std::int32_t product, IPackageServices& packages, IPackage& package,
                                        const CLogBinding* log) {
  using Architectures = std::span<const std::int32_t>;
  const Architectures architectures =
      package.IsMultiPlatform() ? Architectures(kBothArchitectures) : Architectures(kOwnArchitecture);
  for (const std::int32_t architecture : architectures) {
    const Released<IModelList> models(packages.GetModelList(package.GetInfPath(), architecture));
    if (!models) {
      const std::int32_t error = packages.GetLastError();
      SetupLog(log, kLogAdvanced, u"AnalyseInputPackage::the models of the package %s cannot be read (error:%d)",
               TextOf(package.GetInfPath()), error);
      if (PackageReadFailedForNow(error)) return std::nullopt;
      return false;
    }
    bool carries = false;
    ForEachServiceItem(models.get(),
                       [&](IModel* model) { carries = carries || IsProductModel(product, model->GetName()); });
    if (carries) return true;
  }
  return false;
}

}  // namespace

CSetupContext::LeftOvers CSetupContext::SearchProductLeftOvers() {
  for (const char16_t* environmentName : kDriverEnvironments) {
    std::u16string environment = environmentName;
    const auto driver = ListedProductName<DRIVER_INFO_1W>(
        m_eProduct,
        [&](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
          return EnumPrinterDriversW(nullptr, environment.data(), 1, buffer, size, needed, returned);
        },
        [](const DRIVER_INFO_1W& info) { return info.pName; });
    if (!driver) return LeftOvers::kUnknown;
    if (!driver->empty()) {
      SetupLog(m_pLogBinding, kLogAdvanced, u"AnalyseInputPackage::the driver %s (%s) is left", *driver,
               environment);
      return LeftOvers::kFound;
    }
  }

  const auto printer = ListedProductName<PRINTER_INFO_2W>(
      m_eProduct,
      [](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
        return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer, size, needed, returned);
      },
      [](const PRINTER_INFO_2W& info) { return info.pDriverName; });
  if (!printer) return LeftOvers::kUnknown;
  if (!printer->empty()) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"AnalyseInputPackage::a printer on the driver %s is left", *printer);
    return LeftOvers::kFound;
  }

  ISetupServices* root = SetupServicesRoot();
  IPackageServices* packages = root ? root->GetIPackageServices() : nullptr;
  const Released<IPackageList> published(packages ? packages->GetInstalledPackageList() : nullptr);
  if (!published) return LeftOvers::kUnknown;
  // A published INF that cannot be read now may be a package of the product the list lacks.
  if (const std::int32_t error = packages->GetLastError(); PackageReadFailedForNow(error)) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"AnalyseInputPackage::a published package cannot be read now (error:%d)",
             error);
    return LeftOvers::kUnknown;
  }
  LeftOvers found = LeftOvers::kNone;
  ForEachServiceItem(published.get(), [&](IPackage* package) {
    if (found != LeftOvers::kNone || package->GetFamily() != m_eProduct) return;
    const std::optional<bool> carries = CarriesProductModel(m_eProduct, *packages, *package, m_pLogBinding);
    if (!carries) {
      found = LeftOvers::kUnknown;
    } else if (*carries) {
      SetupLog(m_pLogBinding, kLogAdvanced, u"AnalyseInputPackage::the package %s is left",
               TextOf(package->GetInfPath()));
      found = LeftOvers::kFound;
    }
  });
  return found;
}
