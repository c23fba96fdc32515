// The setup's entry in the Windows list of installed programs, and what an earlier installation left.

#include "package/package_services.h"
#include "registration_places.h"
#include "system/registry_values.h"
#include "system/system_services.h"
#include "version_text.h"

namespace {

// The folder of the program an "UninstallString" starts: the text between its first two double quotes, up to
// the last backslash.
std::u16string UninstallFolder(const std::u16string& uninstallString) {
  const std::size_t open = uninstallString.find(u'"');
  if (open == std::u16string::npos) return {};
  const std::size_t close = uninstallString.find(u'"', open + 1);
  if (close == std::u16string::npos) return {};
  const std::u16string program = uninstallString.substr(open + 1, close - open - 1);
  const std::size_t slash = program.rfind(u'\\');
  return slash == std::u16string::npos ? std::u16string() : program.substr(0, slash);
}

std::u16string TextOrEmpty(const WCHAR* text) { return text ? text : u""; }

}  // namespace

void CSystemServices::RemoveOldSetup(const std::u16string& uninstallKey, const WCHAR* productKey,
                                     const WCHAR* productName) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, uninstallKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  const RegistryKey entry(key);
  // Only an earlier installation's entry carries a "LogFile" value that is not empty.
  DWORD size = 0;
  if (RegQueryValueExW(key, u"LogFile", nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS || size == 0) return;
  const auto uninstallString = ReadText(key, u"UninstallString");
  // What the earlier installation left is removed as far as it goes; its failures are not reported.
  const std::int32_t lastError = lastError_;
  // Only the product's own setup copy goes: the entry may name any folder, which is then kept.
  const auto copyFolder = SetupCopyFolder(productKey);
  const std::u16string oldFolder = uninstallString ? UninstallFolder(*uninstallString) : std::u16string();
  if (copyFolder && !oldFolder.empty() && SamePath(oldFolder, *copyFolder)) DeleteFolder(oldFolder.c_str());
  DeleteProductKey(productKey);
  RemoveProgramShortcuts(productName);
  lastError_ = lastError;
}

bool CSystemServices::WriteUninstallEntry(const std::u16string& uninstallKey, const std::u16string& uninstallString,
                                          const WCHAR* productName, const WCHAR* infPath) {
  // The package is read first, so that an unreadable one leaves no empty entry behind.
  CPackageServices packages;
  const Owned<IPackage> package(packages.ExtractPackageInformation(infPath));
  if (!package) {
    lastError_ = kSystemPackageUnreadable;
    return false;
  }
  RegistryKey key;
  const LSTATUS status = OpenMachineKey(uninstallKey, true, key);
  if (status != ERROR_SUCCESS) {
    lastError_ = DeniedOrFailed(static_cast<DWORD>(status));
    return false;
  }
  // Single values that cannot be written are not reported.
  WriteTextWithoutNul(key.get(), u"Publisher", TextOrEmpty(package->GetProvider()));
  WriteTextWithoutNul(key.get(), u"URLInfoAbout", TextOrEmpty(package->GetOemUrl()));
  WriteTextWithoutNul(key.get(), u"DisplayVersion", VersionRecordText(package->GetDriverVersion()));
  WriteTextWithoutNul(key.get(), u"Comments", kSetupDescription);
  WriteTextWithoutNul(key.get(), u"DisplayName", productName);
  WriteTextWithoutNul(key.get(), u"UninstallString", uninstallString);
  return true;
}

void CSystemServices::DeleteUninstallEntry(const WCHAR* productKey) {
  SystemParameters parameters;
  ReadSystemParameters(parameters);
  RegistryKey root;
  LSTATUS status = OpenMachineKey(UninstallRoot(parameters.architecture), false, root);
  if (status == ERROR_SUCCESS) status = RegDeleteKeyW(root.get(), productKey);
  if (status != ERROR_SUCCESS) lastError_ = DeniedOrFailed(static_cast<DWORD>(status));
}
