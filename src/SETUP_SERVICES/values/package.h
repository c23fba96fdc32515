#pragma once
// A driver package described by its INF file.

#include <vector>

#include "setup_text.h"
#include "setup_value.h"
#include "value_interfaces.h"

class CPackage final : public SetupValue<IPackage, CPackage> {
 public:
  VersionRecord GetDriverVersion() override { return driverVersion_; }
  const WCHAR* GetDriverVersionText() override { return driverVersionText_.Get(); }
  const WCHAR* GetDriverDate() override { return driverDate_.Get(); }
  const WCHAR* GetInfPath() override { return infPath_.Get(); }
  std::int32_t GetArchitecture() override { return architecture_; }
  const WCHAR* GetProvider() override { return provider_.Get(); }
  const WCHAR* GetOemUrl() override { return vendorAddress_.Get(); }
  std::int32_t GetFamily() override { return family_; }
  std::uint8_t IsMultiPlatform() override { return multiPlatform_; }
  // A single-platform package answers its catalog file for any architecture; a multi-platform one the first
  // for 1 (x86), the second for 2 (x64) and null for any other value.
  const WCHAR* GetCatalogFile(std::int32_t architecture) override;

  void SetInfPath(const WCHAR* path) { infPath_.Set(path); }
  void SetProvider(const WCHAR* provider) { provider_.Set(provider); }
  void SetDriverVersion(const VersionRecord& version) { driverVersion_ = version; }
  void SetDriverVersionText(const WCHAR* text) { driverVersionText_.Set(text); }
  void SetFamily(std::int32_t family) { family_ = family; }
  void SetDriverDate(const WCHAR* date) { driverDate_.Set(date); }
  void SetMultiPlatform(bool multiPlatform) { multiPlatform_ = multiPlatform ? 1 : 0; }
  void SetArchitecture(std::int32_t architecture) { architecture_ = architecture; }
  // Adds the next catalog file: the only one, or the x86 one and then the x64 one.
  void AddCatalogFile(const WCHAR* name);
  void SetOemUrl(const WCHAR* address) { vendorAddress_.Set(address); }

 private:
  SetupText infPath_;
  SetupText provider_;
  VersionRecord driverVersion_{};
  SetupText driverVersionText_;
  std::int32_t family_ = 0;
  SetupText driverDate_;
  std::uint8_t multiPlatform_ = 0;
  std::int32_t architecture_ = 0;
  std::vector<SetupText> catalogFiles_;
  SetupText vendorAddress_;
};
