// The local printers and the printer connections that use a driver of the package.

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "drivers/driver_services.h"
#include "model.h"
#include "package/no_memory.h"
#include "package/package_errors.h"
#include "package/package_services.h"
#include "printers/printer_services_class.h"
#include "system/missing_text.h"
#include "system/registry_values.h"

namespace {

// Each server reached through the LanMan provider has a subkey here; GetPrintersFromPnP reads this
// key first.
constexpr char16_t kLanManServers[] =
    u"SOFTWARE\\MICROSOFT\\Windows NT\\CurrentVersion\\Print\\Providers\\LanMan Print Services\\Servers";
// Read only when the LanMan key cannot be opened.
constexpr char16_t kClientSideServers[] =
    u"SOFTWARE\\MICROSOFT\\Windows NT\\CurrentVersion\\Print\\Providers\\Client Side Rendering Print "
    u"Provider\\Servers";
// The name buffer of RegEnumKeyExW in characters; a longer subkey name stops SubkeyNames at that
// index.
constexpr DWORD kKeyNameChars = 260;
// The driverName value is read into at most this many bytes (110 characters); the buffer holds one
// character more, so the text keeps a terminator.
constexpr DWORD kDriverNameBytes = 220;

// A case-sensitive comparison against each model name in turn; a null name never matches, and
// models without a name are skipped.
bool IsModelName(IModelList& models, const WCHAR* name) {
  for (std::int32_t i = 0; name && i < models.GetCount(); ++i) {
    const WCHAR* model = models.GetAt(i)->GetName();
    if (model && std::u16string_view(model) == name) return true;
  }
  return false;
}

// Every open failure gives a null RegistryKey, so callers test the key rather than an error code.
RegistryKey OpenForReading(HKEY parent, const std::u16string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return nullptr;
  return RegistryKey(key);
}

// The names of a key's subkeys, up to the first that cannot be read.
std::vector<std::u16string> SubkeyNames(HKEY key) {
  std::vector<std::u16string> names;
  // Stops at the first index RegEnumKeyExW refuses: ERROR_NO_MORE_ITEMS at the end, but also any
  // other error.
  for (DWORD index = 0;; ++index) {
    WCHAR name[kKeyNameChars] = {};
    // chars goes in as the buffer size and comes back as the name's length without terminator, so
    // emplace_back copies exactly the name.
    DWORD chars = kKeyNameChars;
    if (RegEnumKeyExW(key, index, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, chars);
  }
  return names;
}

// The driver a connection's "DsSpooler" key names; empty when it is longer than the value's buffer.
std::u16string ConnectionDriverName(HKEY printerKey) {
  WCHAR name[kDriverNameBytes / sizeof(WCHAR) + 1] = {};
  DWORD bytes = kDriverNameBytes;
  DWORD type = 0;
  // The value's type is not checked; a missing value or one that does not fit gives an empty name,
  // which matches no model.
  if (RegQueryValueExW(printerKey, u"driverName", nullptr, &type, reinterpret_cast<BYTE*>(name), &bytes) !=
      ERROR_SUCCESS) {
    return {};
  }
  // The zeroed buffer keeps a terminator even when the value fills all 220 bytes.
  return name;
}

}  // namespace

IPrinterList* CPrinterServices::GetInstalledPrinters(const WCHAR* infPath) {
  lastError_ = kPrinterNoError;
  // SystemArchitecture sets the error (23) itself when it fails.
  const std::optional<std::int32_t> architecture = SystemArchitecture();
  if (!architecture) return nullptr;
  if (IsMissing(infPath)) {
    lastError_ = kPrinterMissingArgument;
    return nullptr;
  }
  // When the INF cannot be opened or its models cannot be built, the lambda records
  // kPrinterPackageFailed and keeps the package services' own number in packageError_.
  const Owned<ValueList<CModel>> models = AnswerUnlessOutOfMemory(lastError_, [&]() -> Owned<ValueList<CModel>> {
    const OpenInfFile inf(infPath);
    if (!inf.IsOpen()) {
      lastError_ = kPrinterPackageFailed;
      packageError_ = inf.OutOfMemory() ? kPackageNoMemory : kPackageInfNotOpened;
      return nullptr;
    }
    CPackageServices packageServices;
    auto packageModels = packageServices.BuildModelList(inf.Handle(), *architecture);
    if (!packageModels) {
      lastError_ = kPrinterPackageFailed;
      packageError_ = packageServices.GetLastError();
    }
    return packageModels;
  });
  if (!models) return nullptr;
  // Each local printer carries its default flag; on failure EnumerateLocalPrinters has already set
  // lastError_.
  const Owned<PrinterList> printers = EnumerateLocalPrinters(true);
  if (!printers) return nullptr;
  Owned<PrinterList> result(PrinterList::Make());
  if (!result) {
    lastError_ = kPrinterNoMemory;
    return nullptr;
  }
  for (std::int32_t i = 0; i < printers->GetCount(); ++i) {
    auto* printer = static_cast<CPrinter*>(printers->GetAt(i));
    // A printer is kept when its driver name equals the name of any model in the INF.
    if (IsModelName(*models, printer->GetDriverName())) result->Add(*printer);
  }
  return result.release();
}

IPrinterList* CPrinterServices::GetPrintersFromPnP(const WCHAR* infPath) {
  lastError_ = kPrinterNoError;
  const std::optional<std::int32_t> architecture = SystemArchitecture();
  if (!architecture) return nullptr;
  CPackageServices packageServices;
  const Owned<IModelList> modelList(packageServices.GetModelList(infPath, *architecture));
  if (!modelList) {
    lastError_ = kPrinterPackageFailed;
    packageError_ = packageServices.GetLastError();
    return nullptr;
  }
  Owned<PrinterList> connections(PrinterList::Make());
  if (!connections) {
    lastError_ = kPrinterNoMemory;
    return nullptr;
  }
  RegistryKey servers = OpenForReading(HKEY_LOCAL_MACHINE, kLanManServers);
  if (!servers) servers = OpenForReading(HKEY_LOCAL_MACHINE, kClientSideServers);
  if (!servers) {
    // When neither provider key can be read, the error reads as not-administrator but an empty
    // list is still returned, so callers must check GetLastError as well as the result.
    lastError_ = kPrinterNotAdministrator;
    return connections.release();
  }
  const bool read = AnswerUnlessOutOfMemory(lastError_, [&] {
    // For each server, "<server>\Printers" is opened, then each printer's "DsSpooler" key; servers
    // or printers without these keys are skipped.
    for (const std::u16string& server : SubkeyNames(servers.get())) {
      const RegistryKey printersKey = OpenForReading(servers.get(), server + u"\\Printers");
      if (!printersKey) continue;
      for (const std::u16string& printer : SubkeyNames(printersKey.get())) {
        const RegistryKey spooler = OpenForReading(printersKey.get(), printer + u"\\DsSpooler");
        if (!spooler) continue;
        const std::u16string driver = ConnectionDriverName(spooler.get());
        if (!IsModelName(*modelList, driver.c_str())) continue;
        // A connection carries only its driver, its server and the connection flag; no printer
        // name is set.
        CPrinter connection;
        connection.SetDriverName(driver.c_str());
        connection.SetServerName(server.c_str());
        connection.SetConnection(true);
        connections->Add(connection);
      }
    }
    return true;
  });
  if (!read) return nullptr;

  // Only connections whose driver is installed here.
  CDriverServices driverServices;
  // When the installed drivers cannot be read, the unfiltered connections are returned with
  // kPrinterDriverFailed and the driver services' number.
  const Owned<IDriverList> installed(driverServices.GetInstalledDrivers(infPath, *architecture));
  if (!installed) {
    lastError_ = kPrinterDriverFailed;
    driverError_ = driverServices.GetLastError();
    return connections.release();
  }
  Owned<PrinterList> kept(PrinterList::Make());
  if (!kept) {
    lastError_ = kPrinterNoMemory;
    return nullptr;
  }
  for (std::int32_t i = 0; i < connections->GetCount(); ++i) {
    auto* connection = static_cast<CPrinter*>(connections->GetAt(i));
    for (std::int32_t d = 0; d < installed->GetCount(); ++d) {
      // A connection is added once, at the first installed driver whose name matches, even when
      // several match.
      if (TextsMatch(installed->GetAt(d)->GetName(), connection->GetDriverName())) {
        kept->Add(*connection);
        break;
      }
    }
  }
  return kept.release();
}
