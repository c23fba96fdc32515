#include "profiles/custom_size_list_file.h"

#include <algorithm>

#include "settings/number_text.h"
#include "settings/xml_managment.h"

namespace {

constexpr std::u16string_view kDeclaration = u"?xml version=\"1.0\" encoding=\"UTF-8\"?";
constexpr std::u16string_view kListTag = u"CustomSizeList";
constexpr std::u16string_view kSizeTag = u"CustomPaper";
constexpr std::u16string_view kNameTag = u"PaperName";
constexpr std::u16string_view kWidthMmTag = u"WidthMm";
constexpr std::u16string_view kLengthMmTag = u"LengthMm";
constexpr std::u16string_view kWidthInchTag = u"WidthInc";
constexpr std::u16string_view kLengthInchTag = u"LengthInc";
constexpr std::u16string_view kUnitsTag = u"iUnits";
constexpr std::size_t kNameChars = kCustomSizeNameChars - 1;
constexpr int kDecimal = 10;

std::u16string OpeningTag(std::u16string_view tag) { return u"<" + std::u16string(tag) + u">"; }
std::u16string ClosingTag(std::u16string_view tag) { return u"</" + std::u16string(tag) + u">"; }

// The reader unescapes the whole element (entities, then backslashes) and the name's entities once more.
std::u16string EscapedName(std::u16string name) {
  CXMLString::EscapeEntities(name);
  CXMLString::EscapeBackslashes(name);
  CXMLString::EscapeEntities(name);
  return name;
}

void AddSize(CXMLManagment& text, const CustomSizeRecord& size) {
  text.OpenElement(kSizeTag);
  text.AddElement(kNameTag, EscapedName(RecordName(size)));
  text.AddInt(kWidthMmTag, size.width);
  text.AddInt(kLengthMmTag, size.length);
  text.AddInt(kWidthInchTag, size.widthInch);
  text.AddInt(kLengthInchTag, size.lengthInch);
  text.AddInt(kUnitsTag, size.flagWord);
  text.CloseElement(kSizeTag);
}

// The number after the element's first opening tag, read as far as it goes; 0 without the element.
std::int32_t NumberOf(std::u16string_view body, std::u16string_view tag) {
  const std::u16string opening = OpeningTag(tag);
  const std::size_t at = body.find(opening);
  if (at == std::u16string_view::npos) return 0;
  return TextToInt(body.substr(at + opening.size()), kDecimal);
}

// The text between the element's first opening tag and the closing tag after it; empty without them.
std::u16string TextOf(std::u16string_view body, std::u16string_view tag) {
  const std::u16string opening = OpeningTag(tag);
  const std::size_t at = body.find(opening);
  if (at == std::u16string_view::npos) return {};
  const std::size_t start = at + opening.size();
  const std::size_t end = body.find(ClosingTag(tag), start);
  if (end == std::u16string_view::npos) return {};
  return std::u16string(body.substr(start, end - start));
}

CustomSizeRecord ReadSize(std::u16string body) {
  CXMLString::UnescapeEntities(body);
  CXMLString::UnescapeBackslashes(body);
  std::u16string name = TextOf(body, kNameTag);
  CXMLString::UnescapeEntities(name);
  CustomSizeRecord size{};
  std::copy_n(name.begin(), std::min(name.size(), kNameChars), size.name);
  size.width = NumberOf(body, kWidthMmTag);
  size.length = NumberOf(body, kLengthMmTag);
  size.widthInch = NumberOf(body, kWidthInchTag);
  size.lengthInch = NumberOf(body, kLengthInchTag);
  size.flagWord = NumberOf(body, kUnitsTag);
  return size;
}

}  // namespace

std::u16string BuildCustomSizeExportText(std::span<const CustomSizeRecord> shared,
                                         std::span<const CustomSizeRecord> local) {
  CXMLManagment text;
  text.OpenElement(kDeclaration);
  text.OpenElement(kListTag);
  for (const CustomSizeRecord& size : shared) AddSize(text, size);
  for (const CustomSizeRecord& size : local) AddSize(text, size);
  text.CloseElement(kListTag);
  return text.GetText();
}

bool ParseCustomSizeImportText(std::u16string_view text, CustomSizeImportList& import) {
  const std::u16string opening = OpeningTag(kSizeTag);
  const std::u16string closing = ClosingTag(kSizeTag);
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(opening, from);
    if (at == std::u16string_view::npos) break;
    const std::size_t bodyStart = at + opening.size();
    const std::size_t end = text.find(closing, bodyStart);
    // A size without its end was cut; more sizes than two full lists were never exported.
    if (end == std::u16string_view::npos || import.count == kImportedCustomSizeCapacity) return false;
    ImportedCustomSize& size = import.entries[static_cast<std::size_t>(import.count++)];
    size.record = ReadSize(std::u16string(text.substr(bodyStart, end - bodyStart)));
    size.status = ImportStatus::Accepted;
    from = end + closing.size();
  }
  // A file that opens its list and does not close it after its last size was cut between two sizes.
  if (text.find(OpeningTag(kListTag)) != std::u16string_view::npos &&
      text.find(ClosingTag(kListTag), from) == std::u16string_view::npos)
    return false;
  return import.count > 0;
}
