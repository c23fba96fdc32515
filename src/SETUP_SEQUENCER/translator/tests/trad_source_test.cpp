// The build's check of the text table sources: a translation must fill the same values as the English text,
// and the resources it writes end their lines with CR LF.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

#include "trad_source.h"

namespace {

namespace fs = std::filesystem;

// The English reference table: PLAIN has no conversion, ONE has one %s, TWO has two, and TEMP has
// a percent sign that is not a conversion.
constexpr char kEnglishSource[] =
    "<DOC LOCALE=\"EN-GB\">\n"
    "<PTXT ID=\"PLAIN\">Plain</PTXT>\n"
    "<PTXT ID=\"ONE\">Printer %s</PTXT>\n"
    "<PTXT ID=\"TWO\">Check %s or %s</PTXT>\n"
    "<PTXT ID=\"TEMP\">Check the %TEMP% variable</PTXT>\n"
    "</DOC>\n";

std::string Table(const std::string& entries) { return "<DOC LOCALE=\"EN-GB\">\n" + entries + "</DOC>\n"; }

// Each translated key's conversions must match those of the English key. Keys the translation
// leaves out are accepted. A mismatch throws TradError naming the line and the key, and only the
// start of that message is compared.
TEST(TradSource, TranslationMustFillTheEnglishValues) {
  const trad::TradTable english = trad::ParseTradSource(kEnglishSource);
  const struct {
    const char* what;
    std::string entries;
    std::string fault;  // empty: accepted
  } cases[] = {
      {"same values", "<PTXT ID=\"ONE\">Drucker %s</PTXT>\n<PTXT ID=\"TWO\">%s oder %s</PTXT>\n", ""},
      {"keys left out", "<PTXT ID=\"PLAIN\">Schlicht</PTXT>\n", ""},
      {"a percent that is no value", "<PTXT ID=\"TEMP\">Die Variable %TEMP% pr\xC3\xBC" "fen</PTXT>\n", ""},
      {"a value missing", "\n<PTXT ID=\"ONE\">Drucker</PTXT>\n",
       "line 3: key ONE has the conversions \"\", English \"%s\""},
      {"a value more", "<PTXT ID=\"PLAIN\">Schlicht %s</PTXT>\n", "line 2: key PLAIN has the conversions \"%s\""},
      {"a number for a text", "<PTXT ID=\"ONE\">Drucker %d</PTXT>\n", "line 2: key ONE has the conversions \"%d\""},
      {"one of two", "<PTXT ID=\"TWO\">%s pr\xC3\xBC" "fen</PTXT>\n", "line 2: key TWO has the conversions \"%s\","},
      {"a key English lacks", "<PTXT ID=\"OTHER\">Anders</PTXT>\n", "line 2: key OTHER is not in the English table"},
  };
  for (const auto& c : cases) {
    const trad::TradTable translation = trad::ParseTradSource(Table(c.entries));
    // If the check returns, the case must expect no fault; if it throws, the case must expect one
    // whose message starts the same way.
    try {
      trad::CheckAgainstEnglish(english, translation);
      EXPECT_TRUE(c.fault.empty()) << c.what << ": accepted";
    } catch (const trad::TradError& error) {
      EXPECT_FALSE(c.fault.empty()) << c.what << ": " << error.what();
      EXPECT_EQ(std::string(error.what()).substr(0, c.fault.size()), c.fault) << c.what;
    }
  }
}

// Every source here must throw. Faults found per line name that line counting from 1, while the
// UTF-8 check covers the whole source and names no line.
TEST(TradSource, MalformedSourcesAreRefused) {
  const struct {
    const char* what;
    std::string source;
    std::string fault;
  } cases[] = {
      {"no opening line", "<PTXT ID=\"A\">a</PTXT>\n</DOC>\n", "line 1: the first line must be"},
      {"no closing line", "<DOC LOCALE=\"EN-GB\">\n<PTXT ID=\"A\">a</PTXT>\n", "line 2: the last line must be"},
      {"an entry without its end", Table("<PTXT ID=\"A\">a\n"), "line 2: not an entry"},
      {"stray text", Table("<PTXT ID=\"A\">a</PTXT>\nhello\n"), "line 3: not an entry"},
      {"an empty key", Table("<PTXT ID=\"\">a</PTXT>\n"), "line 2: an entry without a key"},
      {"a key with a blank", Table("<PTXT ID=\"A B\">a</PTXT>\n"), "line 2: key \"A B\" holds more than"},
      {"a key twice", Table("<PTXT ID=\"A\">a</PTXT>\n<PTXT ID=\"A\">b</PTXT>\n"), "line 3: key A repeated"},
      {"a closing tag inside a text", Table("<PTXT ID=\"A\">a</PTXT>b</PTXT>\n"), "line 2: a text holds </PTXT>"},
      {"not UTF-8", Table("<PTXT ID=\"A\">\xFF</PTXT>\n"), "the source is not UTF-8"},
  };
  for (const auto& c : cases) {
    try {
      trad::ParseTradSource(c.source);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const trad::TradError& error) {
      EXPECT_EQ(std::string(error.what()).substr(0, c.fault.size()), c.fault) << c.what << ": " << error.what();
    }
  }
}

// The parser accepts CR LF and empty lines. TableResource rewrites every line with CR LF, drops
// empty lines, and keeps the text's blanks and its "\n" pair unchanged. TextResource turns each
// lone LF into CR LF, keeps existing CR LF, adds a final CR LF, and throws on a byte such as 0xE9
// that is not UTF-8.
TEST(TradSource, ResourcesEndTheirLinesWithCrLf) {
  const trad::TradTable table = trad::ParseTradSource("<DOC LOCALE=\"EN-GB\">\r\n<PTXT ID=\"A\"> a\\nb </PTXT>\n\n</DOC>\n\n");
  EXPECT_EQ(trad::TableResource(table), "<DOC LOCALE=\"EN-GB\">\r\n<PTXT ID=\"A\"> a\\nb </PTXT>\r\n</DOC>\r\n");
  EXPECT_EQ(trad::TextResource("one\ntwo\r\n\nthree"), "one\r\ntwo\r\n\r\nthree\r\n");
  EXPECT_THROW(trad::TextResource("caf\xE9\n"), trad::TradError);
}

// The tool as the build runs it: a mismatched translation fails and leaves no table behind.
TEST(TradSource, ToolRefusesAMismatchedTranslation) {
  // The process id in the folder name keeps concurrent runs of this test from sharing files.
  const fs::path folder = fs::temp_directory_path() / ("tradtable_test_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::ofstream(folder / "english.txt") << kEnglishSource;
  std::ofstream(folder / "good.txt") << Table("<PTXT ID=\"ONE\">Drucker %s</PTXT>\n");
  std::ofstream(folder / "bad.txt") << Table("<PTXT ID=\"TWO\">%s</PTXT>\n");
  // Runs the tool as the build does, through the shell with its error output discarded;
  // std::system returns the command's status, which is non-zero when the tool fails.
  const auto run = [&](const char* source, const char* output) {
    const std::string command = std::string(TRADTABLE_TOOL) + " table " + (folder / "english.txt").string() + " " +
                                (folder / source).string() + " " + (folder / output).string() + " 2>/dev/null";
    return std::system(command.c_str());
  };
  EXPECT_EQ(run("good.txt", "good.trad"), 0);
  EXPECT_TRUE(fs::exists(folder / "good.trad"));
  // bad.txt gives TWO a single %s where English has two, so the tool must fail and must not create
  // bad.trad.
  EXPECT_NE(run("bad.txt", "bad.trad"), 0);
  EXPECT_FALSE(fs::exists(folder / "bad.trad"));
  fs::remove_all(folder);
}

}  // namespace
