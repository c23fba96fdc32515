#pragma once
// A print queue or a printer connection.

#include "setup_text.h"
#include "setup_value.h"
#include "value_interfaces.h"

class CPrinter final : public SetupValue<IPrinter, CPrinter> {
 public:
  const WCHAR* GetName() override { return name_.Get(); }
  const WCHAR* GetShareName() override { return shareName_.Get(); }
  const WCHAR* GetDriverName() override { return driverName_.Get(); }
  const WCHAR* GetPortName() override { return portName_.Get(); }
  const WCHAR* GetServerName() override { return serverName_.Get(); }
  std::uint8_t IsConnection() override { return connection_; }
  std::uint8_t IsDefault() override { return default_; }
  std::uint8_t IsShared() override { return shared_; }

  void SetName(const WCHAR* name) { name_.Set(name); }
  void SetShareName(const WCHAR* name) { shareName_.Set(name); }
  void SetDriverName(const WCHAR* name) { driverName_.Set(name); }
  void SetPortName(const WCHAR* name) { portName_.Set(name); }
  void SetServerName(const WCHAR* name) { serverName_.Set(name); }
  void SetConnection(bool connection) { connection_ = connection ? 1 : 0; }
  void SetDefault(bool isDefault) { default_ = isDefault ? 1 : 0; }
  void SetShared(bool shared) { shared_ = shared ? 1 : 0; }

 private:
  SetupText name_;
  SetupText shareName_;
  SetupText driverName_;
  SetupText portName_;
  SetupText serverName_;
  std::uint8_t connection_ = 0;
  std::uint8_t default_ = 0;
  std::uint8_t shared_ = 0;
};
