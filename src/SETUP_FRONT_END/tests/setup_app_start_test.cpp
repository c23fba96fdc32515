// What the setup program settles while it starts, in this process: the language of the session (stored, the
// system's, or English (US) when neither can be offered), the languages offered, the product text and the
// folder that "Driver only" copies.

#include "setup_app.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/seams.h"
#include "front_end_test_support.h"

namespace {

using namespace dorvan_test;

// Clearing the four East Asian groups, 0xF << 7 = 0x780, from 0x3FFFE gives 0x3F87E, the mask used
// in the no-fonts case.
constexpr DWORD kAllGroups = 0x3FFFE;
constexpr DWORD kEastAsianGroups = 0xFu << 7;  // Japanese, Korean, traditional and simplified Chinese

using SetupAppStartTest = FrontEndTest;

// One start of the program: the stored language, the Windows language and font setup, the index
// expected, and lines that must appear in the log.
struct LanguageCase {
  const char* what;
  std::int32_t stored;       // 0: none
  LANGID systemLanguage;     // the user-interface language of Windows
  bool asianFonts;           // Windows XP without the East Asian language groups when false
  std::int32_t expected;
  std::vector<std::u16string> lines;
};

TEST_F(SetupAppStartTest, TheSessionLanguageIsTheStoredOneTheSystemsOrEnglishUs) {
  SetLogLevel(1);
  const LanguageCase cases[] = {
      {"stored", 3, 0x040C, true, 3, {u"Use language of the previous session: de"}},
      {"the system's", 0, 0x040C, true, 6,
       {u"OS language is: fr", u"No previous language selection stored - defaulting to OS language: fr"}},
      {"a system language the setup lacks", 0, 0x0418, true, 18,
       {u"OS language is: ", u"No previous language selection stored - defaulting to OS language: ",
        u"Previous language selection is not supported - defaulting to English (US)"}},
      {"a stored Asian language without Asian fonts", 10, 0x0409, false, 18,
       {u"Asian languages cannot be proposed. They are not installed in the Regional Settings of Windows",
        u"Use language of the previous session: ja",
        u"Previous language selection is not supported - defaulting to English (US)"}},
  };
  for (const LanguageCase& c : cases) {
    SCOPED_TRACE(c.what);
    winplat::seams::LocaleProfile locale;
    locale.user_ui_language = c.systemLanguage;
    locale.system_ui_language = c.systemLanguage;
    // The same language serves as user and system UI language, so each case has one system
    // language.
    locale.installed_language_groups = c.asianFonts ? kAllGroups : kAllGroups & ~kEastAsianGroups;
    winplat::seams::set_locale(locale);
    winplat::seams::OsProfile os;
    // Only cases without Asian fonts get this XP profile; the others keep the default profile.
    if (!c.asianFonts) {
      os.major = 5;
      os.minor = 1;
      os.build = 2600;
      os.service_pack_major = 3;
      os.service_pack = u"Service Pack 3";
    }
    winplat::seams::set_os_profile(os);
    ISystemServices* system = LoadServices()->GetISystemServices();
    // Deleted first so that a stored value of 0 really means nothing is stored.
    system->DeleteProductKey(kProductKey);
    if (c.stored != 0) system->SetLanguage(kProductKey, c.stored);
    ReleaseServices();
    ClearLog();

    std::size_t offered = 0;
    {
      CSetupApp app(u"Dorvan.exe " + SessionLine(u"-u"), u"C:\\Setup\\");
      EXPECT_EQ(app.m_nLanguage, c.expected);
      offered = app.m_languages.Count();
      // Index 10, logged as ja, is offered only when the East Asian groups are installed.
      EXPECT_EQ(app.m_languages.Contains([](std::int32_t index) { return index == 10; }), c.asianFonts);
    }
    // 20 languages with Asian fonts and 16 without: the four East Asian groups each remove one
    // language.
    EXPECT_EQ(offered, c.asianFonts ? 20u : 16u);
    for (const std::u16string& line : c.lines) EXPECT_TRUE(Logged(line)) << Utf8(line);
  }
}

TEST_F(SetupAppStartTest, ThePackageGivesTheProductTextAndTheFolderThatDriverOnlyCopies) {
  struct Case {
    const char* what;
    const char* x86;
    const char* x64;
    const char16_t* setupFolder;
  };
  const Case cases[] = {
      {"single-platform packages lie one folder below", "x86", "x64", u"C:\\packages"},
      {"a multi-platform package's own folder", "multi", "multi", u"C:\\packages\\multi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string line = u"Dorvan.exe /cmd \"-u\" /res \"C:\\Setup\" /x86 \"" + PackageInf(c.x86) +
                                u"\" /x64 \"" + PackageInf(c.x64) + u"\"";
    // Only the command line matters here; the program folder argument is empty.
    CSetupApp app(line, u"");
    EXPECT_EQ(Utf8(app.m_strProductText), "Jiv FYK 7.0.3.2");
    EXPECT_EQ(Utf8(app.m_strSetupFolder), Utf8(c.setupFolder));
  }
}

TEST_F(SetupAppStartTest, AnInteractiveRemovalTakesTheStoredPackages) {
  ISystemServices* system = LoadServices()->GetISystemServices();
  ASSERT_TRUE(system->SetPackagePaths(kProductKey, PackageInf("multi").c_str(), PackageInf("x64").c_str()));
  ReleaseServices();
  // The stored packages replace "a" and "b", and the resource folder is the program folder passed
  // as the second argument, not the /res folder.
  CSetupApp app(u"C:\\Setup\\Dorvan.exe /cmd \"-Gr\" /res \"C:\\Elsewhere\" /x86 \"a\" /x64 \"b\"", u"C:\\Setup\\");
  EXPECT_EQ(Utf8(app.m_strResourceFolder), "C:\\Setup\\");
  EXPECT_EQ(Utf8(app.m_strX86PackageInf), Utf8(PackageInf("multi")));
  EXPECT_EQ(Utf8(app.m_strX64PackageInf), Utf8(PackageInf("x64")));
  EXPECT_TRUE(Logged(u"Un-installation wizard launched for Jiv FYK 7.0.3.2"));
  EXPECT_TRUE(Logged(u"Input command line is :-Gr"));
}

}  // namespace
