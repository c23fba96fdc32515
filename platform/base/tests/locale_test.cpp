#include "base/locale.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/seams.h"
#include "base/winplat.h"
#include "spawned_peer.h"
#include "testing/machine_root_fixture.h"

namespace {

class Locale : public winplat::testing::MachineRootTest {
 protected:
  static std::u16string info(LCID locale, LCTYPE type) {
    WCHAR buffer[128];
    const int length = GetLocaleInfoW(locale, type, buffer, 128);
    return length > 0 ? std::u16string(buffer, static_cast<std::size_t>(length - 1)) : u"<failed>";
  }
  static DWORD number(LCID locale, LCTYPE type) {
    DWORD value = 0xDEAD;
    EXPECT_EQ(GetLocaleInfoW(locale, type | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&value), 2), 2);
    return value;
  }
};

TEST_F(Locale, DefaultsAreUsEnglish) {
  EXPECT_EQ(GetUserDefaultUILanguage(), 0x0409);
  EXPECT_EQ(GetSystemDefaultUILanguage(), 0x0409);
  EXPECT_EQ(GetUserDefaultLangID(), 0x0409);
  EXPECT_EQ(GetUserDefaultLCID(), 0x0409u);
  EXPECT_EQ(GetUserGeoID(GEOCLASS_NATION), 244);
  EXPECT_EQ(GetUserGeoID(GEOCLASS_REGION), GEOID_NOT_AVAILABLE);

  const struct {
    LCTYPE type;
    const char16_t* text;
  } cases[] = {
      {LOCALE_IMEASURE, u"1"},           {LOCALE_SDECIMAL, u"."},          {LOCALE_STHOUSAND, u","},
      {LOCALE_SISO639LANGNAME, u"en"},   {LOCALE_SISO3166CTRYNAME, u"US"}, {LOCALE_ILANGUAGE, u"0409"},
      {LOCALE_SENGLANGUAGE, u"English"}, {LOCALE_SNAME, u"en-US"},         {LOCALE_IDEFAULTANSICODEPAGE, u"1252"}};
  for (const auto& c : cases) EXPECT_EQ(info(LOCALE_USER_DEFAULT, c.type), c.text) << c.type;
  EXPECT_EQ(number(LOCALE_USER_DEFAULT, LOCALE_IMEASURE), 1u);
  EXPECT_EQ(number(LOCALE_USER_DEFAULT, LOCALE_ILANGUAGE), 0x0409u);
}

TEST_F(Locale, SizeRulesAndRefusals) {
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SENGLANGUAGE, nullptr, 0), 8) << "size with the terminator";
  WCHAR buffer[8];
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SENGLANGUAGE, buffer, 7), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IMEASURE | LOCALE_RETURN_NUMBER, nullptr, 0), 2);
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL | LOCALE_RETURN_NUMBER, buffer, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, 0x7777, buffer, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
  EXPECT_EQ(GetLocaleInfoW(0x0C0C, LOCALE_SDECIMAL, buffer, 8), 0) << "a locale outside the table";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(Locale, SeamChangesTheUserAndSystemLocales) {
  winplat::seams::LocaleProfile german;
  german.user_locale = 0x0407;
  german.user_ui_language = 0x0407;
  german.nation = 94;
  winplat::seams::set_locale(german);
  EXPECT_EQ(GetUserDefaultUILanguage(), 0x0407);
  EXPECT_EQ(GetUserDefaultLangID(), 0x0407);
  EXPECT_EQ(GetSystemDefaultLangID(), 0x0409) << "the system locale stays";
  EXPECT_EQ(GetUserGeoID(GEOCLASS_NATION), 94);
  EXPECT_EQ(number(LOCALE_USER_DEFAULT, LOCALE_IMEASURE), 0u) << "metric";
  EXPECT_EQ(info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), u",");
  EXPECT_EQ(info(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND), u".");
  EXPECT_EQ(number(LOCALE_SYSTEM_DEFAULT, LOCALE_IMEASURE), 1u);
  EXPECT_EQ(info(0x0009, LOCALE_SISO3166CTRYNAME), u"US") << "a language alone takes its first country";
  EXPECT_EQ(info(0x0411, LOCALE_SISO639LANGNAME), u"ja");
}

struct Group {
  LGRPID id;
  std::u16string id_text;
  std::u16string name;
  DWORD flags;
};

BOOL CALLBACK collect(LGRPID id, LPWSTR id_text, LPWSTR name, DWORD flags, LONG_PTR param) {
  auto* groups = reinterpret_cast<std::vector<Group>*>(param);
  groups->push_back({id, id_text, name, flags});
  return groups->size() < 100;
}

BOOL CALLBACK stop_at_first(LGRPID, LPWSTR, LPWSTR, DWORD, LONG_PTR param) {
  ++*reinterpret_cast<int*>(param);
  return FALSE;
}

TEST_F(Locale, LanguageGroups) {
  winplat::seams::LocaleProfile profile;
  profile.installed_language_groups &= ~(1u << LGRPID_JAPANESE);
  winplat::seams::set_locale(profile);

  std::vector<Group> supported;
  ASSERT_TRUE(EnumSystemLanguageGroupsW(collect, LGRPID_SUPPORTED, reinterpret_cast<LONG_PTR>(&supported)));
  ASSERT_EQ(supported.size(), 17u);
  EXPECT_EQ(supported[LGRPID_JAPANESE - 1].name, u"Japanese");
  EXPECT_EQ(supported[LGRPID_JAPANESE - 1].flags, LGRPID_SUPPORTED);
  EXPECT_EQ(supported[LGRPID_KOREAN - 1].flags, LGRPID_INSTALLED);
  EXPECT_EQ(supported[LGRPID_SIMPLIFIED_CHINESE - 1].id_text, u"a");

  std::vector<Group> installed;
  ASSERT_TRUE(EnumSystemLanguageGroupsW(collect, LGRPID_INSTALLED, reinterpret_cast<LONG_PTR>(&installed)));
  EXPECT_EQ(installed.size(), 16u);
  for (const auto& group : installed) EXPECT_NE(group.id, LGRPID_JAPANESE);

  int calls = 0;
  ASSERT_TRUE(EnumSystemLanguageGroupsW(stop_at_first, LGRPID_SUPPORTED, reinterpret_cast<LONG_PTR>(&calls)));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(EnumSystemLanguageGroupsW(collect, 3, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
}

TEST_F(Locale, ChildProcessesSeeTheSeams) {
  winplat::seams::LocaleProfile japanese;
  japanese.user_locale = 0x0411;
  japanese.user_ui_language = 0x0411;
  japanese.nation = 122;
  winplat::seams::set_locale(japanese);
  winplat::seams::set_user_name(u"Operator");
  winplat::seams::OsProfile eight;
  eight.major = 6;
  eight.minor = 2;
  eight.build = 9200;
  winplat::seams::set_os_profile(eight);

  winplat::testing::SpawnedPeer peer("locale_peer_report", {});
  std::map<std::string, std::string> seen;
  while (const auto line = peer.read_line()) {
    const auto space = line->find(' ');
    seen[line->substr(0, space)] = line->substr(space + 1);
  }
  EXPECT_EQ(peer.wait(), 0);
  EXPECT_EQ(seen["ui_language"], std::to_string(0x0411));
  EXPECT_EQ(seen["user_locale"], std::to_string(0x0411));
  EXPECT_EQ(seen["nation"], "122");
  EXPECT_EQ(seen["measure"], "0");
  EXPECT_EQ(seen["user"], "Operator");
  EXPECT_EQ(seen["version"], "6.2.9200");
}

}  // namespace
