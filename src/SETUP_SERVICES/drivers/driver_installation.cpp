// Adding a model's driver to the spooler and deleting it again, with the driver folder counted before and
// after: for an installation on systems whose spooler cannot replace files in use, for a removal always.

#include <memory>

#include "base/files.h"
#include "drivers/driver_services.h"
#include "package/inf_texts.h"
#include "package/no_memory.h"
#include "package/package_services.h"
#include "spooler/winspool.h"

namespace {

constexpr std::int32_t kDone = 1;
constexpr std::int32_t kDoneAfterRestart = 2;
constexpr std::int32_t kFailed = 0;

// From Windows Vista (version code 6000) on the spooler replaces files in use itself.
constexpr std::int32_t kFirstReplacingVersion = 6000;

// Copy newer files, or every file when forced, each from the folder its path names.
constexpr DWORD kCopyNewFiles = APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY;
constexpr DWORD kCopyAllFiles = APD_COPY_ALL_FILES | APD_COPY_FROM_DIRECTORY;

// Subfolders the second-generation driver keeps in the version folder are its own, not files in waiting.
constexpr char16_t kOwnSubfolderMark[] = u"jivfyk2";

// Closes a folder search however its visit ends, an exception included.
struct SearchCloser {
  void operator()(HANDLE search) const { FindClose(search); }
};

bool IsDotEntry(const WCHAR* name) {
  const std::u16string_view entry(name);
  return entry == u"." || entry == u"..";
}

// A count that failed, before or after, tells no rise: a partial count compares with nothing.
bool Rose(const std::optional<DriverFolderCounts>& before, const std::optional<DriverFolderCounts>& after) {
  if (!before || !after) return false;
  return after->folders > before->folders || after->files > before->files;
}

}  // namespace

std::optional<DriverFolderCounts> CDriverServices::CountDriverFolder() {
  DriverFolderCounts counts;
  if (!SnapshotDriverFolder(counts)) return std::nullopt;
  return counts;
}

std::optional<std::u16string> CDriverServices::DriverFolder() {
  DWORD needed = 0;
  if (GetPrinterDriverDirectoryW(nullptr, nullptr, 1, nullptr, 0, &needed) ||
      ::GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    lastError_ = kDriverSpoolerUnreadable;
    return std::nullopt;
  }
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, buffer.data(), needed, &needed)) {
    lastError_ = kDriverSpoolerUnreadable;
    return std::nullopt;
  }
  return TextOrEmpty(reinterpret_cast<const WCHAR*>(buffer.data()));
}

bool CDriverServices::SnapshotDriverFolder(DriverFolderCounts& counts) {
  const auto folder = DriverFolder();
  if (!folder) return false;
  const std::u16string versionFolder = *folder + u"\\3\\";
  // Each entry of a folder's search; false when the search fails (an empty folder has no entry to find).
  const auto forEachEntry = [this](const std::u16string& pattern, auto&& visit) {
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
      if (::GetLastError() == ERROR_FILE_NOT_FOUND) return true;
      lastError_ = kDriverSpoolerUnreadable;
      return false;
    }
    const std::unique_ptr<void, SearchCloser> closer(search);
    do {
      visit(entry);
    } while (FindNextFileW(search, &entry));
    return true;
  };
  std::vector<std::u16string> subfolders;
  const bool listed = forEachEntry(versionFolder + u"*.*", [&](const WIN32_FIND_DATAW& entry) {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || IsDotEntry(entry.cFileName)) return;
    subfolders.emplace_back(entry.cFileName);
    if (subfolders.back().find(kOwnSubfolderMark) == std::u16string::npos) ++counts.folders;
  });
  if (!listed) return false;
  for (const std::u16string& subfolder : subfolders) {
    const std::u16string pattern = versionFolder + subfolder + u"\\*.*";
    if (pattern.find(kOwnSubfolderMark) != std::u16string::npos) continue;
    const bool searched = forEachEntry(pattern, [&](const WIN32_FIND_DATAW& entry) {
      if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++counts.files;
    });
    if (!searched) return false;
  }
  return true;
}

std::int32_t CDriverServices::InstallDriver(const WCHAR* infPath, std::int32_t modelId, std::int32_t architecture,
                                            std::uint8_t force) {
  lastError_ = kDriverNoError;
  return AnswerUnlessOutOfMemory(lastError_, [&]() -> std::int32_t {
    std::int32_t osVersion = 0;
    std::int32_t systemArchitecture = 0;
    if (!ReadSystem(osVersion, systemArchitecture)) return kFailed;
    const bool counted = osVersion < kFirstReplacingVersion && architecture == systemArchitecture;
    std::optional<DriverFolderCounts> before;
    if (counted) before = CountDriverFolder();  // a count that fails leaves its number; the installation goes on
    CPackageServices packages;
    const auto record = packages.BuildDriverInfo(infPath, modelId, architecture);
    if (!record) {
      PackageFailure(packages.GetLastError());
      return kFailed;
    }
    if (!CallerIsAdministrator()) return kFailed;
    WCHAR noText[2] = {};  // an empty text, and an empty list of previous names
    DRIVER_INFO_6W& info = record->Info();
    info.pMonitorName = noText;
    info.pDefaultDataType = noText;
    info.pszzPreviousNames = noText;
    if (!AddPrinterDriverExW(nullptr, 6, reinterpret_cast<LPBYTE>(&info), force ? kCopyAllFiles : kCopyNewFiles)) {
      lastError_ = kDriverNotAdded;
      return kFailed;
    }
    return counted && Rose(before, CountDriverFolder()) ? kDoneAfterRestart : kDone;
  });
}

std::int32_t CDriverServices::RemoveDriver(const WCHAR* infPath, std::int32_t modelId, std::int32_t architecture) {
  lastError_ = kDriverNoError;
  return AnswerUnlessOutOfMemory(lastError_, [&]() -> std::int32_t {
    std::int32_t osVersion = 0;
    std::int32_t systemArchitecture = 0;
    if (!ReadSystem(osVersion, systemArchitecture)) return kFailed;
    std::u16string environment = DriverEnvironment(architecture);
    // A file in use that goes with the driver is moved aside on every version: only a restart deletes it.
    const bool counted = architecture == systemArchitecture;
    std::optional<DriverFolderCounts> before;
    if (counted) before = CountDriverFolder();
    if (!CallerIsAdministrator()) return kFailed;
    // On the system's own side only a driver no printer uses may go.
    const Owned<ValueList<CDriver>> candidates = architecture == systemArchitecture
                                                     ? DriversByUse(infPath, false)
                                                     : PackageDrivers(infPath, architecture);
    if (!candidates) return kFailed;
    std::u16string name;
    for (std::int32_t index = 0; index < candidates->GetCount() && name.empty(); ++index) {
      IDriver* driver = candidates->GetAt(index);
      if (driver->GetModelId() == modelId) name = TextOrEmpty(driver->GetName());
    }
    if (!DeletePrinterDriverExW(nullptr, environment.data(), name.data(), DPD_DELETE_UNUSED_FILES, 0)) {
      lastError_ = kDriverNotDeleted;
      return kFailed;
    }
    return counted && Rose(before, CountDriverFolder()) ? kDoneAfterRestart : kDone;
  });
}
