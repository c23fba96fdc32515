#include "entry/printer_event_location.h"

namespace {

constexpr char16_t kTagStart = u'<';
constexpr char16_t kTagLetter = u'J';  // the first letter of "JIVFYK"

}  // namespace

std::optional<std::u16string> FindLocationTagValue(std::u16string_view location, std::u16string_view key) {
  std::optional<std::u16string> found;
  // Up to the second-to-last character: a tag start needs the letter after it.
  for (std::size_t at = 0; at + 1 < location.size(); ++at) {
    if (location[at] != kTagStart || location[at + 1] != kTagLetter) continue;
    const std::size_t nameEnd = location.find(u'>', at + 1);
    if (nameEnd == std::u16string_view::npos) break;
    const std::size_t keyEnd = location.find(u'=', nameEnd + 1);
    if (keyEnd == std::u16string_view::npos) break;
    if (location.substr(nameEnd + 1, keyEnd - nameEnd - 1) != key) continue;
    const std::u16string_view rest = location.substr(keyEnd + 1);
    const std::u16string_view value = rest.substr(0, rest.find(kTagStart));
    found = std::u16string(value.substr(0, kLocationTagValueChars));
  }
  return found;
}
