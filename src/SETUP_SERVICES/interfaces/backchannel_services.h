#pragma once
// The backchannel services: who the printer controller at an address is, asked through the x86 backchannel
// component that lies beside this library.

#include <cstdint>

#include "base/wintypes.h"
#include "value_interfaces.h"

class IBackchannelServices {
  SETUP_INTERFACE_LIFETIME(IBackchannelServices)
  virtual std::int32_t GetLastError() = 0;
  // The controller at `address` (a host name or numeric address of fewer than 128 characters) with its model,
  // release, IP address and backchannel kind; with `infPath`, only a controller of one of that package's
  // models. Null on failure, with the last error set.
  virtual IConnectedPrinter* BackchannelConnection(const WCHAR* address, const WCHAR* infPath) = 0;
};
