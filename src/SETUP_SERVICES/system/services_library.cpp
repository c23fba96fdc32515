/*
 * Finds the folder of the loaded pellam.dll, in lower case, and the running program's path, both
 * read through GetModuleFileNameW.
 */
#include "services_library.h"

#include "base/modules.h"
#include "base/strings.h"

namespace {

std::optional<std::u16string> ModulePath(HMODULE module) {
  WCHAR path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  // A length of MAX_PATH or more means the path was cut short, so it counts as unread.
  if (length == 0 || length >= MAX_PATH) return std::nullopt;
  return std::u16string(path, length);
}

}  // namespace

std::optional<std::u16string> ServicesLibraryFolder() {
  const HMODULE library = GetModuleHandleW(u"pellam.dll");
  if (!library) return std::nullopt;
  auto path = ModulePath(library);
  if (!path) return std::nullopt;
  CharLowerW(path->data());
  return FolderOf(*path);
}

std::optional<std::u16string> RunningProgramPath() { return ModulePath(nullptr); }

std::u16string FolderOf(const std::u16string& path) {
  const std::size_t slash = path.rfind(u'\\');
  // For example, "c:\setup\pellam.dll" gives "c:\setup".
  return slash == std::u16string::npos ? path : path.substr(0, slash);
}
