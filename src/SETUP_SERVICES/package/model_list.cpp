// The models of a package for one architecture: the lines of its models section that carry an "LPTENUM\"
// hardware id.

#include <set>

#include "catalogue_lookup.h"
#include "package/inf_reader.h"
#include "package/inf_texts.h"
#include "package/no_memory.h"
#include "package/package_errors.h"
#include "package/package_services.h"

namespace {

constexpr std::u16string_view kParallelPortIdPrefix = u"LPTENUM\\";

// The model a models-section line describes ("name = install section, hardware id, ..."); nothing when none of
// its hardware ids is a parallel-port one.
std::optional<CModel> ModelOfLine(const InfLine& line) {
  // The install section precedes the first comma, and the hardware ids follow it.
  const auto hardwareIds = AfterFirstComma(line.text);
  if (!hardwareIds) return std::nullopt;
  for (const std::u16string_view id : SplitAt(*hardwareIds, u',')) {
    // Only the first parallel-port id becomes the model's hardware id; later ids are ignored.
    if (!id.starts_with(kParallelPortIdPrefix)) continue;
    CModel model;
    model.SetModelId(ModelIdOfDriverName(line.key.c_str()));
    model.SetName(line.key.c_str());
    model.SetInstallSection(std::u16string(BeforeFirstComma(line.text)).c_str());
    model.SetHardwareId(std::u16string(id).c_str());
    return model;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<CModel>> CPackageServices::ReadModels(HINF inf, std::int32_t& architecture) {
  const Owned<CPackage> package = ReadPackageInformation(inf);
  if (!package) return std::nullopt;
  // The architecture is in and out: 0 is replaced by the package's own, so the caller sees the one
  // actually used.
  if (architecture == kPackageOwnArchitecture) {
    // A multi-platform package has no architecture of its own.
    if (package->IsMultiPlatform()) {
      lastError_ = kPackageWrongArchitecture;
      return std::nullopt;
    }
    architecture = package->GetArchitecture();
  }
  // A single-platform package serves only its own architecture, and only kX86 and kX64 are
  // accepted at all.
  if ((architecture != kX86 && architecture != kX64) ||
      (!package->IsMultiPlatform() && architecture != package->GetArchitecture())) {
    lastError_ = kPackageWrongArchitecture;
    return std::nullopt;
  }

  InfReader read(inf, lastError_);
  // An empty key reads the first line of [Manufacturer]; its later lines are ignored.
  const auto manufacturerText = read.Value(u"MANUFACTURER", u"");
  if (!manufacturerText) return std::nullopt;
  const ManufacturerLine manufacturer(*manufacturerText);
  auto lines = read.Lines(manufacturer.DecoratedModelsSection(architecture));
  // The plain models section stands in for x86, or when the manufacturer line names no decoration.
  if (!lines && manufacturer.DecoratedForX86(architecture)) lines = read.Lines(manufacturer.modelsSection);
  if (!lines) return std::nullopt;

  std::vector<CModel> models;
  std::set<CModel::Identity> listed;
  for (const InfLine& line : *lines) {
    auto model = ModelOfLine(line);
    // Models with the same identity are dropped after the first, and section order is kept.
    if (model && listed.insert(IdentityOf(*model)).second) models.push_back(std::move(*model));
  }
  return models;
}

Owned<ValueList<CModel>> CPackageServices::BuildModelList(HINF inf, std::int32_t architecture) {
  return AnswerUnlessOutOfMemory(lastError_, [&] {
    // The list is made before reading, and a failed allocation is thrown so that it is answered
    // with kPackageNoMemory.
    Owned<ValueList<CModel>> list(ValueList<CModel>::Make());
    if (!list) throw std::bad_alloc();
    const auto models = ReadModels(inf, architecture);
    if (!models) return Owned<ValueList<CModel>>();
    // Add silently skips a model when memory runs out, so the list can hold fewer models than were
    // read.
    for (const CModel& model : *models) list->Add(model);
    return list;
  });
}

// `models` must not be null. The list is walked by index, which leaves its cursor where it was.
bool ListHoldsModel(IModelList* models, std::int32_t modelId) {
  for (std::int32_t i = 0; i < models->GetCount(); ++i) {
    if (models->GetAt(i)->GetModelId() == modelId) return true;
  }
  return false;
}

IModelList* CPackageServices::GetModelList(const WCHAR* infPath, std::int32_t architecture) {
  if (!ArgumentsGiven(infPath)) return nullptr;
  return AnswerUnlessOutOfMemory(lastError_, [&]() -> IModelList* {
    const OpenInfFile inf(infPath);
    if (!Opened(inf)) return nullptr;
    // release hands the list to the caller, who frees it through its Release slot.
    return BuildModelList(inf.Handle(), architecture).release();
  });
}
