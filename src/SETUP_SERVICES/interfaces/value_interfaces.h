#pragma once
// The value objects the setup services return. Each owns copies of its texts; text getters answer null for a
// text that is absent or empty. The caller destroys an object it was handed with its Release, never an item
// it reached through a list.

#include <cstdint>

#include "base/wintypes.h"
#include "version_record.h"

// The interfaces are released through their Release slot, never deleted through an interface pointer.
#define SETUP_INTERFACE_LIFETIME(Name) \
 protected:                            \
  Name() = default;                    \
  Name(const Name&) = default;         \
  ~Name() = default;                   \
                                       \
 public:

class IString {
  SETUP_INTERFACE_LIFETIME(IString)
  virtual const WCHAR* GetText() = 0;
  virtual void Release() = 0;
};

// A printer controller that answered a backchannel query or a discovery.
class IConnectedPrinter {
  SETUP_INTERFACE_LIFETIME(IConnectedPrinter)
  virtual std::int32_t GetModelId() = 0;
  virtual const VersionRecord* GetRelease() = 0;  // the object's own record, valid while the object lives
  virtual const WCHAR* GetAddress() = 0;
  virtual const WCHAR* GetIpAddress() = 0;
  virtual std::uint8_t IsIpV4Address() = 0;
  virtual std::int32_t GetBackchannelKind() = 0;  // 1 web-service backchannel, 0 RPC backchannel
  virtual void Release() = 0;
};

// An installed printer driver.
class IDriver {
  SETUP_INTERFACE_LIFETIME(IDriver)
  virtual VersionRecord GetVersion() = 0;
  virtual VersionRecord GetFileVersion() = 0;
  virtual std::int32_t GetModelId() = 0;
  virtual const WCHAR* GetName() = 0;
  virtual std::int32_t GetArchitecture() = 0;  // 1 x86, 2 x64
  virtual std::uint8_t IsConfigFileMismatch() = 0;
  virtual void Release() = 0;
};

// One model of a driver package.
class IModel {
  SETUP_INTERFACE_LIFETIME(IModel)
  virtual std::int32_t GetModelId() = 0;
  virtual const WCHAR* GetName() = 0;
  virtual const WCHAR* GetHardwareId() = 0;
  virtual void Release() = 0;
};

// A driver package described by its INF file.
class IPackage {
  SETUP_INTERFACE_LIFETIME(IPackage)
  virtual VersionRecord GetDriverVersion() = 0;
  virtual const WCHAR* GetDriverVersionText() = 0;
  virtual const WCHAR* GetDriverDate() = 0;
  virtual const WCHAR* GetInfPath() = 0;
  virtual std::int32_t GetArchitecture() = 0;  // single-platform: 1 x86, 2 x64; multi-platform: 0
  virtual const WCHAR* GetProvider() = 0;
  virtual const WCHAR* GetOemUrl() = 0;
  virtual std::int32_t GetFamily() = 0;
  virtual std::uint8_t IsMultiPlatform() = 0;
  virtual const WCHAR* GetCatalogFile(std::int32_t architecture) = 0;
  virtual void Release() = 0;
};

// A print queue or a printer connection.
class IPrinter {
  SETUP_INTERFACE_LIFETIME(IPrinter)
  virtual const WCHAR* GetName() = 0;
  virtual const WCHAR* GetShareName() = 0;
  virtual const WCHAR* GetDriverName() = 0;
  virtual const WCHAR* GetPortName() = 0;
  virtual const WCHAR* GetServerName() = 0;
  virtual std::uint8_t IsConnection() = 0;
  virtual std::uint8_t IsDefault() = 0;
  virtual std::uint8_t IsShared() = 0;
  virtual void Release() = 0;
};

// A print port; kind 0 device port, 1 Standard TCP/IP, 2 LPR Port monitor, 3 other local port.
class IPrintPort {
  SETUP_INTERFACE_LIFETIME(IPrintPort)
  virtual const WCHAR* GetName() = 0;
  virtual const WCHAR* GetHostName() = 0;
  virtual const WCHAR* GetQueueName() = 0;
  virtual const WCHAR* GetIpAddress() = 0;
  virtual std::uint8_t IsByteCountEnabled() = 0;
  virtual std::int32_t GetKind() = 0;
  virtual void Release() = 0;
};

// A port monitor; kind 1 Standard TCP/IP, 2 LPR Port, 3 local.
class IPortMonitor {
  SETUP_INTERFACE_LIFETIME(IPortMonitor)
  virtual const WCHAR* GetName() = 0;
  virtual std::int32_t GetKind() = 0;
  virtual void Release() = 0;
};

// The system's parameters.
class ISystemInfo {
  SETUP_INTERFACE_LIFETIME(ISystemInfo)
  virtual std::int32_t GetOsVersion() = 0;
  virtual std::int32_t GetArchitecture() = 0;
  virtual std::int32_t GetServicePack() = 0;
  virtual std::int32_t GetProductClass() = 0;
  virtual std::int32_t GetEdition() = 0;
  virtual std::int32_t GetUiLanguageIndex() = 0;
  virtual std::int32_t GetMeasurementSystem() = 0;
  virtual void Release() = 0;
};
