/*
 * Holds one installed driver as a value object behind the IDriver getters, filled through the
 * setters on this class. Texts are kept in SetupText. Both version records are returned by value,
 * so callers get copies that later setters do not change.
 */
#pragma once
// An installed printer driver.

#include "setup_text.h"
#include "setup_value.h"
#include "value_interfaces.h"

class CDriver final : public SetupValue<IDriver, CDriver> {
 public:
  VersionRecord GetVersion() override { return version_; }
  VersionRecord GetFileVersion() override { return fileVersion_; }
  std::int32_t GetModelId() override { return modelId_; }
  const WCHAR* GetName() override { return name_.Get(); }
  std::int32_t GetArchitecture() override { return architecture_; }
  // Answers 0 until SetConfigFileMismatch is called, then the 1 or 0 it stored.
  std::uint8_t IsConfigFileMismatch() override { return configMismatch_; }

  void SetName(const WCHAR* name) { name_.Set(name); }
  void SetVersion(const VersionRecord& version) { version_ = version; }
  void SetDriverPath(const WCHAR* path) { driverPath_.Set(path); }
  const WCHAR* DriverPath() const { return driverPath_.Get(); }
  void SetFileVersion(const VersionRecord& version) { fileVersion_ = version; }
  void SetModelId(std::int32_t modelId) { modelId_ = modelId; }
  void SetArchitecture(std::int32_t architecture) { architecture_ = architecture; }
  void SetConfigFileMismatch(bool mismatch) { configMismatch_ = mismatch ? 1 : 0; }

 private:
  SetupText name_;
  VersionRecord version_{};
  SetupText driverPath_;  // the driver's main file; no slot offers it
  VersionRecord fileVersion_{};
  std::int32_t modelId_ = 0;
  std::int32_t architecture_ = 0;
  std::uint8_t configMismatch_ = 0;
};
