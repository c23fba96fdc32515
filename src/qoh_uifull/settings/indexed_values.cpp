#include "settings/indexed_values.h"

#include "settings/number_text.h"
#include "settings/xml_string.h"

namespace {

constexpr std::size_t npos = std::u16string_view::npos;
constexpr int kDecimal = 10;

}  // namespace

bool IndexedValues::ValueText(std::u16string_view tag, std::u16string& unescaped,
                              std::u16string_view& value) const {
  value = {};
  const std::size_t opening = index_.FindOpening(tag);
  if (opening == npos) return false;
  const std::size_t closing = index_.FindClosing(tag);
  if (closing == npos) return false;
  const std::size_t valueStart = opening + tag.size() + 2;
  if (closing <= valueStart) return true;
  value = index_.text().substr(valueStart, closing - valueStart);
  if (value.find_first_of(u"&\\") != npos) {
    unescaped.assign(value);
    CXMLString::UnescapeEntities(unescaped);
    CXMLString::UnescapeBackslashes(unescaped);
    value = unescaped;
  }
  return true;
}

BOOL IndexedValues::GetInt(std::u16string_view tag, std::int32_t& value) const {
  std::u16string unescaped;
  std::u16string_view text;
  if (!ValueText(tag, unescaped, text)) {
    value = 0;
    return FALSE;
  }
  value = TextToInt(text, kDecimal);
  return TRUE;
}

std::int32_t IndexedValues::GetIntValue(std::u16string_view tag) const {
  std::int32_t value = 0;
  GetInt(tag, value);
  return value;
}

std::int32_t IndexedValues::GetListIntValue(std::u16string_view tag, std::int32_t number) const {
  if (number == 0) return GetIntValue(tag);
  return GetIntValue(std::u16string(tag) + IntToDecimalText(number));
}

BOOL IndexedValues::FindDouble(std::u16string_view tag, double& value) const {
  std::u16string unescaped;
  std::u16string_view text;
  if (!ValueText(tag, unescaped, text)) {
    value = 0.0;
    return FALSE;
  }
  value = TextToDouble(text);
  return TRUE;
}
