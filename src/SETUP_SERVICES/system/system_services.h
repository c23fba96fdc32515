#pragma once
// The system services: the system's parameters, the spooler, processes and the setup's registry values.

#include "setup_services.h"

class CSystemServices final : public ISystemServices {
 public:
  std::int32_t GetLastError() override { return lastError_; }

 private:
  std::int32_t lastError_ = 0;
};
