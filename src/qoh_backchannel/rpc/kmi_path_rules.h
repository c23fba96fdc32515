#pragma once
// What differs between the components that compile the RPC path: the printer types it refuses, the types
// whose finisher block leaves the 808 presence alone, and whether the media code table has its later rows.

#include <cstdint>
#include <span>

struct KmiPathRules {
  std::span<const std::int32_t> refusedPrinterTypes;
  std::span<const std::int32_t> typesWithoutFinisher808;
  bool laterMediaCodeRows;  // the codes 1315 to 1325
};

inline bool IsOneOf(std::int32_t value, std::span<const std::int32_t> values) {
  for (const std::int32_t listed : values) {
    if (listed == value) return true;
  }
  return false;
}
