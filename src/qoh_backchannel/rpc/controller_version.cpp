#include "rpc/controller_version.h"

#include <cstdint>

namespace {

constexpr std::size_t kNone = std::u16string::npos;

std::int64_t PartNumber(const std::u16string& text, std::size_t start, std::size_t end) {
  if (end == kNone) end = text.size();
  if (start >= end) return 0;
  std::int64_t number = 0;
  for (std::size_t i = start; i < end; ++i) {
    const char16_t c = text[i];
    if (c < u'0' || c > u'9') return 0;
    if (number < 1000000000) number = number * 10 + (c - u'0');
  }
  return number;
}

}  // namespace

bool VersionAtLeast(const std::u16string& version, const std::u16string& reference) {
  if (version.find(u'.') == kNone || reference.find(u'.') == kNone) return false;
  std::size_t v = 0, r = 0;  // where the current parts start
  for (;;) {
    const std::size_t vDot = version.find(u'.', v), rDot = reference.find(u'.', r);
    const std::int64_t vPart = PartNumber(version, v, vDot), rPart = PartNumber(reference, r, rDot);
    if (vDot != kNone && rDot != kNone) {
      if (vPart != rPart) return vPart > rPart;
      v = vDot + 1;
      r = rDot + 1;
      continue;
    }
    if (vDot == kNone && rDot == kNone) return vPart >= rPart;
    return rDot != kNone ? vPart > rPart : true;
  }
}
