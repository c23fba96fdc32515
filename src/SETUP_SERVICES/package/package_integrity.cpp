// Whether a package folder holds every file its INF names: its catalogs and, for each architecture it serves,
// every file each model copies.

#include "package/inf_reader.h"
#include "package/inf_texts.h"
#include "package/no_memory.h"
#include "package/package_errors.h"
#include "package/package_services.h"
#include "setup_string.h"
#include "setup_text.h"
#include "system/system_services.h"

namespace {

// The paths looked for, each once whatever its case (the models of a package mostly copy the same files), and
// those missing in the order they were first named.
class PackageFileCheck {
 public:
  void Check(const std::u16string& path) {
    for (const std::u16string& checked : checked_) {
      if (TextsMatch(checked.c_str(), path.c_str())) return;
    }
    checked_.push_back(path);
    if (!system_.FileExists(path.c_str())) missing_.push_back(path);
  }
  bool NoneMissing() const { return missing_.empty(); }

  Owned<ValueList<GString>> MissingList() const {
    Owned<ValueList<GString>> list(ValueList<GString>::Make());
    if (!list) throw std::bad_alloc();
    for (const std::u16string& path : missing_) {
      GString text;
      text.SetText(path.c_str());
      list->Add(text);
    }
    return list;
  }

 private:
  CSystemServices system_;
  std::vector<std::u16string> checked_;
  std::vector<std::u16string> missing_;
};

}  // namespace

bool CPackageServices::CheckPackageIntegrity(const WCHAR* infPath, IStringList** missingFiles) {
  if (!ArgumentsGiven(infPath, missingFiles != nullptr)) return false;
  *missingFiles = nullptr;
  const OpenInfFile inf(infPath);
  if (!Opened(inf)) return false;
  return AnswerUnlessOutOfMemory(lastError_, [&] {
    const std::u16string folder(FolderOf(infPath));
    const Owned<CPackage> package = ReadPackageInformation(inf.Handle());
    if (!package) {
      if (lastError_ != kPackageNoMemory) lastError_ = kPackageLineMissing;
      return false;
    }

    PackageFileCheck check;
    std::vector<std::int32_t> architectures{package->GetArchitecture()};
    if (package->IsMultiPlatform()) architectures = {kX86, kX64};
    for (const std::int32_t architecture : architectures) {
      check.Check(PackageFilePath(folder, u"", TextOrEmpty(package->GetCatalogFile(architecture))));
    }
    for (std::int32_t architecture : architectures) {
      auto models = ReadModels(inf.Handle(), architecture);
      if (!models) return false;
      for (CModel& model : *models) {
        const auto files = BuildFileList(inf.Handle(), model.GetModelId(), architecture, folder);
        if (!files) return false;
        for (const std::u16string& path : *files) check.Check(path);
      }
    }

    if (check.NoneMissing()) {
      lastError_ = kPackageNoError;
      return true;
    }
    *missingFiles = check.MissingList().release();
    lastError_ = kPackageFilesMissing;
    return false;
  });
}
