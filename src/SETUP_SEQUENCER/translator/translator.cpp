#include "translator/translator.h"

#include <cstdint>
#include <cstring>

#include "base/resources.h"
#include "base/strings.h"
#include "variant/setup_variant.h"

namespace {

constexpr char16_t kTextTableType[] = u"TRAD";
constexpr char16_t kAgreementType[] = u"LICENSE";
constexpr std::u16string_view kEntryOpening = u"<PTXT ID=\"";
constexpr std::u16string_view kEntryClosing = u"</PTXT>";
// Only the first two "\n" pairs of a text become line feeds.
constexpr int kMaxLineBreaks = 2;

// The bytes of a resource of `module`, or false when it has none of that type and id.
bool FindResourceBytes(HMODULE module, int id, const char16_t* type, const void*& bytes, DWORD& size) {
  const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), type);
  if (resource == nullptr) return false;
  const HGLOBAL loaded = LoadResource(module, resource);
  bytes = loaded ? LockResource(loaded) : nullptr;
  size = SizeofResource(module, resource);
  return bytes != nullptr;
}

// Turns the leading "\n" pairs into line feeds; answers how many it turned. A first backslash that opens the
// text or is not followed by n stops the turning (such a text is a path or a quoted backslash).
int ConvertLineBreaks(std::u16string& text) {
  int converted = 0;
  while (converted < kMaxLineBreaks) {
    const std::size_t backslash = text.find(u'\\');
    if (backslash == std::u16string::npos || backslash == 0 || backslash + 1 >= text.size() ||
        text[backslash + 1] != u'n') {
      break;
    }
    text.replace(backslash, 2, 1, u'\n');
    ++converted;
  }
  return converted;
}

}  // namespace

CTranslator::CTranslator() = default;

CTranslator::~CTranslator() = default;

void CTranslator::SelectLanguage(int languageIndex, HMODULE resourceModule) {
  languageIndex_ = languageIndex;
  resourceModule_ = resourceModule;
  const void* bytes = nullptr;
  DWORD size = 0;
  if (!FindResourceBytes(resourceModule, setup_variant::TextTableId(languageIndex), kTextTableType, bytes, size) &&
      !FindResourceBytes(resourceModule, setup_variant::FallbackTextTableId(), kTextTableType, bytes, size)) {
    return;  // no table at all: the present one stays
  }
  table_ = LoadUtf8Resource(bytes, size);
}

std::u16string CTranslator::GetText(std::u16string_view key, int* found) const {
  if (found) *found = 0;
  std::u16string opening(kEntryOpening);
  opening += key;
  opening += u'"';  // so that a key never matches a longer one
  const std::size_t entry = table_.find(opening);
  if (entry == std::u16string::npos) return {};
  const std::size_t textStart = table_.find(u'>', entry);
  if (textStart == std::u16string::npos) return {};
  const std::size_t textEnd = table_.find(kEntryClosing, textStart);
  if (textEnd == std::u16string::npos) return {};

  std::u16string text = table_.substr(textStart + 1, textEnd - textStart - 1);
  const int lineBreaks = ConvertLineBreaks(text);
  if (found) *found = 1 + lineBreaks;
  return text;
}

std::u16string CTranslator::GetLicenseText() const {
  const int id = setup_variant::AgreementTextId(languageIndex_);
  const void* bytes = nullptr;
  DWORD size = 0;
  if (id == 0 || !FindResourceBytes(resourceModule_, id, kAgreementType, bytes, size)) return {};
  return LoadUtf8Resource(bytes, size);
}

std::u16string CTranslator::LoadUtf8Resource(const void* bytes, DWORD size) {
  if (bytes == nullptr || size == 0) return {};
  const char* text = static_cast<const char*>(bytes);
  const void* nul = std::memchr(text, '\0', size);
  const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : size;
  if (length == 0 || length > static_cast<std::size_t>(INT32_MAX)) return {};
  const int count = static_cast<int>(length);
  const int wideCount = MultiByteToWideChar(CP_UTF8, 0, text, count, nullptr, 0);
  if (wideCount <= 0) return {};
  std::u16string wide(static_cast<std::size_t>(wideCount), u'\0');
  if (MultiByteToWideChar(CP_UTF8, 0, text, count, wide.data(), wideCount) != wideCount) return {};
  return wide;
}
