#pragma once
// One model of a driver package.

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

  // The same model id, and name, install section and hardware id each absent in both or equal ignoring case:
  // a package's model list keeps such a model once.
  friend bool IsSameModel(const CModel& a, const CModel& b);

 private:
  std::int32_t modelId_ = 0;
  SetupText name_;
  SetupText installSection_;  // the model's install section in the INF file; no slot offers it
  SetupText hardwareId_;
};
