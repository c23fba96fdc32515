/*
 * Builds the folder paths and the registry key name that the setup registration uses, and adds two
 * file-system helpers: one makes a missing folder, the other compares paths without regard to
 * case. Each path builder returns nothing when its shell folder cannot be read.
 */
#include "registration_places.h"

#include "base/files.h"
#include "base/strings.h"
#include "com/shlobj.h"

namespace {

std::optional<std::u16string> ShellFolder(int folderId) {
  WCHAR path[MAX_PATH] = {};
  // path holds MAX_PATH characters, as SHGetFolderPathW requires; SHGFP_TYPE_CURRENT asks for the
  // folder's present location.
  if (FAILED(SHGetFolderPathW(nullptr, folderId, nullptr, SHGFP_TYPE_CURRENT, path))) return std::nullopt;
  return std::u16string(path);
}

}  // namespace

std::optional<std::u16string> SetupCopyFolder(const WCHAR* productKey) {
  const auto programFiles = ShellFolder(CSIDL_PROGRAM_FILES);
  if (!programFiles) return std::nullopt;
  return *programFiles + u"\\Jiv\\" + productKey;
}

std::optional<std::u16string> StartMenuJivFolder() {
  const auto programs = ShellFolder(CSIDL_COMMON_PROGRAMS);
  if (!programs) return std::nullopt;
  return *programs + u"\\Jiv";
}

std::u16string UninstallRoot(std::int32_t architecture) {
  // The setup is a 32-bit program: on x64 Windows its entry belongs to the 32-bit view of the registry.
  return architecture == 2 ? u"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
                           : u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
}

bool EnsureFolder(const std::u16string& folder) {
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  // A file of the same name is not a folder, so CreateDirectoryW is tried and fails on it.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
  return CreateDirectoryW(folder.c_str(), nullptr) != FALSE;
}

bool SamePath(const std::u16string& a, const std::u16string& b) { return lstrcmpiW(a.c_str(), b.c_str()) == 0; }
