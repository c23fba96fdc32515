#include "settings/devmode_bounded_copy.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
// A record shorter than this does not even say how long it is.
constexpr std::size_t kSizeFieldsEnd = offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD);
}  // namespace

std::unique_ptr<DriverDevMode> BoundedDevModeCopy(const DEVMODEW* source, std::size_t available) {
  if (!source || available < kSizeFieldsEnd) return nullptr;
  std::unique_ptr<DriverDevMode> copy(new (std::nothrow) DriverDevMode);
  if (!copy) return nullptr;
  std::memset(static_cast<void*>(copy.get()), 0, sizeof *copy);
  const std::size_t claimed = std::size_t{source->dmSize} + source->dmDriverExtra;
  std::memcpy(static_cast<void*>(copy.get()), source, std::min({claimed, available, sizeof(DriverDevMode)}));
  return copy;
}
