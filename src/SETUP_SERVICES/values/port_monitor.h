#pragma once
// A port monitor the setup can make ports with.

#include "setup_text.h"
#include "setup_value.h"
#include "value_interfaces.h"

class CPortMonitor final : public SetupValue<IPortMonitor, CPortMonitor> {
 public:
  const WCHAR* GetName() override { return name_.Get(); }
  std::int32_t GetKind() override { return kind_; }

  void SetName(const WCHAR* name) { name_.Set(name); }
  void SetKind(std::int32_t kind) { kind_ = kind; }

 private:
  SetupText name_;
  std::int32_t kind_ = 0;
};
