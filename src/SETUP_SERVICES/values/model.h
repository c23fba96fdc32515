#pragma once
// One model of a driver package.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "setup_text.h"
#include "setup_value.h"
#include "value_interfaces.h"

class CModel final : public SetupValue<IModel, CModel> {
 public:
  std::int32_t GetModelId() override { return modelId_; }
  const WCHAR* GetName() override { return name_.Get(); }
  const WCHAR* GetHardwareId() override { return hardwareId_.Get(); }

  void SetModelId(std::int32_t modelId) { modelId_ = modelId; }
  void SetName(const WCHAR* name) { name_.Set(name); }
  void SetInstallSection(const WCHAR* section) { installSection_.Set(section); }
  const WCHAR* InstallSection() const { return installSection_.Get(); }
  void SetHardwareId(const WCHAR* hardwareId) { hardwareId_.Set(hardwareId); }

  // Two models are the same when their identities are equal: the same model id, and name, install section and
  // hardware id each absent in both or equal ignoring case. A package's model list keeps such a model once;
  // a set of identities finds a listed model without comparing it with every other.
  using Identity = std::tuple<std::int32_t, std::optional<std::u16string>, std::optional<std::u16string>,
                              std::optional<std::u16string>>;
  friend Identity IdentityOf(const CModel& model);

 private:
  std::int32_t modelId_ = 0;
  SetupText name_;
  SetupText installSection_;  // the model's install section in the INF file; no slot offers it
  SetupText hardwareId_;
};
