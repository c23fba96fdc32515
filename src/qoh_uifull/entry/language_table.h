#pragma once
// The driver's languages by language index 0..20: the two-letter code that names each language DLL and
// help file, and the language bit (1 shifted left by the index) that printer data "Language" and the
// description's language masks keep. Index 0, "en", is the fallback language.

#include <array>
#include <cstdint>
#include <string_view>

struct LanguageRow {
  char16_t code[4];  // two letters and a terminating zero
  std::uint32_t bit;
};

inline constexpr int kLanguageCount = 21;
inline constexpr int kFallbackLanguage = 0;

inline constexpr std::array<LanguageRow, kLanguageCount> LanguageTable = {{
    {u"en", 0x1},     {u"fr", 0x2},     {u"us", 0x4},      {u"de", 0x8},    {u"nl", 0x10},    {u"it", 0x20},
    {u"pt", 0x40},    {u"da", 0x80},    {u"sv", 0x100},    {u"es", 0x200},  {u"no", 0x400},   {u"fi", 0x800},
    {u"pl", 0x1000},  {u"cz", 0x2000},  {u"hu", 0x4000},   {u"zs", 0x8000}, {u"zt", 0x10000}, {u"ja", 0x20000},
    {u"la", 0x40000}, {u"ru", 0x80000}, {u"ko", 0x100000},
}};

constexpr bool IsLanguageIndex(int index) { return index >= 0 && index < kLanguageCount; }

// The index itself when it names a row, else the fallback language.
constexpr int LanguageIndexOrFallback(int index) { return IsLanguageIndex(index) ? index : kFallbackLanguage; }

constexpr std::u16string_view LanguageCode(int index) {
  return LanguageTable[static_cast<std::size_t>(LanguageIndexOrFallback(index))].code;
}
