/*
 * Builds the short dotted version the wizard shows: numbers are written in order until the first
 * zero, and any number above 999 is written as "0".
 */
#include "panel/dotted_version.h"

#include <string>

namespace {

// Larger numbers do not fit the short form's fields.
constexpr std::int32_t kLargestShownNumber = 999;

}  // namespace

std::u16string DottedVersionText(const VersionRecord& version) {
  std::u16string text;
  for (const std::int32_t number : {version.major, version.minor, version.build, version.revision}) {
    if (number == 0) break;
    if (!text.empty()) text += u'.';
    const std::string digits = number > kLargestShownNumber ? "0" : std::to_string(number);
    text.append(digits.begin(), digits.end());
  }
  return text;
}
