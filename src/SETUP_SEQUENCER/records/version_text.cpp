/*
 * Formats a version record as dotted decimal UTF-16 text, major first.
 */
#include <string>

#include "records/service_access.h"

std::u16string VersionText(const VersionRecord& version) {
  const std::string text = std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                           std::to_string(version.build) + "." + std::to_string(version.revision);
  // Digits and dots are plain ASCII, so each byte widens to exactly one UTF-16 character.
  return std::u16string(text.begin(), text.end());
}
