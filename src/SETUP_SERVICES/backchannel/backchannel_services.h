#pragma once
// The backchannel services: one query of the x86 backchannel component per call, its answer turned into a
// connected printer.

#include <cstdint>
#include <string>

#include "backchannel_records_x86.h"
#include "interfaces/backchannel_services.h"
#include "connected_printer.h"
#include "list_interfaces.h"

class CBackchannelServices final : public IBackchannelServices {
 public:
  // The root's service asks for the printer information; an instance with `queryFlags` 0 asks for nothing but
  // the connection, and its printers carry no model, release or kind.
  explicit CBackchannelServices(std::uint32_t queryFlags = QueryX86PrinterInfo) : queryFlags_(queryFlags) {}

  std::int32_t GetLastError() override { return lastError_; }
  IConnectedPrinter* BackchannelConnection(const WCHAR* address, const WCHAR* infPath) override;

  // The package services' error when the last error is kBackchannelNoPackageModels.
  std::int32_t InnerError() const { return innerError_; }

 private:
  IConnectedPrinter* Query(const WCHAR* address, const WCHAR* infPath);
  // The printer the component's successful answer describes; null (with the last error) when its model is
  // not in `models`.
  IConnectedPrinter* PrinterOf(const WCHAR* address, const BackchannelConnectionInX86& in, std::int32_t typeCode,
                               const std::u16string& release, IModelList* models);

  std::int32_t lastError_ = 0;
  std::int32_t innerError_ = 0;
  std::uint32_t queryFlags_;
};

// The model id of a printer type code the backchannel reports; 0 for a code it does not know.
std::int32_t MapBackchannelModel(std::int32_t typeCode);

// The last error of a backchannel status other than success; 0 for a status without one.
std::int32_t BackchannelStatusError(int status);
