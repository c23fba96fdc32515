#pragma once
// The job parameter string read back as the graphics DLL reads it: every code unit lowered by one, a value
// running from "<tag>" to the next "<", "&lt;" and then "&amp;" decoded.

#include <optional>
#include <string>
#include <string_view>

#include "entry/job_parameter_items.h"

namespace job_parameter_test {

inline void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

inline std::u16string DecodeEntities(std::u16string text) {
  ReplaceAll(text, u"&lt;", u"<");
  ReplaceAll(text, u"&amp;", u"&");
  return text;
}

// The value of "<tag>" in the lowered text; nothing when the tag or its end is missing.
inline std::optional<std::u16string> ReadValue(std::u16string_view text, char16_t tag) {
  const char16_t open[] = {u'<', tag, u'>'};
  const std::size_t at = text.find(std::u16string_view(open, 3));
  if (at == std::u16string_view::npos) return std::nullopt;
  const std::size_t end = text.find(u'<', at + 3);
  if (end == std::u16string_view::npos) return std::nullopt;
  return DecodeEntities(std::u16string(text.substr(at + 3, end - at - 3)));
}

// The stored string as the reader sees it: up to its first zero code unit, lowered.
inline std::u16string ReadStored(std::u16string_view stored) {
  return LowerParameterString(stored.substr(0, std::min(stored.find(u'\0'), stored.size())));
}

}  // namespace job_parameter_test
