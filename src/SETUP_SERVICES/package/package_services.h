#pragma once
// The package services: driver packages and their INF files.

#include "setup_services.h"

class CPackageServices final : public IPackageServices {
 public:
  std::int32_t GetLastError() override { return lastError_; }

 private:
  std::int32_t lastError_ = 0;
};
