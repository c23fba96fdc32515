#include "entry/job_parameter_items.h"

#include "settings/xml_managment.h"
#include "settings/xml_string.h"

namespace {

constexpr char16_t kNonCharacter = 0xFFFF;
constexpr char16_t kReplacementCharacter = 0xFFFD;

}  // namespace

std::u16string EscapeParameterEntities(std::u16string_view value) {
  std::u16string escaped;
  escaped.reserve(value.size());
  for (const char16_t c : value) {
    if (c == u'&')
      escaped += u"&amp;";
    else if (c == u'<')
      escaped += u"&lt;";
    else
      escaped += c;
  }
  return escaped;
}

std::u16string MakeTaggedItem(char16_t tag, std::u16string_view value) {
  CXMLManagment item;
  item.AddElement(std::u16string_view(&tag, 1), EscapeParameterEntities(value));
  return item.GetText();
}

std::u16string MakeTaggedIntItem(char16_t tag, std::int32_t value) {
  return MakeTaggedItem(tag, CXMLManagment::IntToString(value));
}

void AppendTaggedItem(std::u16string& text, char16_t tag, std::u16string_view value) {
  text += MakeTaggedItem(tag, value);
}

void AppendTaggedIntItem(std::u16string& text, char16_t tag, std::int32_t value) {
  text += MakeTaggedIntItem(tag, value);
}

std::u16string QuoteForTicket(std::u16string_view value) {
  std::u16string quoted;
  quoted.reserve(value.size());
  for (const char16_t c : value)
    if (c != u'\r' && c != u'\n') quoted += c;
  CXMLString::EscapeQuotes(quoted);
  return quoted;
}

std::u16string RaiseParameterString(std::u16string_view text) {
  std::u16string stored(text);
  for (char16_t& c : stored) c = static_cast<char16_t>((c == kNonCharacter ? kReplacementCharacter : c) + 1);
  return stored;
}

std::u16string LowerParameterString(std::u16string_view stored) {
  std::u16string text(stored);
  for (char16_t& c : text) c = static_cast<char16_t>(c - 1);
  return text;
}
