#include "product_texts.h"

#include <vector>

#include "base/resources.h"
#include "base/version.h"

namespace product_info {
namespace {

constexpr const char16_t* kStringBlock = u"\\StringFileInfo\\040904B0\\";

// A string value of the module's own version resource (loaded, so no file is read again).
std::optional<std::u16string> version_string(HMODULE module, std::u16string_view name) {
  const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(VS_VERSION_INFO), RT_VERSION);
  const HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return std::nullopt;
  // VerQueryValueW may write into the block it reads, so it gets a copy.
  const auto* first = static_cast<const std::uint8_t*>(data);
  std::vector<std::uint8_t> block(first, first + SizeofResource(module, resource));
  const std::u16string path = kStringBlock + std::u16string(name);
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || !value) return std::nullopt;
  std::u16string text(static_cast<const char16_t*>(value), length);
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

// The build: the last number of the file version.
std::optional<std::u16string> build_number(HMODULE module) {
  auto version = version_string(module, u"FileVersion");
  if (!version) return std::nullopt;
  return version->substr(version->find_last_of(u'.') + 1);
}

}  // namespace

std::optional<std::u16string> product_text(HMODULE module, int number) {
  std::optional<std::u16string> text;
  switch (number) {
    case 1: text = version_string(module, u"ProductName"); break;
    case 2: text = version_string(module, u"ProductVersion"); break;
    case 3: text = u"Copyright \u00A9 2026"; break;
    case 4: text = version_string(module, u"CompanyName"); break;
    case 5: text = u"All rights reserved."; break;
    case 6: text = version_string(module, u"FileDescription"); break;
    case 7: text = build_number(module); break;
    default: break;
  }
  if (text && text->size() > kMaxTextLength) text->resize(kMaxTextLength);
  return text;
}

}  // namespace product_info
