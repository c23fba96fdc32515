// The packages Windows holds: publishing a package's INF (with its catalogs) into the Windows folder's INF
// folder, removing a published one through the system's setupapi.dll, and listing those of this setup.

#include "base/files.h"
#include "base/modules.h"
#include "package/inf_texts.h"
#include "package/no_memory.h"
#include "package/package_errors.h"
#include "package/package_services.h"
#include "setup_text.h"
#include "system/system_services.h"

namespace {

constexpr std::int32_t kNotAdministrator = 1;  // the system services' credentials answer

bool CallerIsNotAdministrator() { return CSystemServices().GetOperatorCredentials() == kNotAdministrator; }

// The Windows folder, ending with "\"; nothing when it cannot be determined.
std::optional<std::u16string> WindowsFolder() {
  const UINT size = GetSystemWindowsDirectoryW(nullptr, 0);
  if (size == 0) return std::nullopt;
  std::u16string folder(size, u'\0');
  const UINT length = GetSystemWindowsDirectoryW(folder.data(), size);
  if (length == 0 || length >= size) return std::nullopt;
  folder.resize(length);
  if (folder.back() != u'\\') folder += u'\\';
  return folder;
}

// A file search, closed when this goes.
class FileSearch {
 public:
  explicit FileSearch(const std::u16string& pattern) : search_(FindFirstFileW(pattern.c_str(), &found_)) {}
  ~FileSearch() {
    if (search_ != INVALID_HANDLE_VALUE) FindClose(search_);
  }
  FileSearch(const FileSearch&) = delete;
  FileSearch& operator=(const FileSearch&) = delete;

  // The entry found, null after the last one.
  const WIN32_FIND_DATAW* Current() const { return search_ == INVALID_HANDLE_VALUE || done_ ? nullptr : &found_; }
  void Next() { done_ = !FindNextFileW(search_, &found_); }

 private:
  WIN32_FIND_DATAW found_{};
  HANDLE search_;
  bool done_ = false;
};

bool IsNonEmptyFile(const WIN32_FIND_DATAW& entry) {
  return !(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && (entry.nFileSizeLow != 0 || entry.nFileSizeHigh != 0);
}

}  // namespace

Owned<CPackage> CPackageServices::ExtractPackage(const WCHAR* infPath) {
  if (!ArgumentsGiven(infPath)) return nullptr;
  return AnswerUnlessOutOfMemory(lastError_, [&]() -> Owned<CPackage> {
    const OpenInfFile inf(infPath);
    if (!Opened(inf)) return nullptr;
    return ReadPackageInformation(inf.Handle());
  });
}

IPackage* CPackageServices::ExtractPackageInformation(const WCHAR* infPath) { return ExtractPackage(infPath).release(); }

IPackageList* CPackageServices::GetInstalledPackageList() {
  lastError_ = kPackageNoError;
  return AnswerUnlessOutOfMemory(lastError_, [&]() -> IPackageList* {
    const auto windows = WindowsFolder();
    if (!windows) {
      lastError_ = kPackageNoWindowsFolder;
      return nullptr;
    }
    Owned<ValueList<CPackage>> list(ValueList<CPackage>::Make());
    if (!list) throw std::bad_alloc();
    const std::u16string infFolder = *windows + u"INF\\";
    // Other INF files that cannot be read leave their number behind; the listing itself succeeds. A file that
    // cannot be read now may hold a package of this setup: its number wins, so that the caller learns the list
    // may lack one.
    std::int32_t leftBehind = kPackageNoError;
    for (FileSearch search(infFolder + u"oem*.inf"); const WIN32_FIND_DATAW* entry = search.Current(); search.Next()) {
      if (!IsNonEmptyFile(*entry)) continue;
      const std::u16string path = infFolder + entry->cFileName;
      const Owned<CPackage> package = ExtractPackage(path.c_str());
      if (!package && leftBehind != kPackageInfUnreadableNow) leftBehind = lastError_;
      if (!package || package->GetFamily() == 0) continue;
      package->SetInfPath(path.c_str());
      list->Add(*package);
    }
    lastError_ = leftBehind;
    return list.release();
  });
}

IPackage* CPackageServices::InstallPackage(const WCHAR* infPath) {
  lastError_ = kPackageNoError;
  if (CallerIsNotAdministrator()) {
    lastError_ = kPackageNotAdministrator;
    return nullptr;
  }
  Owned<CPackage> package = ExtractPackage(infPath);
  if (!package) return nullptr;
  WCHAR published[MAX_PATH] = {};
  // A package published already is answered with the INF it was published as.
  if (!SetupCopyOEMInfW(infPath, nullptr, SPOST_NONE, SP_COPY_NOOVERWRITE, published, MAX_PATH, nullptr, nullptr) &&
      ::GetLastError() != ERROR_FILE_EXISTS) {
    lastError_ = kPackageNotPublished;
    return nullptr;
  }
  package->SetInfPath(published);
  return package.release();
}

bool CPackageServices::RemovePackage(const WCHAR* infNameOrPath) {
  lastError_ = kPackageNoError;
  if (CallerIsNotAdministrator()) {
    lastError_ = kPackageNotAdministrator;
    return false;
  }
  return AnswerUnlessOutOfMemory(lastError_, [&] {
    const auto windows = WindowsFolder();
    if (!windows) {
      lastError_ = kPackageNoWindowsFolder;
      return false;
    }
    if (!ExtractPackage(infNameOrPath)) return false;
    // What is removed is the published INF of that name: a path must name it, not a file of the same name
    // elsewhere, so that the package read is the package removed.
    const std::u16string_view argument(infNameOrPath);
    const std::u16string name(NameOf(argument));
    if (name.size() != argument.size() &&
        !TextsMatch(std::u16string(FolderOf(argument)).c_str(), (*windows + u"INF").c_str())) {
      lastError_ = kPackageMissingArgument;
      return false;
    }

    const std::u16string libraryPath = *windows + u"SYSTEM32\\setupapi.dll";
    const HMODULE setupapi = LoadLibraryW(libraryPath.c_str());
    if (!setupapi) {
      lastError_ = kPackageNoSetupApi;
      return false;
    }
    const auto uninstall =
        reinterpret_cast<decltype(&SetupUninstallOEMInfW)>(GetProcAddress(setupapi, "SetupUninstallOEMInfW"));
    const bool removed = uninstall && uninstall(name.c_str(), SUOI_FORCEDELETE, nullptr);
    FreeLibrary(setupapi);
    if (!uninstall) lastError_ = kPackageNoSetupApi;
    else if (!removed) lastError_ = kPackageNotUninstalled;
    return removed;
  });
}
