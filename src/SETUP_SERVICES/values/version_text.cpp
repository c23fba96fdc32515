#include "version_text.h"

#include <array>
#include <string_view>

namespace {

constexpr std::size_t kDigitsPerPart = 3;

std::array<std::int32_t*, 4> PartsOf(VersionRecord& version) {
  return {&version.major, &version.minor, &version.build, &version.revision};
}

std::array<std::int32_t, 4> PartsOf(const VersionRecord& version) {
  return {version.major, version.minor, version.build, version.revision};
}

std::int32_t LeadingNumber(std::u16string_view part) {
  std::int32_t number = 0;
  for (std::size_t i = 0; i < part.size() && i < kDigitsPerPart && part[i] >= u'0' && part[i] <= u'9'; ++i) {
    number = number * 10 + (part[i] - u'0');
  }
  return number;
}

std::u16string DecimalText(std::int32_t number) {
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

void ReadVersionText(const WCHAR* text, VersionRecord& version) {
  if (!text || !*text) return;
  version = VersionRecord{};
  std::u16string_view rest(text);
  if (rest.find(u'.') == std::u16string_view::npos) return;
  for (std::int32_t* part : PartsOf(version)) {
    const std::size_t dot = rest.find(u'.');
    *part = LeadingNumber(rest.substr(0, dot));
    if (dot == std::u16string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
}

int CompareVersionRecords(const VersionRecord& a, const VersionRecord& b) {
  const auto left = PartsOf(a);
  const auto right = PartsOf(b);
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
  }
  return 0;
}

std::u16string VersionRecordText(const VersionRecord& version) {
  const auto parts = PartsOf(version);
  std::u16string text;
  if (parts[0] == 0) return text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      if (parts[i] == 0) break;
      text += u'.';
    }
    text += parts[i] >= 1000 ? u"0" : DecimalText(parts[i]);
  }
  return text;
}
