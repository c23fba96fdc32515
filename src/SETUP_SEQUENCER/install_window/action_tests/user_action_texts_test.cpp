// The text rules of the install window's user actions.
#include <gtest/gtest.h>

#include <string>

#include "action_test_support.h"
#include "base/winplat.h"
#include "install_window/user_action_texts.h"

namespace {

using install_actions_test::Utf8;

struct NameCase {
  std::u16string typed;
  std::u16string corrected;
  bool removed;
};

// Each forbidden character loses only its first occurrence: "a!!b,,c" keeps one '!' and one ','.
// The '/' in "share/name" is allowed, so the name is untouched and false is returned. An empty
// name stays empty and also returns false.
TEST(UserActionTextsTest, APrinterNameLosesTheFirstOfEachForbiddenCharacter) {
  const NameCase cases[] = {
      {u"a\\b!c,d", u"abcd", true},
      {u"plain name", u"plain name", false},
      {u"a!!b,,c", u"a!b,c", true},
      {u"share/name", u"share/name", false},
      {u"", u"", false},
  };
  for (const NameCase& c : cases) {
    // The removal edits its argument in place, so a copy is passed and the typed text stays
    // available for the failure message.
    std::u16string name = c.typed;
    EXPECT_EQ(RemoveForbiddenPrinterNameCharacters(name), c.removed) << Utf8(c.typed);
    EXPECT_EQ(Utf8(name), Utf8(c.corrected)) << Utf8(c.typed);
  }
}

// The forbidden set here is '\\', '/' and ','. '!' is allowed, so "wow!" is unchanged, while
// "a//b" loses one of its two slashes.
TEST(UserActionTextsTest, AShareNameLosesTheFirstOfEachForbiddenCharacter) {
  const NameCase cases[] = {
      {u"s\\h/a,re", u"share", true},
      {u"sh/are", u"share", true},
      {u"a//b", u"a/b", true},
      {u"wow!", u"wow!", false},
  };
  for (const NameCase& c : cases) {
    std::u16string name = c.typed;
    EXPECT_EQ(RemoveForbiddenShareNameCharacters(name), c.removed) << Utf8(c.typed);
    EXPECT_EQ(Utf8(name), Utf8(c.corrected)) << Utf8(c.typed);
  }
}

// Tabs, CR and LF count as blanks. Inner runs such as the double space survive, and an all-blank
// text trims to empty.
TEST(UserActionTextsTest, TrimmingTakesBlanksOffBothEndsOnly) {
  EXPECT_EQ(Utf8(TrimmedText(u" \t 10.0.0.5 \r\n")), "10.0.0.5");
  EXPECT_EQ(Utf8(TrimmedText(u"my  printer")), "my  printer");
  EXPECT_EQ(Utf8(TrimmedText(u"   ")), "");
}

// The path is cut at its first "oem", even inside a folder name like "boem", and the library file
// name is appended there. The folder is the same cut with nothing appended. A path with no "oem"
// comes back unchanged from both calls.
TEST(UserActionTextsTest, TheUserInterfaceLibraryStandsBesideTheX86Package) {
  EXPECT_EQ(Utf8(UserInterfaceLibraryPath(u"C:\\drv\\x86\\oemsetup.inf")), "C:\\drv\\x86\\Jivfykmui.dll");
  EXPECT_EQ(Utf8(UserInterfaceLibraryPath(u"C:\\boem\\oemsetup.inf")), "C:\\bJivfykmui.dll")
      << "the first \"oem\" counts, wherever it stands";
  EXPECT_EQ(Utf8(UserInterfaceLibraryPath(u"C:\\drv\\setup.inf")), "C:\\drv\\setup.inf");
  EXPECT_EQ(Utf8(UserInterfaceLibraryFolder(u"C:\\drv\\x86\\oemsetup.inf")), "C:\\drv\\x86\\");
  EXPECT_EQ(Utf8(UserInterfaceLibraryFolder(u"C:\\drv\\setup.inf")), "C:\\drv\\setup.inf");
}

}  // namespace
