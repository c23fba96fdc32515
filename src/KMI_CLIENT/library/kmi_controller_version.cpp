#include "kmi_controller_version.h"

#include <cstddef>

namespace kmi {
namespace {

constexpr std::size_t kPositions[] = {0, 4, 6, 11};

// The decimal digits at `position`, up to the next non-digit; 0 when there are none. Large values stop
// growing rather than overflow.
std::int32_t number_at(std::string_view text, std::size_t position) {
  std::int64_t value = 0;
  for (std::size_t i = position; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value < INT32_MAX) value = value * 10 + (text[i] - '0');
  }
  return value > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(value);
}

}  // namespace

ControllerVersion parse_controller_version(std::string_view text) {
  ControllerVersion version;
  for (std::size_t i = 0; i < version.numbers.size(); ++i) {
    if (text.size() > kPositions[i]) version.numbers[i] = number_at(text, kPositions[i]);
  }
  return version;
}

}  // namespace kmi
