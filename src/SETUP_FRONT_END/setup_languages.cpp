/*
 * Holds the twenty languages the setup offers, in the order the user sees them. Each lookup by
 * index scans the table from the start and answers "" or 0 when the index is absent.
 */
#include "setup_languages.h"

namespace {

// The entries follow display order, not index order; for example, 18 ("us") comes fourth, right
// after "de".
constexpr std::array<SetupLanguage, SetupLanguageTable::kCount> kLanguages = {{
    {1, 164, u"cz"},  {2, 165, u"da"},  {3, 166, u"de"},  {18, 181, u"us"}, {4, 167, u"uk"},
    {5, 168, u"es"},  {7, 170, u"fi"},  {6, 169, u"fr"},  {9, 172, u"it"},  {11, 174, u"ko"},
    {8, 171, u"hu"},  {12, 175, u"nl"}, {10, 173, u"ja"}, {13, 176, u"no"}, {14, 177, u"pl"},
    {15, 178, u"pt"}, {16, 179, u"ru"}, {17, 180, u"sv"}, {19, 182, u"zs"}, {20, 183, u"zt"},
}};

const SetupLanguage* Find(std::int32_t index) {
  for (const SetupLanguage& language : kLanguages) {
    if (language.index == index) return &language;
  }
  return nullptr;
}

}  // namespace

const std::array<SetupLanguage, SetupLanguageTable::kCount>& SetupLanguageTable::Entries() { return kLanguages; }

const char16_t* SetupLanguageTable::GetLanguageCode(std::int32_t index) {
  const SetupLanguage* language = Find(index);
  return language ? language->code : u"";
}

std::uint32_t SetupLanguageTable::NameStringId(std::int32_t index) {
  const SetupLanguage* language = Find(index);
  return language ? language->nameStringId : 0;
}

// In the table, these indexes carry the codes "ja", "ko", "zs" and "zt".
bool IsAsianSetupLanguage(std::int32_t index) { return index == 10 || index == 11 || index == 19 || index == 20; }
