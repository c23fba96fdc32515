// The file operations the setup shares: version strings of files, the in-use test, sizes, and the copy and
// removal of whole folders; and the copy of the setup resources that builds on them.

#include <cstdio>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "base/version.h"
#include "missing_text.h"
#include "registry_values.h"
#include "system_services.h"

namespace {

enum class Walk { kDone, kStopped, kListingFailed };

// Calls `visit` with each entry of the folder but "." and ".."; stops when it answers false.
template <typename Visit>
Walk ForEachEntry(const std::u16string& folder, Visit visit) {
  WIN32_FIND_DATAW entry{};
  const HANDLE find = FindFirstFileW((folder + u"\\*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return Walk::kListingFailed;
  Walk outcome = Walk::kDone;
  do {
    const std::u16string name = entry.cFileName;
    if (name == u"." || name == u"..") continue;
    if (!visit(entry, folder + u"\\" + name)) {
      outcome = Walk::kStopped;
      break;
    }
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return outcome;
}

bool IsFolder(const WIN32_FIND_DATAW& entry) { return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

bool FolderExists(const WCHAR* folder) {
  const DWORD attributes = GetFileAttributesW(folder);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool CSystemServices::ReadFileVersionString(const WCHAR* file, const WCHAR* valueName, std::u16string& text) {
  if (IsMissing(file) || IsMissing(valueName)) return false;
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(file, &handle);
  if (size == 0) return false;
  std::vector<BYTE> resource(size);
  if (!GetFileVersionInfoW(file, handle, size, resource.data())) return false;
  struct Translation {
    WORD language;
    WORD codePage;
  };
  Translation* translations = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(resource.data(), u"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations),
                      &length) ||
      length < sizeof(Translation)) {
    return false;
  }
  char block[32];
  std::snprintf(block, sizeof block, "\\StringFileInfo\\%04x%04x\\", translations->language, translations->codePage);
  std::u16string query(block, block + std::char_traits<char>::length(block));
  query += valueName;
  if (query.size() > MAX_PATH) return false;
  WCHAR* value = nullptr;
  if (!VerQueryValueW(resource.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) || !value) {
    return false;
  }
  text.assign(value, length > 0 && value[length - 1] == u'\0' ? length - 1 : length);
  return true;
}

bool CSystemServices::IsFileLocked(const WCHAR* file) {
  // Delete access without any sharing is refused while anyone holds the file open (a loaded module
  // included); the handle goes at once and nothing of the file changes.
  const HANDLE probe = CreateFileW(file, DELETE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return true;
  CloseHandle(probe);
  return false;
}

DWORD CSystemServices::GetFileSizeLow(const WCHAR* file) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (IsMissing(file) || !GetFileAttributesExW(file, GetFileExInfoStandard, &data)) return 0;
  return data.nFileSizeLow;
}

// An exact look-up: a search would take wildcards in the path as patterns and find files of other names.
bool CSystemServices::FileExists(const WCHAR* path) {
  if (IsMissing(path) || std::u16string_view(path).find_first_of(u"*?") != std::u16string_view::npos) return false;
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

DWORD CSystemServices::GetFolderSize(const WCHAR* folder) {
  if (IsMissing(folder) || !FolderExists(folder)) {
    lastError_ = kSystemMissingArgument;
    return 0;
  }
  DWORD size = 0;
  const Walk walk = ForEachEntry(folder, [this, &size](const WIN32_FIND_DATAW& entry, const std::u16string& path) {
    size += IsFolder(entry) ? GetFolderSize(path.c_str()) : entry.nFileSizeLow;
    return true;
  });
  if (walk == Walk::kListingFailed) lastError_ = kSystemFailed;
  return size;
}

bool CSystemServices::CopyFolder(const WCHAR* sourceFolder, const WCHAR* targetFolder) {
  if (IsMissing(sourceFolder) || IsMissing(targetFolder) || !FolderExists(sourceFolder)) {
    lastError_ = kSystemMissingArgument;
    return false;
  }
  const std::u16string target = targetFolder;
  // A drive's root ("C:\") is never made.
  if (target.size() > 3 && !FolderExists(targetFolder) && !CreateDirectoryW(targetFolder, nullptr)) {
    lastError_ = kSystemNoRights;
    return false;
  }
  const auto copyEntry = [this, &target](const WIN32_FIND_DATAW& entry, const std::u16string& path) {
    const std::u16string copy = target + u"\\" + entry.cFileName;
    if (IsFolder(entry)) return CopyFolder(path.c_str(), copy.c_str());
    if (CopyFileW(path.c_str(), copy.c_str(), FALSE)) return true;
    lastError_ = DeniedOrFailed(::GetLastError());
    return false;
  };
  const Walk walk = ForEachEntry(sourceFolder, copyEntry);
  if (walk == Walk::kListingFailed) lastError_ = kSystemFailed;
  return walk == Walk::kDone;
}

bool CSystemServices::DeleteFolder(const WCHAR* folder) {
  if (IsMissing(folder)) {
    lastError_ = kSystemMissingArgument;
    return false;
  }
  if (!FolderExists(folder)) {
    lastError_ = kSystemFolderMissing;
    return false;
  }
  const Walk walk = ForEachEntry(folder, [this](const WIN32_FIND_DATAW& entry, const std::u16string& path) {
    if (IsFolder(entry)) return DeleteFolder(path.c_str());
    if (DeleteFileW(path.c_str())) return true;
    lastError_ = DeniedOrFailed(::GetLastError());
    return false;
  });
  if (walk == Walk::kListingFailed) lastError_ = kSystemFailed;
  if (walk != Walk::kDone) return false;
  RemoveDirectoryW(folder);
  return true;
}

bool CSystemServices::SHCloneSetupResources(const WCHAR* sourceFolder, const WCHAR* targetFolder) {
  lastError_ = kSystemNoError;
  if (IsMissing(sourceFolder) || IsMissing(targetFolder)) {
    lastError_ = kSystemMissingArgument;
    return false;
  }
  const DWORD size = GetFolderSize(sourceFolder);
  if (size == 0) {
    lastError_ = kSystemMissingArgument;
    return false;
  }
  // A network path's free space is asked of its leading "\\" alone, which fails, and the copy is tried.
  const std::u16string target = targetFolder;
  const std::u16string asked = target.rfind(u"\\\\", 0) == 0 ? u"\\\\" : target;
  ULARGE_INTEGER available{};
  if (GetDiskFreeSpaceExW(asked.c_str(), &available, nullptr, nullptr) && available.QuadPart < size) {
    lastError_ = kSystemNoDiskSpace;
    return false;
  }
  return CopyFolder(sourceFolder, targetFolder);
}
