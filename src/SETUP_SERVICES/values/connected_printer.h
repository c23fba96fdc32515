/*
 * Holds the answers of one printer controller as a value object. The IConnectedPrinter getters
 * read fields that only the setters here change. Texts are kept in SetupText, and the release
 * record is held by value while its address is handed out.
 */
#pragma once
// A printer controller that answered a backchannel query or a discovery.

#include "setup_text.h"
#include "setup_value.h"
#include "value_interfaces.h"

class CConnectedPrinter final : public SetupValue<IConnectedPrinter, CConnectedPrinter> {
 public:
  std::int32_t GetModelId() override { return modelId_; }
  // Answers the address of the object's own field, so the pointer stays valid while this object
  // lives and shows any later SetRelease.
  const VersionRecord* GetRelease() override { return &release_; }
  const WCHAR* GetAddress() override { return address_.Get(); }
  const WCHAR* GetIpAddress() override { return numericAddress_.Get(); }
  // Answers 0 until SetIpV4 is called, then the 1 or 0 it stored.
  std::uint8_t IsIpV4Address() override { return ipV4_; }
  std::int32_t GetBackchannelKind() override { return backchannelKind_; }

  void SetRelease(const VersionRecord& release) { release_ = release; }
  void SetModelId(std::int32_t modelId) { modelId_ = modelId; }
  void SetAddress(const WCHAR* address) { address_.Set(address); }
  void SetIpAddress(const WCHAR* address) { numericAddress_.Set(address); }
  void SetIpV4(bool ipV4) { ipV4_ = ipV4 ? 1 : 0; }
  void SetZone(const WCHAR* zone) { zone_.Set(zone); }
  const WCHAR* Zone() const { return zone_.Get(); }
  void SetBackchannelKind(std::int32_t kind) { backchannelKind_ = kind; }

 private:
  // Zero-initialized, so a printer whose release was never set reports all parts as 0.
  VersionRecord release_{};
  std::int32_t modelId_ = 0;
  SetupText address_;
  SetupText numericAddress_;
  std::uint8_t ipV4_ = 0;
  SetupText zone_;  // the IPv6 zone of a backchannel answer; no slot offers it
  std::int32_t backchannelKind_ = 0;
};
