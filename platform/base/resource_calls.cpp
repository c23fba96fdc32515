// FindResourceW and friends over the resource directory of a module.

#include <string>
#include <vector>

#include "base/module_table.h"
#include "base/resource_lookup.h"
#include "base/resources.h"

namespace winplat {

std::optional<FoundResource> find_resource(HMODULE module, LPCWSTR type, LPCWSTR name, LANGID language) {
  DWORD error = ERROR_SUCCESS;
  const auto directory = module_resources(module ? module : program_module(), error);
  const rsrc::BlobEntry* entry =
      directory ? directory->find(ResourceKey::from(type), ResourceKey::from(name), language, error) : nullptr;
  if (!entry) {
    SetLastError(error);
    return std::nullopt;
  }
  return FoundResource{entry, {directory->data(*entry), entry->data_size}};
}

}  // namespace winplat

namespace {

// The resource an HRSRC stands for, provided it belongs to the module.
const winplat::rsrc::BlobEntry* owned_entry(HMODULE module, HRSRC resource,
                                            std::optional<winplat::ResourceDirectory>& directory) {
  DWORD error = ERROR_SUCCESS;
  directory = winplat::module_resources(module ? module : winplat::program_module(), error);
  if (!directory || !directory->owns(resource)) {
    SetLastError(directory ? ERROR_INVALID_HANDLE : error);
    return nullptr;
  }
  return reinterpret_cast<const winplat::rsrc::BlobEntry*>(resource);
}

}  // namespace

WINBASEAPI HRSRC WINAPI FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage) {
  const auto found = winplat::find_resource(hModule, lpType, lpName, wLanguage);
  return found ? reinterpret_cast<HRSRC>(const_cast<winplat::rsrc::BlobEntry*>(found->entry)) : nullptr;
}

WINBASEAPI HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
  return FindResourceExW(hModule, lpType, lpName, 0);
}

WINBASEAPI HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo) {
  std::optional<winplat::ResourceDirectory> directory;
  const auto* entry = owned_entry(hModule, hResInfo, directory);
  return entry ? const_cast<std::uint8_t*>(directory->data(*entry)) : nullptr;
}

// Resource data is mapped with its module: the "global" is the data itself.
WINBASEAPI LPVOID WINAPI LockResource(HGLOBAL hResData) { return hResData; }

WINBASEAPI DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo) {
  std::optional<winplat::ResourceDirectory> directory;
  const auto* entry = owned_entry(hModule, hResInfo, directory);
  return entry ? entry->data_size : 0;
}

// Obsolete on Windows as well: nothing to free, and the answer is always FALSE.
WINBASEAPI BOOL WINAPI FreeResource(HGLOBAL) { return FALSE; }

WINBASEAPI BOOL WINAPI EnumResourceNamesW(HMODULE hModule, LPCWSTR lpType, ENUMRESNAMEPROCW lpEnumFunc,
                                          LONG_PTR lParam) {
  const HMODULE module = hModule ? hModule : winplat::program_module();
  DWORD error = ERROR_SUCCESS;
  const auto directory = winplat::module_resources(module, error);
  if (!directory || !lpEnumFunc) {
    SetLastError(lpEnumFunc ? error : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Each name once, whatever languages it comes in; entries are sorted by type, then name.
  const winplat::ResourceKey type = winplat::ResourceKey::from(lpType);
  std::vector<std::uint32_t> names;
  for (const auto& entry : directory->entries()) {
    if (directory->matches(entry.type, type) && (names.empty() || names.back() != entry.name)) {
      names.push_back(entry.name);
    }
  }
  if (names.empty()) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  for (const std::uint32_t name : names) {
    std::u16string text(directory->name_text(name));
    LPWSTR argument = (name & winplat::rsrc::kNameIsString) ? text.data() : MAKEINTRESOURCEW(name);
    if (!lpEnumFunc(module, lpType, argument, lParam)) {
      SetLastError(ERROR_RESOURCE_ENUM_USER_STOP);
      return FALSE;
    }
  }
  return TRUE;
}
