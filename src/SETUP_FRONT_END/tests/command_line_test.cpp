// The command line's grammar: which lines are accepted, the mode they choose and the folders they name.

#include "command_line.h"

#include <gtest/gtest.h>

#include <string>

#include "base/winplat.h"

namespace {

// These are the three path switches that an installation line needs to be accepted. Most accepted
// cases expect their "C:\Setup" as the resource folder.
constexpr char16_t kFolders[] =
    u" /res \"C:\\Setup\" /x86 \"C:\\Setup\\x86\\oemsetup.inf\" /x64 \"C:\\Setup\\x64\\oemsetup.inf\"";
// This is passed as the program folder, backslash included; a wizard removal ("-Gr") takes it as
// its resource folder instead of the /res path.
constexpr char16_t kProgramFolder[] = u"C:\\Program Files\\Jiv\\";

// Mode 1 is installation and 2 is removal. Rejected cases mostly expect an empty resource folder,
// but "a missing path" expects "C:\Setup", because the parser fills the fields it reads even when
// it rejects the line.
struct LineCase {
  const char* what;
  std::u16string line;
  bool accepted;
  std::int32_t mode;
  bool silent;
  std::u16string resourceFolder;
};

TEST(CommandLineTest, LinesAreAcceptedOrRejectedAndChooseTheirMode) {
  const std::u16string program = u"\"C:\\Setup\\Dorvan.exe\" ";
  // The quoted program path and its trailing blank come first, as in a real launch. The cases show
  // that -i is a wizard installation, -u a silent installation, -r a silent removal and -Gr a
  // wizard removal. A later -u overrides -Gr, and the last /VERYSILENT discards what precedes it
  // in the command text. Mode and silent are still checked on rejected lines, since the parser
  // sets them independently of acceptance.
  const LineCase cases[] = {
      {"wizard installation", program + u"/cmd \"-i\"" + kFolders, true, 1, false, u"C:\\Setup"},
      {"silent installation", program + u"/cmd \"-u\"" + kFolders, true, 1, true, u"C:\\Setup"},
      {"silent removal", program + u"/cmd \"-r\"" + kFolders, true, 2, true, u"C:\\Setup"},
      {"wizard removal takes the program's folder and ignores the paths", program + u"/cmd \"-Gr\"" + kFolders, true,
       2, false, kProgramFolder},
      {"wizard removal needs no paths", program + u" /cmd \"-Gr\"", true, 2, false, kProgramFolder},
      {"-u is tested last", program + u"/cmd \"-Gr -u\"" + kFolders, true, 1, true, u"C:\\Setup"},
      {"only /VERYSILENT: a wizard installation", program + u"/cmd \"/VERYSILENT\"" + kFolders, true, 1, false,
       u"C:\\Setup"},
      {"what precedes the last /VERYSILENT does not count", program + u"/cmd \"-r /VERYSILENT -i\"" + kFolders, true,
       1, false, u"C:\\Setup"},
      {"the last occurrence of a switch counts", program + u"/cmd \"-u\" /cmd \"-r\"" + kFolders, true, 2, true,
       u"C:\\Setup"},
      {"no /cmd", program + kFolders, false, 1, false, u""},
      {"an empty command text", program + u"/cmd \"\"" + kFolders, false, 1, false, u""},
      {"switch names are case-sensitive", program + u"/CMD \"-u\"" + kFolders, false, 1, false, u""},
      {"-h anywhere", program + u"/cmd \"-u -help\"" + kFolders, false, 1, false, u""},
      {"a command text without quotes", program + kFolders + u" /cmd -u", false, 1, false, u""},
      // The quote that opens the next switch's value is not this switch's.
      {"a command text without quotes before the paths", program + u"/cmd -u" + kFolders, false, 1, false, u""},
      {"a path without quotes before the next path", program + u"/cmd \"-u\" /res C:\\Setup /x86 \"a\" /x64 \"b\"",
       false, 1, true, u""},
      {"blanks between a switch and its quote",
       program + u"/cmd \t \"-u\" /res  \"C:\\Setup\" /x86\t\"a\" /x64 \"b\"", true, 1, true, u"C:\\Setup"},
      {"a path without its closing quote", program + u"/cmd \"-u\" /x86 \"a\" /x64 \"b\" /res \"C:\\Setup", false, 1,
       true, u""},
      {"a missing path", program + u"/cmd \"-u\" /res \"C:\\Setup\" /x86 \"a\"", false, 1, true, u"C:\\Setup"},
      {"an empty path", program + u"/cmd \"-u\" /res \"\" /x86 \"a\" /x64 \"b\"", false, 1, true, u""},
      {"/VERYSILENT still needs the paths", program + u"/cmd \"/VERYSILENT\"", false, 1, false, u""},
      // A switch's name inside a quoted value, or glued to the word before it, is not a switch.
      {"/cmd inside a path", program + u"/cmd \"-u\" /res \"C:\\Kits/cmd\" /x86 \"a\" /x64 \"b\"", true, 1, true,
       u"C:\\Kits/cmd"},
      {"/res inside a path", program + u"/cmd \"-u\"" + kFolders + u" /x64 \"D:\\Kits/res\\oemsetup.inf\"", true, 1,
       true, u"C:\\Setup"},
      {"/x86 inside a path", program + u"/cmd \"-u\"" + kFolders + u" /x64 \"D:\\Drivers/x86\\oemsetup.inf\"", true, 1,
       true, u"C:\\Setup"},
      {"/x64 inside a path", program + u"/cmd \"-u\"" + kFolders + u" /x86 \"D:\\Drivers/x64\\oemsetup.inf\"", true, 1,
       true, u"C:\\Setup"},
      {"/cmd inside the command text", program + u"/cmd \"-u /cmd\"" + kFolders, true, 1, true, u"C:\\Setup"},
      {"the mode's texts inside a path",
       program + u"/cmd \"-i\"" + kFolders + u" /x64 \"D:\\-h -Gr -r -u /VERYSILENT/cmd\"", true, 1, false,
       u"C:\\Setup"},
      {"a switch glued to the word before it", program + u"/cmd \"-u\"" + kFolders + u" D:\\Kits/res \"D:\\Other\"",
       true, 1, true, u"C:\\Setup"},
      {"a switch right after a closing quote", program + u"/cmd \"-u\"" + kFolders + u" /x64 \"b\"/res \"D:\\Other\"",
       true, 1, true, u"C:\\Setup"},
      {"of a switch written twice the last counts, not its name in a later path",
       program + u"/cmd \"-u\"" + kFolders + u" /res \"D:\\Second\" /x86 \"D:\\Kits/res\\a.inf\"", true, 1, true,
       u"D:\\Second"},
  };
  // SCOPED_TRACE tags every failing expectation with the case's name, so one loop reports each
  // case apart.
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    const FrontEndCommandLine parsed = ParseFrontEndCommandLine(c.line, kProgramFolder);
    EXPECT_EQ(parsed.accepted, c.accepted);
    EXPECT_EQ(parsed.setupMode, c.mode);
    EXPECT_EQ(parsed.silent, c.silent);
    // Both sides are compared as UTF-8, so a mismatch prints readable paths.
    EXPECT_EQ(winplat::to_utf8(parsed.resourceFolder), winplat::to_utf8(c.resourceFolder));
  }
}

