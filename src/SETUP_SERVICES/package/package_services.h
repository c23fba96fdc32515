#pragma once
// The package services: driver packages read from their INF files, published into the Windows folder's INF
// folder and removed again. Every operation opens the INF file it needs and closes it before it answers.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model.h"
#include "package.h"
#include "package/driver_info_record.h"
#include "package/inf_reader.h"
#include "package/owned_value.h"
#include "setup/setupapi.h"
#include "setup_services.h"
#include "value_list.h"

class CPackageServices final : public IPackageServices {
 public:
  std::int32_t GetLastError() override { return lastError_; }
  IPackageList* GetInstalledPackageList() override;
  IPackage* InstallPackage(const WCHAR* infPath) override;
  bool RemovePackage(const WCHAR* infNameOrPath) override;
  IPackage* ExtractPackageInformation(const WCHAR* infPath) override;
  IModelList* GetModelList(const WCHAR* infPath, std::int32_t architecture) override;
  bool CheckPackageIntegrity(const WCHAR* infPath, IStringList** missingFiles) override;

  // For the other services, each on an open INF file and setting the last error.
  // The package the file describes, without INF path.
  Owned<CPackage> ReadPackageInformation(HINF inf);
  // The models of an architecture (0: the package's own), each once.
  Owned<ValueList<CModel>> BuildModelList(HINF inf, std::int32_t architecture);
  // The full paths of the files the model (the first of the package with that id) copies, in order. A file
  // name or disk path that could leave the package folder or name several files makes the package
  // unreadable (kPackageEntryMissing).
  std::optional<std::vector<std::u16string>> BuildFileList(HINF inf, std::int32_t modelId,
                                                           std::int32_t architecture,
                                                           std::u16string_view packageFolder);
  // The spooler's description of the model's driver for an architecture (1 or 2), or null.
  std::unique_ptr<DriverInfoRecord> BuildDriverInfo(const WCHAR* infPath, std::int32_t modelId,
                                                    std::int32_t architecture);

 private:
  // The package of an INF path, read from the file opened for it.
  Owned<CPackage> ExtractPackage(const WCHAR* infPath);
  // The models of an architecture; an architecture of 0 becomes the package's own.
  std::optional<std::vector<CModel>> ReadModels(HINF inf, std::int32_t& architecture);
  // BuildFileList for the model's install section.
  std::optional<std::vector<std::u16string>> FileListOfSection(HINF inf, const std::u16string& installSection,
                                                               std::int32_t architecture,
                                                               std::u16string_view packageFolder);
  // Clears the last error, or sets kPackageMissingArgument and answers false when the INF path is missing or
  // empty or another argument the caller checked is missing.
  bool ArgumentsGiven(const WCHAR* infPath, bool othersGiven = true);
  // Sets the last error (kPackageNoMemory when memory ran out while it was read, kPackageInfUnreadableNow when
  // it is there but cannot be read now, else kPackageInfNotOpened) and answers whether the INF file is open.
  bool Opened(const OpenInfFile& inf);

  std::int32_t lastError_ = 0;
};

// Whether one of the listed models has the id.
bool ListHoldsModel(IModelList* models, std::int32_t modelId);
