// The spooler's description of one model's driver: its four main files and the dependent ones from the
// model's file list, its names and hardware id, and the package's provider, address, date and version.

#include <algorithm>

#include "package/inf_reader.h"
#include "package/inf_texts.h"
#include "package/no_memory.h"
#include "package/package_errors.h"
#include "package/package_services.h"
#include "setup_text.h"

namespace {

// The path of the file list whose file name is `name`, ignoring case; empty when none is. (A match anywhere in
// the path could pick a file whose folder happens to carry the name.)
std::u16string PathOfFile(const std::vector<std::u16string>& files, std::u16string_view name) {
  const std::u16string wanted(name);
  for (const std::u16string& path : files) {
    if (TextsMatch(std::u16string(NameOf(path)).c_str(), wanted.c_str())) return path;
  }
  return std::u16string();
}

}  // namespace

std::unique_ptr<DriverInfoRecord> CPackageServices::BuildDriverInfo(const WCHAR* infPath, std::int32_t modelId,
                                                                    std::int32_t architecture) {
  if (!ArgumentsGiven(infPath, architecture != kPackageOwnArchitecture)) return nullptr;
  return AnswerUnlessOutOfMemory(lastError_, [&]() -> std::unique_ptr<DriverInfoRecord> {
    const OpenInfFile inf(infPath);
    if (!Opened(inf)) return nullptr;
    const auto files = BuildFileList(inf.Handle(), modelId, architecture, FolderOf(infPath));
    if (!files) return nullptr;
    const Owned<CPackage> package = ReadPackageInformation(inf.Handle());
    if (!package) return nullptr;
    auto models = ReadModels(inf.Handle(), architecture);
    if (!models) return nullptr;
    const auto model = std::find_if(models->begin(), models->end(),
                                    [&](CModel& candidate) { return candidate.GetModelId() == modelId; });

    DriverInfoTexts texts;
    texts.environment = DriverEnvironment(architecture);
    texts.manufacturer = TextOrEmpty(package->GetProvider());
    texts.provider = texts.manufacturer;
    texts.oemUrl = TextOrEmpty(package->GetOemUrl());
    if (model != models->end()) {
      texts.name = TextOrEmpty(model->GetName());
      texts.hardwareId = TextOrEmpty(model->GetHardwareId());
    }

    // The main files are named in the install section, or in the section its "DATASECTION" names.
    InfReader read(inf.Handle(), lastError_);
    const std::u16string installSection = TextOrEmpty(model == models->end() ? nullptr : model->InstallSection());
    const auto mainFile = [&](const std::u16string& key) -> std::optional<std::u16string> {
      if (auto name = read.Value(installSection, key)) return PathOfFile(*files, *name);
      const auto dataSection = read.Value(installSection, u"DATASECTION");
      if (!dataSection) return std::nullopt;
      auto name = read.Value(*dataSection, key);
      if (!name) return std::nullopt;
      return PathOfFile(*files, *name);
    };
    const std::pair<const char16_t*, std::u16string*> mainFiles[] = {{u"DRIVERFILE", &texts.driverPath},
                                                                      {u"CONFIGFILE", &texts.configFile},
                                                                      {u"DATAFILE", &texts.dataFile},
                                                                      {u"HELPFILE", &texts.helpFile}};
    for (const auto& [key, path] : mainFiles) {
      auto found = mainFile(key);
      if (!found) return nullptr;
      *path = std::move(*found);
    }
    for (const std::u16string& file : *files) {
      if (file != texts.driverPath && file != texts.configFile && file != texts.dataFile && file != texts.helpFile) {
        texts.dependentFiles.push_back(file);
      }
    }
    return std::make_unique<DriverInfoRecord>(std::move(texts), DriverDateTime(TextOrEmpty(package->GetDriverDate())),
                                              DriverVersionNumber(package->GetDriverVersion()));
  });
}
