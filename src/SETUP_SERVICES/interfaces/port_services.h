#pragma once
// The port services: the machine's port monitors and print ports, which of them suit a printer model, the
// port recommended for a new printer, and the ports the setup creates and deletes through the monitors.

#include <cstdint>

#include "base/wintypes.h"
#include "list_interfaces.h"

class IPortServices {
  SETUP_INTERFACE_LIFETIME(IPortServices)
  // The monitors the setup can make ports with: local (3), Standard TCP/IP (1) and LPR Port (2).
  virtual IMonitorList* GetSupportedPortMonitorList() = 0;
  // The print ports, names in upper case; `resolveHostNames` 1 resolves their hosts to IPv4 addresses.
  virtual IPortList* GetSupportedPrintPortList(std::int32_t resolveHostNames) = 0;
  // The port for a new printer of the model: an installed one that matches (`newPort` 0) or a new one with a
  // free name (`newPort` 1). `forcedKind` 0 chooses the kind, 1 or 2 asks for it.
  virtual IPrintPort* Tavrel(std::int32_t modelId, const VersionRecord* controllerRelease, const WCHAR* host,
                             const WCHAR* ipAddress, std::uint8_t* newPort, std::int32_t forcedKind) = 0;
  virtual IPortList* GetSupportedPrintPortListForModel(std::int32_t modelId) = 0;
  virtual IMonitorList* GetSupportedPortMonitorListForModel(std::int32_t modelId) = 0;
  // A port holding the name, or the first free one of name_1, name_2 ...
  virtual IPrintPort* ValidatePortName(const WCHAR* name) = 0;
  // True when a controller answers at the address; `sameAddress` 1 when its IP address is the address given,
  // else `ipAddress` receives the controller's IP address when it reports one.
  virtual bool ValidateServer(const WCHAR* address, std::uint8_t* sameAddress, IString** ipAddress) = 0;
  // The name the setup would give a new port of the kind (1 or 2) for the host and model.
  virtual IString* PrefetchPortName(const WCHAR* host, std::int32_t modelId, std::int32_t kind) = 0;
  virtual IString* PrefetchQueueName(std::int32_t modelId) = 0;
  virtual std::uint8_t PrefetchByteCountEnabled(std::int32_t modelId) = 0;
  virtual bool InstallPrintPort(const WCHAR* name, std::int32_t kind, const WCHAR* host, const WCHAR* queue,
                                const WCHAR* ipAddress, std::uint8_t byteCounting) = 0;
  virtual bool DeletePrintPort(const WCHAR* name) = 0;
  virtual std::int32_t GetLastError() = 0;
};
