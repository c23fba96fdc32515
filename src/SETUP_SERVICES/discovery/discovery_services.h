#pragma once
// The discovery services: one search of the discovery library per call, its controllers of known models
// turned into connected printers.

#include <cstdint>

#include "connected_printer.h"
#include "list_interfaces.h"
#include "interfaces/discovery_services.h"
#include "tervo.h"

class CJPrinterDiscoveryServices final : public IJPrinterDiscoveryServices {
 public:
  std::int32_t GetLastError() override { return lastError_; }
  IConnectedPrinterList* GetPhysicalPrintersOnNetwork(const WCHAR* infPath) override;

  // The package services' error when the last error is kDiscoveryNoPackageModels.
  std::int32_t InnerError() const { return innerError_; }

 private:
  IConnectedPrinterList* Search(const WCHAR* infPath);

  std::int32_t lastError_ = 0;
  std::int32_t innerError_ = 0;
};
