#include "entry/version_string.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/version.h"

namespace {

// "\StringFileInfo\<language><code page>\<key>", both in four lower-case hex digits.
std::u16string StringPath(WORD language, WORD codePage, const WCHAR* key) {
  char block[9];
  std::snprintf(block, sizeof block, "%04x%04x", language, codePage);
  std::u16string path = u"\\StringFileInfo\\";
  for (const char* c = block; *c; ++c) path += static_cast<char16_t>(*c);
  return path + u"\\" + key;
}

}  // namespace

std::u16string GetVersionString(const WCHAR* path, const WCHAR* key) {
  std::u16string text = kVersionUnavailable;
  DWORD handle = 0;
  const DWORD size = path && key ? GetFileVersionInfoSizeW(path, &handle) : 0;
  if (size == 0) return text;
  std::vector<BYTE> block(size);
  if (!GetFileVersionInfoW(path, 0, size, block.data())) return text;
  LPVOID translations = nullptr;
  UINT translationBytes = 0;
  if (!VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &translations, &translationBytes)) return text;
  for (UINT offset = 0; offset + 2 * sizeof(WORD) <= translationBytes; offset += 2 * sizeof(WORD)) {
    WORD pair[2];
    std::memcpy(pair, static_cast<const BYTE*>(translations) + offset, sizeof pair);
    LPVOID value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), StringPath(pair[0], pair[1], key).c_str(), &value, &length)) break;
    // The length counts the terminator; a value without one ends with the length.
    const auto* characters = static_cast<const WCHAR*>(value);
    text.assign(characters, std::find(characters, characters + length, u'\0'));
  }
  return text;
}
