#include "settings/xml_managment.h"

#include "settings/number_text.h"

namespace {

constexpr std::size_t npos = std::u16string_view::npos;

bool IsWhiteSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Where "<" + tag starts a start tag: the tag name must end there, so "Item" never finds "<Items".
std::size_t FindStartTag(std::u16string_view text, std::u16string_view tag) {
  for (std::size_t hit = text.find(u'<'); hit != npos; hit = text.find(u'<', hit + 1)) {
    if (text.substr(hit + 1, tag.size()) != tag) continue;
    const std::size_t nameEnd = hit + 1 + tag.size();
    if (nameEnd == text.size() || IsWhiteSpace(text[nameEnd]) || text[nameEnd] == u'>' || text[nameEnd] == u'/')
      return hit;
  }
  return npos;
}

// Walks the attributes of a start tag (the text after the tag name, without the closing ">").
class AttributeReader {
 public:
  explicit AttributeReader(std::u16string_view attributes) : rest_(attributes) {
    if (!rest_.empty() && rest_.back() == u'/') rest_.remove_suffix(1);
  }

  // The value of the named attribute: a quoted value ends at its closing quotation mark, an unquoted
  // one at white space.
  bool Find(std::u16string_view name, std::u16string_view& value) {
    while (SkipWhiteSpace()) {
      const std::u16string_view attributeName = TakeWhile([](char16_t c) { return !IsWhiteSpace(c) && c != u'='; });
      SkipWhiteSpace();
      if (rest_.empty() || rest_.front() != u'=') continue;  // an attribute without a value
      rest_.remove_prefix(1);
      SkipWhiteSpace();
      const std::u16string_view attributeValue = TakeValue();
      if (attributeName == name) {
        value = attributeValue;
        return true;
      }
    }
    return false;
  }

 private:
  // False when nothing is left.
  bool SkipWhiteSpace() {
    TakeWhile(IsWhiteSpace);
    return !rest_.empty();
  }

  template <typename Predicate>
  std::u16string_view TakeWhile(Predicate predicate) {
    std::size_t length = 0;
    while (length < rest_.size() && predicate(rest_[length])) ++length;
    const std::u16string_view taken = rest_.substr(0, length);
    rest_.remove_prefix(length);
    return taken;
  }

  std::u16string_view TakeValue() {
    if (rest_.empty() || (rest_.front() != u'"' && rest_.front() != u'\'')) {
      return TakeWhile([](char16_t c) { return !IsWhiteSpace(c); });
    }
    const char16_t quote = rest_.front();
    rest_.remove_prefix(1);
    const std::u16string_view value = TakeWhile([quote](char16_t c) { return c != quote; });
    if (!rest_.empty()) rest_.remove_prefix(1);  // the closing quotation mark
    return value;
  }

  std::u16string_view rest_;
};

}  // namespace

CXMLManagment::CXMLManagment(std::u16string_view initialText) { SetText(initialText); }

BOOL CXMLManagment::GetInt(std::u16string_view tag, std::int32_t& value) const {
  std::u16string valueText;
  if (!GetValue(tag, valueText)) {
    value = 0;
    return FALSE;
  }
  value = TextToInt(valueText, radix);
  return TRUE;
}

std::int32_t CXMLManagment::GetIntValue(std::u16string_view tag) const {
  std::int32_t value;
  GetInt(tag, value);
  return value;
}

double CXMLManagment::GetDouble(std::u16string_view tag) const {
  double value;
  FindDouble(tag, value);
  return value;
}

BOOL CXMLManagment::FindDouble(std::u16string_view tag, double& value) const {
  std::u16string valueText;
  if (!GetValue(tag, valueText)) {
    value = 0.0;
    return FALSE;
  }
  value = TextToDouble(valueText);
  return TRUE;
}

std::int32_t CXMLManagment::GetFirstIndexedInt(std::u16string_view tag) {
  counter = 0;
  return GetIntValue(tag);
}

std::int32_t CXMLManagment::GetNextIndexedInt(std::u16string_view tag) {
  ++counter;
  return GetIntValue(IndexedTag(tag));
}

std::int32_t CXMLManagment::ReadIntPair(std::u16string_view firstTag, std::u16string_view secondTag,
                                        std::int32_t& secondValue) {
  counter = 0;
  secondValue = GetIntValue(secondTag);
  return GetIntValue(firstTag);
}

std::int32_t CXMLManagment::GetNextIndexedIntPair(std::u16string_view firstTag, std::u16string_view secondTag,
                                                  std::int32_t& secondValue) {
  ++counter;
  secondValue = GetIntValue(IndexedTag(secondTag));
  return GetIntValue(IndexedTag(firstTag));
}

std::u16string CXMLManagment::NextIndexedTag(std::u16string_view tag) {
  ++counter;
  return IndexedTag(tag);
}

std::u16string CXMLManagment::NextIndexedTagPair(std::u16string_view firstTag, std::u16string& secondTag) {
  ++counter;
  secondTag = IndexedTag(secondTag);
  return IndexedTag(firstTag);
}

BOOL CXMLManagment::GetAttribute(std::u16string_view tag, std::u16string_view attribute, std::u16string& value) const {
  const std::u16string_view view(text);
  const std::size_t start = FindStartTag(view, tag);
  if (start == npos) return FALSE;
  const std::size_t end = view.find(u'>', start);
  if (end == npos) return FALSE;
  const std::size_t attributesStart = start + 1 + tag.size();
  AttributeReader reader(view.substr(attributesStart, end - attributesStart));
  std::u16string_view found;
  if (!reader.Find(attribute, found)) return FALSE;
  value.assign(found);
  return TRUE;
}

void CXMLManagment::AddElement(std::u16string_view tag, std::u16string_view value) {
  OpenElement(tag);
  AppendText(value);
  CloseElement(tag);
}

void CXMLManagment::AddInt(std::u16string_view tag, std::int32_t value) { AddElement(tag, IntToString(value)); }

void CXMLManagment::AddInt(std::u16string_view tag, std::uint32_t value) {
  AddInt(tag, static_cast<std::int32_t>(value));
}

void CXMLManagment::AddDouble(std::u16string_view tag, double value) { AddElement(tag, DoubleToTrimmedText(value)); }

void CXMLManagment::AddFirstIndexedInt(std::u16string_view tag, std::int32_t value) {
  counter = 0;
  AddInt(tag, value);
}

void CXMLManagment::AddNextIndexedInt(std::u16string_view tag, std::int32_t value) {
  ++counter;
  AddInt(IndexedTag(tag), value);
}

void CXMLManagment::AddIntPair(std::u16string_view firstTag, std::int32_t firstValue, std::u16string_view secondTag,
                               std::int32_t secondValue) {
  counter = 0;
  AddInt(firstTag, firstValue);
  AddInt(secondTag, secondValue);
}

void CXMLManagment::AddNextIndexedIntPair(std::u16string_view firstTag, std::int32_t firstValue,
                                          std::u16string_view secondTag, std::int32_t secondValue) {
  ++counter;
  AddInt(IndexedTag(firstTag), firstValue);
  AddInt(IndexedTag(secondTag), secondValue);
}

void CXMLManagment::OpenElement(std::u16string_view tag) { text.append(u"<").append(tag).append(u">"); }

void CXMLManagment::CloseElement(std::u16string_view tag) { text.append(u"</").append(tag).append(u">"); }

std::u16string CXMLManagment::IntToString(std::int32_t value) { return IntToDecimalText(value); }

std::u16string CXMLManagment::IndexedTag(std::u16string_view tag) const {
  std::u16string indexed(tag);
  indexed += IntToString(counter);
  return indexed;
}
