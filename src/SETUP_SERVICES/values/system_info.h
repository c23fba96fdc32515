#pragma once
// The system's parameters as the system services read them.

#include "setup_value.h"
#include "value_interfaces.h"

struct SystemParameters {
  std::int32_t osVersion = 0;  // major * 1000 + minor * 10, the last digit marking server variants
  std::int32_t architecture = 0;  // 1 x86, 2 x64
  std::int32_t servicePack = 0;   // 0 to 4, -1 otherwise
  std::int32_t productClass = 0;  // 1 workstation, 2 server, 3 terminal server
  std::int32_t edition = 0;       // 1 personal, 2 other
  std::int32_t uiLanguageIndex = 0;  // the setup's language index 1 to 20, 0 when not supported
  std::int32_t measurementSystem = 0;  // 1 metric, 2 U.S.
};

class CSystemInfo final : public SetupValue<ISystemInfo, CSystemInfo> {
 public:
  std::int32_t GetOsVersion() override { return parameters_.osVersion; }
  std::int32_t GetArchitecture() override { return parameters_.architecture; }
  std::int32_t GetServicePack() override { return parameters_.servicePack; }
  std::int32_t GetProductClass() override { return parameters_.productClass; }
  std::int32_t GetEdition() override { return parameters_.edition; }
  std::int32_t GetUiLanguageIndex() override { return parameters_.uiLanguageIndex; }
  std::int32_t GetMeasurementSystem() override { return parameters_.measurementSystem; }

  void SetParameters(const SystemParameters& parameters) { parameters_ = parameters; }

 private:
  SystemParameters parameters_;
};
