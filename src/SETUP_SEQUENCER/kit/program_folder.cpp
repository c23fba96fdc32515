/*
 * Cuts the running program's path after its last backslash.
 */
#include "kit/program_folder.h"

#include "base/modules.h"

std::u16string ProgramFolder() {
  WCHAR path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A length reaching MAX_PATH means the path was cut short, so nothing is returned.
  if (length == 0 || length >= MAX_PATH) return {};
  std::u16string folder(path, length);
  const std::size_t backslash = folder.rfind(u'\\');
  folder.erase(backslash == std::u16string::npos ? 0 : backslash + 1);
  return folder;
}
