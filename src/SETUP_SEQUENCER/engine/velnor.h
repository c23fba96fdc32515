#pragma once
// CVelnor: the sequencer object behind IVelnor. It keeps the session's parameters and outcome between runs;
// each Run builds, executes and destroys a session engine of its own.

#include <cstdint>
#include <string>

#include "engine/velnor_interface.h"

class CVelnor final : public IVelnor {
 public:
  void SetModule(HMODULE module) override;
  void SetResourceDirectory(const WCHAR* directory) override;
  void SetX86PackageInf(const WCHAR* infPath) override;
  void SetX64PackageInf(const WCHAR* infPath) override;
  void SetLanguage(std::int32_t language) override;
  void SetCancelled(std::uint8_t cancelled) override;
  void SetSilent(std::uint8_t silent) override;
  void SetProduct(std::int32_t product) override;
  void SetSetupMode(std::int32_t setupMode) override;
  void SetCommandLine(const WCHAR* commandText) override;
  std::int32_t Run() override;
  std::int32_t GetResult() override;
  HMODULE GetModule() override;
  std::int32_t GetX86PackagePath(WCHAR* buffer) override;
  std::int32_t GetX64PackagePath(WCHAR* buffer) override;
  void Release() override;
  std::uint8_t IsRebootNeeded() override;

 private:
  ~CVelnor() = default;

  HMODULE m_hModule = nullptr;
  std::int32_t m_nResult = 0;  // 2 run again, 1 do not; 0 before the first Run
  std::u16string m_strResourceDirectory;
  std::u16string m_strx86PackageInf;
  std::u16string m_strx64PackageInf;
  std::u16string m_strx86PackagePath;  // published by the last completed installation
  std::u16string m_strx64PackagePath;
  std::u16string m_strCommandText;
  std::int32_t m_eProduct = 0;
  std::int32_t m_eSetupMode = 0;
  std::int32_t m_nLanguage = 0;
  std::uint8_t m_bSilent = 0;
  std::uint8_t m_bCancelled = 0;
  std::uint8_t m_bRebootNeeded = 0;
};
