#pragma once
// What differs between the components that compile the RPC path: the printer types it refuses, the types
// whose finisher block leaves the 808 presence alone, whether the media code table has its later rows, and
// whether the pipe is quiet (no traces of its connection and session steps, retries traced for feeds only) and
// whether it traces the start of its feed acquisition.

#include <cstdint>
#include <span>

struct KmiPathRules {
  std::span<const std::int32_t> refusedPrinterTypes;
  std::span<const std::int32_t> typesWithoutFinisher808;
  bool laterMediaCodeRows;  // the codes 1315 to 1325
  bool quietPipe;
  bool tracesFeedAcquisition;  // the pipe traces the start of its feed acquisition
};

inline bool IsOneOf(std::int32_t value, std::span<const std::int32_t> values) {
  for (const std::int32_t listed : values) {
    if (listed == value) return true;
  }
  return false;
}
