// The files a model copies: the items of its install section's "COPYFILES" (file-list sections, or single
// files written "@name"), each found on its disk through the source-disk sections of the architecture.

#include <algorithm>

#include "package/inf_reader.h"
#include "package/inf_texts.h"
#include "package/no_memory.h"
#include "package/package_errors.h"
#include "package/package_services.h"

namespace {

// The names the "COPYFILES" items stand for, in order; nothing when a file-list section cannot be read.
std::optional<std::vector<std::u16string>> CopiedFileNames(InfReader& read, std::u16string_view copyFiles) {
  std::vector<std::u16string> names;
  for (const std::u16string_view item : SplitAt(copyFiles, u',')) {
    if (item.empty()) continue;
    // An "@" anywhere marks a single file, and only the first "@" is removed, so "@a.dll" names
    // "a.dll". Any other item is read as the name of a file-list section.
    if (const std::size_t at = item.find(u'@'); at != std::u16string_view::npos) {
      std::u16string name(item);
      name.erase(at, 1);
      names.push_back(std::move(name));
      continue;
    }
    // Each line's key is a file name. A listed section that cannot be read, an empty one included,
    // fails the whole list and leaves kPackageLineMissing.
    const auto section = read.Lines(std::u16string(item));
    if (!section) return std::nullopt;
    for (const InfLine& line : *section) names.push_back(line.key);
  }
  return names;
}

// A disk of the package: its id and its path inside the package.
struct Disk {
  std::u16string id;
  std::u16string path;
};

std::optional<std::vector<Disk>> DisksOf(InfReader& read, std::int32_t architecture) {
  const SourceDiskSection section = SourceDiskSectionOf(u"SOURCEDISKSNAMES", architecture);
  auto lines = read.Lines(section.decorated);
  if (!lines && section.fallback) lines = read.Lines(*section.fallback);
  if (!lines) return std::nullopt;
  std::vector<Disk> disks;
  // A disk's path is the last comma field of its line: "1 = Disk,,,drv" gives id "1" and path
  // "drv". A line without a comma gives an empty path.
  for (const InfLine& line : *lines) disks.push_back({line.key, std::u16string(AfterLastComma(line.text))});
  return disks;
}

// The install section of the first of the models with that id; empty when none has it.
std::u16string InstallSectionOf(std::vector<CModel>& models, std::int32_t modelId) {
  const auto model =
      std::find_if(models.begin(), models.end(), [&](CModel& candidate) { return candidate.GetModelId() == modelId; });
  return TextOrEmpty(model == models.end() ? nullptr : model->InstallSection());
}

}  // namespace

std::optional<std::vector<std::u16string>> CPackageServices::BuildFileList(HINF inf, std::int32_t modelId,
                                                                           std::int32_t architecture,
                                                                           std::u16string_view packageFolder) {
  using FileList = std::optional<std::vector<std::u16string>>;
  return AnswerUnlessOutOfMemory(lastError_, [&]() -> FileList {
    auto models = ReadModels(inf, architecture);
    if (!models) return std::nullopt;
    // The same ReadModels check of the architecture runs first, so a wrong architecture fails
    // before any COPYFILES read.
    return FileListOfSection(inf, InstallSectionOf(*models, modelId), architecture, packageFolder);
  });
}

std::optional<std::vector<std::u16string>> CPackageServices::FileListOfSection(HINF inf,
                                                                               const std::u16string& installSection,
                                                                               std::int32_t architecture,
                                                                               std::u16string_view packageFolder) {
  using FileList = std::optional<std::vector<std::u16string>>;
  return AnswerUnlessOutOfMemory(lastError_, [&]() -> FileList {
    InfReader read(inf, lastError_);
    const auto copyFiles = read.Value(installSection, u"COPYFILES");
    if (!copyFiles) return std::nullopt;
    const auto names = CopiedFileNames(read, *copyFiles);
    if (!names) return std::nullopt;
    const auto disks = DisksOf(read, architecture);
    if (!disks) return std::nullopt;

    const SourceDiskSection filesSection = SourceDiskSectionOf(u"SOURCEDISKSFILES", architecture);
    std::vector<std::u16string> paths;
    // The line was found, but its content would lead outside the package, so this is reported as
    // an unusable entry and not as a missing line.
    const auto refused = [&] {
      lastError_ = kPackageEntryMissing;
      return std::nullopt;
    };
    for (const std::u16string& name : *names) {
      // Checking the name before looking it up means a name such as "..\x.dll" never reaches a
      // built path.
      if (!IsPathWithinPackage(name)) return refused();
      auto source = read.Value(filesSection.decorated, name);
      if (!source && filesSection.fallback) source = read.Value(*filesSection.fallback, name);
      if (!source) {
        lastError_ = kPackageFileNotListed;
        return std::nullopt;
      }
      // The disk id is the first field of the file's source entry: "1,,1234" gives "1".
      const std::u16string_view diskId = BeforeFirstComma(*source);
      const auto disk = std::find_if(disks->begin(), disks->end(), [&](const Disk& d) { return d.id == diskId; });
      // An id that no disk carries gives an empty path. That path passes the check below and puts
      // the file straight in the package folder.
      const std::u16string_view diskPath = disk == disks->end() ? std::u16string_view() : disk->path;
      if (!IsPathWithinPackage(diskPath)) return refused();
      // Example: folder "C:\pkg", disk "drv" and name "a.dll" give "C:\pkg\drv\a.dll".
      paths.push_back(PackageFilePath(packageFolder, diskPath, name));
    }
    // Paths keep the order of the COPYFILES items, and duplicate names are kept.
    return paths;
  });
}
