// The setup's state in the registry, under HKEY_LOCAL_MACHINE "SOFTWARE\Jiv\<product key>": the language
// chosen ("LG") and the paths of the installed packages ("Px86", "Px64").

#include <new>

#include "missing_text.h"
#include "registry_values.h"
#include "setup_string.h"
#include "system_services.h"

namespace {

// DeleteProductKey uses the parent and maker names to remove the maker's key once it is empty; the
// root is the two joined.
constexpr const WCHAR* kSetupStateParent = u"SOFTWARE";
constexpr const WCHAR* kSetupStateMaker = u"Jiv";
constexpr const WCHAR* kSetupStateRoot = u"SOFTWARE\\Jiv";

// A product key of "ABC" names SOFTWARE\Jiv\ABC under HKEY_LOCAL_MACHINE.
std::u16string SetupStateKey(const WCHAR* productKey) { return std::u16string(kSetupStateRoot) + u"\\" + productKey; }

}  // namespace

// Creates the product's key when it is missing. The language is stored as a REG_DWORD, so -1 is
// written as 0xFFFFFFFF and GetLanguage reads it back as -1.
bool CSystemServices::SetLanguage(const WCHAR* productKey, std::int32_t language) {
  lastError_ = kSystemNoError;
  if (IsMissing(productKey)) {
    lastError_ = kSystemMissingArgument;
    return false;
  }
  RegistryKey key;
  LSTATUS status = OpenMachineKey(SetupStateKey(productKey), true, key);
  if (status == ERROR_SUCCESS) {
    const DWORD value = static_cast<DWORD>(language);
    status = RegSetValueExW(key.get(), u"LG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  }
  // Access denied becomes kSystemNoRights, and any other registry failure becomes kSystemFailed.
  if (status != ERROR_SUCCESS) lastError_ = DeniedOrFailed(static_cast<DWORD>(status));
  return status == ERROR_SUCCESS;
}

bool CSystemServices::SetPackagePaths(const WCHAR* productKey, const WCHAR* x86Path, const WCHAR* x64Path) {
  lastError_ = kSystemNoError;
  if (IsMissing(productKey) || IsMissing(x86Path) || IsMissing(x64Path)) {
    lastError_ = kSystemMissingArgument;
    return false;
  }
  RegistryKey key;
  LSTATUS status = OpenMachineKey(SetupStateKey(productKey), true, key);
  // Px86 is written first and stays even when the Px64 write fails, though the answer is then
  // false.
  if (status == ERROR_SUCCESS) status = WriteTextWithoutNul(key.get(), u"Px86", x86Path);
  if (status == ERROR_SUCCESS) status = WriteTextWithoutNul(key.get(), u"Px64", x64Path);
  if (status != ERROR_SUCCESS) lastError_ = DeniedOrFailed(static_cast<DWORD>(status));
  return status == ERROR_SUCCESS;
}

// Answers 0 both on failure and for a stored 0, so only the last error tells them apart. A value
// longer than four bytes fails the query and counts as kSystemFailed.
std::int32_t CSystemServices::GetLanguage(const WCHAR* productKey) {
  lastError_ = kSystemNoError;
  if (IsMissing(productKey)) {
    lastError_ = kSystemMissingArgument;
    return 0;
  }
  RegistryKey key;
  LSTATUS status = OpenMachineKey(SetupStateKey(productKey), false, key);
  DWORD language = 0;
  if (status == ERROR_SUCCESS) {
    DWORD size = sizeof language;
    status = RegQueryValueExW(key.get(), u"LG", nullptr, nullptr, reinterpret_cast<BYTE*>(&language), &size);
  }
  if (status != ERROR_SUCCESS) {
    lastError_ = DeniedOrFailed(static_cast<DWORD>(status));
    return 0;
  }
  return static_cast<std::int32_t>(language);
}

bool CSystemServices::GetPackagePaths(const WCHAR* productKey, IString** x86Path, IString** x64Path) {
  lastError_ = kSystemNoError;
  if (IsMissing(productKey) || !x86Path || !x64Path) {
    lastError_ = kSystemMissingArgument;
    return false;
  }
  RegistryKey key;
  const LSTATUS opened = OpenMachineKey(SetupStateKey(productKey), false, key);
  if (opened != ERROR_SUCCESS) {
    lastError_ = DeniedOrFailed(static_cast<DWORD>(opened));
    return false;
  }
  // Each path that can be read is handed out as a text of its own; "Px86" decides the answer.
  const auto handOut = [&key](const WCHAR* name, IString** out) {
    // ReadText gives the same text whether the path was stored with its NUL or without it, as
    // SetPackagePaths writes it.
    const auto path = ReadText(key.get(), name);
    if (!path) return false;
    GString* text = new (std::nothrow) GString();
    if (text) text->SetText(path->c_str());
    *out = text;
    return true;
  };
  if (!handOut(u"Px86", x86Path)) return false;
  handOut(u"Px64", x64Path);
  return true;
}

void CSystemServices::DeleteProductKey(const WCHAR* productKey) {
  lastError_ = kSystemNoError;
  if (IsMissing(productKey)) {
    lastError_ = kSystemMissingArgument;
    return;
  }
  RegistryKey key;
  LSTATUS status = OpenMachineKey(kSetupStateRoot, false, key);
  // RegDeleteKeyW removes only a key without subkeys, so a product key that holds any fails here.
  if (status == ERROR_SUCCESS) status = RegDeleteKeyW(key.get(), productKey);
  if (status != ERROR_SUCCESS) {
    lastError_ = DeniedOrFailed(static_cast<DWORD>(status));
    return;
  }
  // The maker's key goes with its last product, but never while it holds anything else.
  DWORD subkeys = 0;
  DWORD values = 0;
  // A failed query also keeps the maker's key.
  if (RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                       nullptr, nullptr) != ERROR_SUCCESS ||
      subkeys != 0 || values != 0) {
    return;
  }
  key.reset();
  RegistryKey software;
  if (OpenMachineKey(kSetupStateParent, false, software) == ERROR_SUCCESS) {
    // A failure here is not reported, since the product's key is already gone.
    RegDeleteKeyW(software.get(), kSetupStateMaker);
  }
}