TEST(CommandLineTest, TheCommandTextAndThePackagesAreRead) {
  // The program folder is empty, because no wizard removal is parsed here.
  const FrontEndCommandLine parsed = ParseFrontEndCommandLine(
      u"Dorvan.exe /validate /cmd \"-x /VERYSILENT -u\" /res \"C:\\Setup\" /x86 \"C:\\a.inf\" /x64 \"C:\\b.inf\"", u"");
  EXPECT_TRUE(parsed.accepted);
  EXPECT_TRUE(parsed.validateOnly);
  // Only what follows the last /VERYSILENT is kept as the command text, including the blank before
  // "-u": "-x /VERYSILENT -u" becomes " -u".
  EXPECT_EQ(winplat::to_utf8(parsed.commandText), " -u");
  EXPECT_EQ(winplat::to_utf8(parsed.x86PackageInf), "C:\\a.inf");
  EXPECT_EQ(winplat::to_utf8(parsed.x64PackageInf), "C:\\b.inf");

  // An empty command text rejects the line, yet the validate flag is already read. StartUp copies
  // it before it checks acceptance.
  EXPECT_TRUE(ParseFrontEndCommandLine(u"Dorvan.exe /validate /cmd \"\"", u"").validateOnly)
      << "the flag is read before the line is rejected";

  // "/validate" appears here inside a quoted path, inside the command text, and glued to the word
  // before it.
  for (const char16_t* notValidating :
       {u"Dorvan.exe /cmd \"-u\" /res \"C:\\Kits/validate\" /x86 \"a\" /x64 \"b\"", u"Dorvan.exe /cmd \"-u /validate\"",
        u"Dorvan.exe /cmd \"-u\" D:\\Kits/validate"}) {
    SCOPED_TRACE(winplat::to_utf8(notValidating));
    EXPECT_FALSE(ParseFrontEndCommandLine(notValidating, u"").validateOnly) << "/validate inside a word is no switch";
  }
}

}  // namespace
