#pragma once
// The root object: makes each service on its first request and destroys them all on Release.

#include "setup_services.h"

class CBackchannelServices;
class CDriverServices;
class CJPrinterDiscoveryServices;
class CPackageServices;
class CPortServices;
class CPrinterServices;
class CSystemServices;

class CSetupServices final : public ISetupServices {
 public:
  // A new root with no service made yet, or null when no memory is left.
  static CSetupServices* Make();

  IPortServices* GetIPortServices() override;
  IBackchannelServices* GetIBackchannelServices() override;
  IJPrinterDiscoveryServices* GetIJPrinterDiscoveryServices() override;
  ISystemServices* GetISystemServices() override;
  IPackageServices* GetIPackageServices() override;
  IDriverServices* GetIDriverServices() override;
  IPrinterServices* GetIPrinterServices() override;
  void SetModule(HMODULE module) override { module_ = module; }
  HMODULE GetModule() override { return module_; }
  void Release() override;

 private:
  CSetupServices() = default;
  ~CSetupServices() = default;

  HMODULE module_ = nullptr;
  CPortServices* port_ = nullptr;
  CBackchannelServices* backchannel_ = nullptr;
  CJPrinterDiscoveryServices* discovery_ = nullptr;
  CSystemServices* system_ = nullptr;
  CPackageServices* package_ = nullptr;
  CDriverServices* driver_ = nullptr;
  CPrinterServices* printer_ = nullptr;
};
