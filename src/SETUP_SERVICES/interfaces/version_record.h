#pragma once
// The four-part version the setup services hand out (drivers, packages, controller releases).

#include <cstdint>

struct VersionRecord {
  std::int32_t major;
  std::int32_t minor;
  std::int32_t build;
  std::int32_t revision;
};
static_assert(sizeof(VersionRecord) == 16);
