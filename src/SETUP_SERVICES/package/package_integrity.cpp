// Whether a package folder holds every file its INF names: its catalogs and, for each architecture it serves,
// every file each model copies.

#include <unordered_map>
#include <unordered_set>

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
    if (!checked_.insert(*FoldedText(path.c_str())).second) return;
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
  std::unordered_set<std::u16string> checked_;  // folded as TextsMatch folds
  std::vector<std::u16string> missing_;
};

}  // namespace

bool CPackageServices::CheckPackageIntegrity(const WCHAR* infPath, IStringList** missingFiles) {
  if (!ArgumentsGiven(infPath, missingFiles != nullptr)) return false;
  *missingFiles = nullptr;
  return AnswerUnlessOutOfMemory(lastError_, [&] {
    const OpenInfFile inf(infPath);
    if (!Opened(inf)) return false;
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
      const std::u16string catalog = TextOrEmpty(package->GetCatalogFile(architecture));
      if (!IsPathWithinPackage(catalog)) {
        lastError_ = kPackageEntryMissing;
        return false;
      }
      check.Check(PackageFilePath(folder, u"", catalog));
    }
    for (std::int32_t architecture : architectures) {
      auto models = ReadModels(inf.Handle(), architecture);
      if (!models) return false;
      // A model's files are those of the first model with its id; models sharing an install section share
      // their files, which are looked at once.
      std::unordered_map<std::int32_t, std::u16string> sectionOfId;
      std::unordered_set<std::u16string> sectionsRead;
      for (CModel& model : *models) {
        auto [section, added] = sectionOfId.try_emplace(model.GetModelId());
        if (added) section->second = TextOrEmpty(model.InstallSection());
        if (!sectionsRead.insert(section->second).second) continue;
        const auto files = FileListOfSection(inf.Handle(), section->second, architecture, folder);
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
