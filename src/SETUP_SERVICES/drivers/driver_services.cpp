// What every operation of the driver services shares: the system's parameters and the caller's rights from
// a temporary system service, failures of the other services, and the version resources of driver files.

#include "drivers/driver_services.h"

#include "ports/port_names.h"
#include "system/system_services.h"
#include "version_text.h"

namespace {

// The credentials answer of a caller without administrator rights (0 is a failed query).
constexpr std::int32_t kNotAdministrator = 1;

}  // namespace

// Answers null so that an operation returning a pointer can fail in one statement.
std::nullptr_t CDriverServices::PackageFailure(std::int32_t packageError) {
  lastError_ = kDriverPackageFailed;
  packageError_ = packageError;
  return nullptr;
}

std::nullptr_t CDriverServices::PrinterFailure(std::int32_t printerError) {
  lastError_ = kDriverPrinterFailed;
  printerError_ = printerError;
  return nullptr;
}

std::nullptr_t CDriverServices::NoMemory() {
  lastError_ = kDriverNoMemory;
  return nullptr;
}

// A temporary system service is asked; on failure its own error is kept in systemError_, and the
// two outputs are left as the caller set them.
bool CDriverServices::ReadSystem(std::int32_t& osVersion, std::int32_t& architecture) {
  CSystemServices system;
  const Owned<ISystemInfo> info(system.GetSystemParameters());
  if (!info) {
    lastError_ = kDriverSystemFailed;
    systemError_ = system.GetLastError();
    return false;
  }
  osVersion = info->GetOsVersion();
  architecture = info->GetArchitecture();
  return true;
}

// Reads the version code too but answers only the architecture.
std::optional<std::int32_t> CDriverServices::SystemArchitecture() {
  std::int32_t osVersion = 0;
  std::int32_t architecture = 0;
  if (!ReadSystem(osVersion, architecture)) return std::nullopt;
  return architecture;
}

bool CDriverServices::CallerIsAdministrator() {
  CSystemServices system;
  // Three cases: 0 is a failed query, 1 a caller without administrator rights, and any other value
  // lets the operation go on.
  const std::int32_t credentials = system.GetOperatorCredentials();
  if (credentials == 0) {
    lastError_ = kDriverSystemFailed;
    systemError_ = system.GetLastError();
    return false;
  }
  if (credentials == kNotAdministrator) {
    lastError_ = kDriverNotAdministrator;
    return false;
  }
  return true;
}

IModel* ModelNamed(ValueList<CModel>& models, const std::u16string& name) {
  for (std::int32_t index = 0; index < models.GetCount(); ++index) {
    IModel* model = models.GetAt(index);
    // Models without a name are skipped before the comparison, so a null name never reaches it.
    if (model->GetName() && name == model->GetName()) return model;
  }
  return nullptr;
}

// For example "C:\Drv\JivDrv.DLL" is lower-cased first, so ".dll" is found at index 13 and the
// answer is "c:\drv\jivdrvid.dll".
std::optional<std::u16string> VersionDllOf(std::u16string_view driverFile) {
  const std::u16string lower = LowerCase(std::u16string(driverFile));
  const std::size_t extension = lower.find(u".dll");
  if (extension == std::u16string::npos) return std::nullopt;
  return lower.substr(0, extension) + u"id.dll";
}

// A fresh system service is made for each file read.
VersionRecord FileVersionOf(const std::u16string& file, const WCHAR* valueName) {
  CSystemServices system;
  std::u16string text;
  VersionRecord version{};
  if (system.ReadFileVersionString(file.c_str(), valueName, text)) ReadVersionText(text.c_str(), version);
  return version;
}
