#pragma once
// The discovery services: the printer controllers that answer on the local network, found through the
// discovery library that lies beside this library.

#include <cstdint>

#include "base/wintypes.h"
#include "list_interfaces.h"

class IJPrinterDiscoveryServices {
  SETUP_INTERFACE_LIFETIME(IJPrinterDiscoveryServices)
  virtual std::int32_t GetLastError() = 0;
  // The controllers of catalogue models (with `infPath`, of that package's models) in discovery order; an
  // empty list when none answered. Null on failure, with the last error set.
  virtual IConnectedPrinterList* GetPhysicalPrintersOnNetwork(const WCHAR* infPath) = 0;
};
