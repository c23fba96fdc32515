// The fold-program reader over the platform's DOM document: the controller's example document, the
// document's edge cases, nothing outside the text ever read, and the calling thread's COM state kept.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/trace.h"
#include "base/winplat.h"
#include "com/com_frame.h"
#include "finishing/fold_templates.h"
#include "finishing/fold_templates_msxml_node.h"
#include "testing/loopback_http_server.h"
#include "testing/machine_root_fixture.h"
#include "testing/open_watch.h"
#include "xml/msxml2.h"

namespace {

using winplat::testing::MachineRootTest;

// One template flattened to its name and six values, so that whole lists compare with == and print
// through PrintTo.
struct Program {
  std::u16string name;
  int operation;
  int method;
  int width;
  int height;
  int option;
  int strip;
  bool operator==(const Program&) const = default;
};

// Lets gtest print a failing Program as its quoted name followed by the six numbers in field
// order.
void PrintTo(const Program& p, std::ostream* out) {
  *out << '"' << winplat::to_utf8(p.name) << "\" " << p.operation << ' ' << p.method << ' ' << p.width << ' '
       << p.height << ' ' << p.option << ' ' << p.strip;
}

// Reads the collection back in its own order, one Program per template, through the same getters
// the fields are named after.
std::vector<Program> ProgramsOf(const IFoldTemplates& templates) {
  std::vector<Program> programs;
  for (int i = 0; i < templates.GetCount(); ++i) {
    const IFoldTemplate& t = *templates.GetTemplates()[i];
    programs.push_back({t.GetName(), t.GetFoldOperation(), t.GetFoldMethod(), t.GetFoldPackageWidth(),
                        t.GetFoldPackageHeight(), t.GetFoldOption(), t.GetFoldBindingStripWidth()});
  }
  return programs;
}

// Fills the collection with one template per `before` entry, setting only its name, then reads
// `text` into it. The edge cases show what this gives: a text with programs replaces the list,
// while one with none leaves `before` as it was.
std::vector<Program> Read(std::u16string_view text, const std::vector<Program>& before = {}) {
  CFoldTemplates templates;
  // owned keeps the templates alive at least until ProgramsOf has read them back; SetTemplates
  // receives only the raw pointers.
  std::vector<std::unique_ptr<IFoldTemplate>> owned;
  std::vector<IFoldTemplate*> array;
  for (const Program& p : before) {
    owned.emplace_back(CreateFoldTemplate());
    owned.back()->SetName(p.name);
    array.push_back(owned.back().get());
  }
  templates.SetTemplates(array.data(), static_cast<int>(array.size()));
  CFoldTemplatesMSXMLNode node(text);
  node.ReadTemplates(&templates);
  return ProgramsOf(templates);
}

std::string FileText(const std::filesystem::path& file) {
  // Binary mode keeps the bytes as stored, carriage returns included.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// libxml2's verdict, so that the reader's inputs are XML by a parser that is not ours.
bool WellFormed(const std::filesystem::path& file) {
  // Quotes the path in single quotes and discards xmllint's diagnostics; --noout prints nothing,
  // so only the exit status speaks. Zero means well-formed.
  const std::string command = std::string(XMLLINT) + " --noout '" + file.string() + "' 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

// A program of the example document with the new-template values where it gives none.
Program Example(const char16_t* name, int operation, int method, int width, int height, int option, int strip) {
  return {name, operation, method, width, height, option, strip};
}

// Sample 3 differs from the others in operation, method, width and option, so a value taken from
// the wrong program shows.
const std::vector<Program> kExamplePrograms = {
    Example(u"Fold program sample 1", 1, 2, 21000, 29700, 0, 2500),
    Example(u"Fold program sample 2", 1, 1, 21000, 29700, 1, 2000),
    Example(u"Fold program sample 3", 0, 0, 10000, 29700, 9999, 2000),
};

// The document of one program named "p" with the given directives.
std::u16string DocumentOfP(const std::u16string& directives) {
  return u"<foldPrograms><foldProgram><foldProgramName>p</foldProgramName><foldProgramDirectives>" + directives +
         u"</foldProgramDirectives></foldProgram></foldPrograms>";
}

// The values a template has when the text gives it no settings. The `filled` cases come back equal
// to Named values, so they match what CreateFoldTemplate gives a template that has only its name
// set.
Program Named(const std::u16string& name) { return {name, 9999, 9999, 2100, 29700, 9999, 2000}; }
Program WithP(int operation, int method, int width, int height, int option, int strip) {
  return {u"p", operation, method, width, height, option, strip};
}

class FoldReaderTest : public MachineRootTest {};

// The fixture is first proven well-formed by xmllint, so a failure below lies with the reader.
TEST_F(FoldReaderTest, ExampleDocumentGivesItsThreePrograms) {
  const std::filesystem::path file = std::filesystem::path(FINISHING_FIXTURES) / "fold_programs_example.xml";
  ASSERT_TRUE(WellFormed(file));
  EXPECT_EQ(Read(winplat::from_utf8(FileText(file))), kExamplePrograms);
}

TEST_F(FoldReaderTest, ReadFoldTemplatesBuildsTheCollection) {
  const std::u16string text =
      winplat::from_utf8(FileText(std::filesystem::path(FINISHING_FIXTURES) / "fold_programs_example.xml"));
  CFoldTemplatesMSXMLNode node(text);
  // ReadFoldTemplates returns a collection of its own, which DeleteFoldTemplates frees when the
  // unique_ptr goes out of scope.
  std::unique_ptr<IFoldTemplates, void (*)(IFoldTemplates*)> templates(ReadFoldTemplates(&node), DeleteFoldTemplates);
  EXPECT_EQ(ProgramsOf(*templates), kExamplePrograms);
}

TEST_F(FoldReaderTest, EdgeCases) {
  // Two templates that no case's text produces, so a case that must leave the collection alone
  // shows it by getting them back.
  const std::vector<Program> filled = {Named(u"kept 1"), Named(u"kept 2")};
  struct Case {
    const char* name;
    std::u16string text;
    // xmllint's verdict on the same text, kept per case so that well-formed and broken inputs are
    // each proven as such, independent of the reader.
    bool wellFormed;
    std::vector<Program> before;
    std::vector<Program> after;
  };
  // Worked cases: "crossfold" leaves operation 9999 because its match is exact, while
  // "addreinforcementSTRIP" still sets option 1. Dimensions are parsed as C integers: " 21000"
  // gives 21000, "210.5" gives 210 and "wide" gives 0. Reading settings stops at the first one
  // lacking a name or value.
  const Case cases[] = {
      {"letter case: CrossFold exact, AddReinforcementStrip in any case",
       DocumentOfP(u"<setting name=\"FoldOperation\" value=\"crossfold\"/>"
                  u"<setting name=\"FoldOption\" value=\"addreinforcementSTRIP\"/>"
                  u"<setting name=\"FoldMethod\" value=\"compactfold\"/>"),
       true,
       {},
       {WithP(9999, 9999, 2100, 29700, 1, 2000)}},
      {"dimension texts read as C integers",
       DocumentOfP(u"<setting name=\"FoldPackageWidth\" value=\" 21000\"/>"
                  u"<setting name=\"FoldPackageHeight\" value=\"210.5\"/>"
                  u"<setting name=\"FoldBindingStripWidth\" value=\"wide\"/>"),
       true,
       {},
       {WithP(9999, 9999, 21000, 210, 9999, 0)}},
      {"a setting without value ends the program's settings",
       DocumentOfP(u"<setting name=\"FoldOperation\" value=\"FanFold\"/>"
                  u"<setting name=\"FoldMethod\"/>"
                  u"<setting name=\"FoldPackageWidth\" value=\"1\"/>"
                  u"<setting name=\"FoldPackageHeight\" value=\"2\"/>"
                  u"<setting name=\"FoldOption\" value=\"None\"/>"),
       true,
       {},
       {WithP(0, 9999, 2100, 29700, 9999, 2000)}},
      {"a setting without name ends them too; unknown names and other children are skipped",
       DocumentOfP(u"<!-- c --><other name=\"FoldOption\" value=\"None\"/>"
                  u"<setting name=\"Speed\" value=\"3\"/><setting name=\"FoldMethod\" value=\"CompactFold\"/>"
                  u"<setting value=\"FanFold\"/><setting name=\"FoldOperation\" value=\"FanFold\"/>"),
       true,
       {},
       {WithP(9999, 0, 2100, 29700, 9999, 2000)}},
      {"namespace prefixes",
       u"<f:finisher xmlns:f=\"urn:finisher\"><f:foldPrograms><f:foldProgram>"
       u"<f:foldProgramName>n</f:foldProgramName><f:foldProgramDirectives>"
       u"<f:setting name=\"FoldOperation\" value=\"CrossFold\"/></f:foldProgramDirectives>"
       u"</f:foldProgram></f:foldPrograms></f:finisher>",
       true,
       {},
       {{u"n", 1, 9999, 2100, 29700, 9999, 2000}}},
      {"foldPrograms as root", DocumentOfP(u""), true, {}, {WithP(9999, 9999, 2100, 29700, 9999, 2000)}},
      {"foldPrograms deep down; a second one ignored",
       u"<a><b><c/><d><foldPrograms><foldProgram><foldProgramName>first</foldProgramName></foldProgram>"
       u"</foldPrograms></d></b><foldPrograms><foldProgram><foldProgramName>second</foldProgramName>"
       u"</foldProgram></foldPrograms></a>",
       true,
       filled,
       {Named(u"first")}},
      {"programs without name, with the same name, second name and directives win",
       u"<foldPrograms><foldProgram/><foldProgram><foldProgramName>twin</foldProgramName></foldProgram>"
       u"<foldProgram><foldProgramName>twin</foldProgramName><foldProgramName/></foldProgram>"
       u"<foldProgram><foldProgramName>x</foldProgramName><foldProgramName>y</foldProgramName>"
       u"<foldProgramDirectives><setting name=\"FoldOption\" value=\"None\"/></foldProgramDirectives>"
       u"<foldProgramDirectives><setting name=\"FoldOption\" value=\"AddReinforcementStrip\"/>"
       u"</foldProgramDirectives></foldProgram></foldPrograms>",
       true,
       {},
       {Named(u""), Named(u"twin"), Named(u"twin"), {u"y", 9999, 9999, 2100, 29700, 1, 2000}}},
      {"a name in UTF-16 beyond Latin-1",
       u"<foldPrograms><foldProgram><foldProgramName>Falz \u00e9 \u4e2d"
       u"</foldProgramName></foldProgram></foldPrograms>",
       true,
       {},
       {Named(u"Falz \u00e9 \u4e2d")}},
      {"declaration without internal subset",
       u"<?xml version=\"1.0\"?>\n<!DOCTYPE foldPrograms SYSTEM \"finisher.dtd\">\n" + DocumentOfP(u""),
       true,
       {},
       {Named(u"p")}},
      {"declaration with internal subset",
       u"<?xml version=\"1.0\"?><!DOCTYPE finisher [<!ELEMENT finisher ANY><!-- ]> -->"
       u"<!ATTLIST setting name CDATA '>'>]><finisher>" +
           DocumentOfP(u"") + u"</finisher>",
       true,
       filled,
       {Named(u"p")}},
      {"a zero ends the text", DocumentOfP(u"") + u'\0' + u"<!DOCTYPE x><trailing", true, {}, {Named(u"p")}},
      {"foldPrograms without children", u"<finisher><foldPrograms/></finisher>", true, filled, filled},
      {"foldPrograms without foldProgram", u"<foldPrograms> <other/><!-- c --> </foldPrograms>", true, filled, filled},
      {"no foldPrograms", u"<finisher><foldProgram/></finisher>", true, filled, filled},
      {"empty text, empty collection", u"", false, {}, {}},
      {"empty text, filled collection", u"", false, filled, filled},
      {"not XML, empty collection", u"<html><body>Not Found</body>", false, {}, {}},
      {"not XML, filled collection", u"404 Not Found", false, filled, filled},
      {"an undefined entity", DocumentOfP(u"&unknown;"), false, filled, filled},
  };
  // Names a trailing \0 case too: a NUL ends the text, so what follows it is never read and the
  // program "p" is still found.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = root() / "case.xml";
    // Written as UTF-8 so that xmllint judges the same characters the reader gets as UTF-16.
    std::ofstream(file, std::ios::binary) << winplat::to_utf8(c.text);
    EXPECT_EQ(WellFormed(file), c.wellFormed);
    EXPECT_EQ(Read(c.text, c.before), c.after);
  }
}

// Each name element and each known setting is traced as "key -> value"; an empty name element is
// traced as "<no name found>" yet does not replace the name read before it.
TEST_F(FoldReaderTest, TracesNamesAndSettings) {
  winplat::trace::enable(true);
  Read(
      u"<foldPrograms><foldProgram><foldProgramName>A</foldProgramName><foldProgramName/>"
      u"<foldProgramDirectives><setting name=\"FoldMethod\" value=\"CompactFold\"/></foldProgramDirectives>"
      u"</foldProgram></foldPrograms>");
  winplat::trace::enable(false);
  const std::vector<std::u16string> lines = winplat::trace::read_all();
  const std::vector<std::u16string> expected = {u"foldProgramName -> A", u"foldProgramName -> <no name found>",
                                                u"FoldMethod -> CompactFold"};
  std::vector<std::u16string> trimmed;
  for (std::u16string line : lines) {
    while (!line.empty() && (line.back() == u'\n' || line.back() == u'\r')) line.pop_back();
    trimmed.push_back(line);
  }
  EXPECT_EQ(trimmed, expected);
}

// The file and the server both offer the entity. A watch on the file and the server's counters
// show whether any of the six declarations, by path, file URL, host name, loopback port or
// parameter entity, made the reader fetch it.
TEST_F(FoldReaderTest, NothingADeclarationNamesIsOpened) {
  const std::filesystem::path dtd = root() / "c" / "dtd" / "finisher.dtd";
  std::filesystem::create_directories(dtd.parent_path());
  std::ofstream(dtd) << "<!ENTITY name \"from the file\">\n";
  winplat::testing::LoopbackHttpServer server;
  winplat::testing::HttpReply dtdReply;
  dtdReply.body = "<!ENTITY name \"from the server\">";
  server.serve("/finisher.dtd", dtdReply);
  server.expose_as("printer.test");
  const winplat::testing::OpenWatch watch(dtd);

  const std::u16string texts[] = {
      u"<!DOCTYPE foldPrograms SYSTEM \"C:\\dtd\\finisher.dtd\">" + DocumentOfP(u""),
      u"<!DOCTYPE foldPrograms SYSTEM \"file:///C:/dtd/finisher.dtd\">" + DocumentOfP(u""),
      u"<!DOCTYPE foldPrograms SYSTEM \"http://printer.test/finisher.dtd\">" + DocumentOfP(u""),
      u"<!DOCTYPE foldPrograms PUBLIC \"-//x//y\" \"http://127.0.0.1:" +
          winplat::from_utf8(std::to_string(server.port())) + u"/finisher.dtd\">" + DocumentOfP(u""),
      u"<!DOCTYPE foldPrograms [<!ENTITY % ext SYSTEM \"http://printer.test/finisher.dtd\"> %ext;]>" + DocumentOfP(u""),
      // With the declaration gone the entity is unknown: the text does not load.
      u"<!DOCTYPE foldPrograms [<!ENTITY name SYSTEM \"C:\\dtd\\finisher.dtd\">]><foldPrograms><foldProgram>"
      u"<foldProgramName>&name;</foldProgramName></foldProgram></foldPrograms>",
  };
  for (const std::u16string& text : texts) {
    SCOPED_TRACE(winplat::to_utf8(text));
    const std::vector<Program> programs = Read(text);
    if (text.find(u"&name;") == std::u16string::npos) {
      // With no entity in use, the external declaration is skipped and the document reads as
      // usual.
      EXPECT_EQ(programs, std::vector<Program>{Named(u"p")});
    } else {
      EXPECT_TRUE(programs.empty());
    }
  }
  // Neither the file nor the server was ever reached, for any of the texts.
  EXPECT_FALSE(watch.was_opened());
  EXPECT_EQ(server.connections(), 0u);
  EXPECT_TRUE(server.requests().empty());
}

// The fold programs under `levels` nested elements, then a second chain as deep whose last element holds them.
TEST_F(FoldReaderTest, DeeplyNestedAnswerIsSearchedWithoutRecursion) {
  // 150000 levels of nesting: a search that descended by recursion would need that many nested
  // calls.
  constexpr int kFoldReaderDepth = 150000;
  std::u16string opens;
  std::u16string closes;
  for (int i = 0; i < kFoldReaderDepth; ++i) {
    opens += u"<a>";
    closes += u"</a>";
  }
  // The three shapes are foldPrograms at the bottom of one chain, foldPrograms after a closed
  // chain inside b, and a text with no foldPrograms at all.
  const std::u16string inside = u"<r>" + opens + DocumentOfP(u"") + closes + u"</r>";
  const std::u16string after = u"<r>" + opens + closes + u"<b>" + opens + closes + DocumentOfP(u"") + u"</b></r>";
  const std::u16string none = u"<r>" + opens + closes + opens + closes + u"</r>";
  EXPECT_EQ(Read(inside), std::vector<Program>{Named(u"p")});
  EXPECT_EQ(Read(after), std::vector<Program>{Named(u"p")});
  EXPECT_TRUE(Read(none).empty());
}

// Apartment and initialisation count of the calling thread, compared before and after each read.
std::pair<winplat::com::Apartment, unsigned> ComState() {
  const winplat::com::ThreadState state = winplat::com::thread_state();
  return {state.apartment, state.initializations};
}

TEST_F(FoldReaderTest, ThreadComStateIsKept) {
  using winplat::com::Apartment;
  enum class Before { none, singleThreaded, twiceSingleThreaded, multithreaded };
  struct Case {
    const char* name;
    Before before;
    std::u16string text;
    bool creationFails;
    std::size_t programs;
  };
  const std::u16string good = DocumentOfP(u"");
  const Case cases[] = {
      {"uninitialised thread", Before::none, good, false, 1},
      {"uninitialised thread, failed load", Before::none, u"<a>", false, 0},
      {"uninitialised thread, no DOM class", Before::none, good, true, 0},
      {"single-threaded thread", Before::singleThreaded, good, false, 1},
      {"single-threaded thread, failed load", Before::singleThreaded, u"", false, 0},
      {"single-threaded twice", Before::twiceSingleThreaded, good, false, 1},
      {"multithreaded thread", Before::multithreaded, good, false, 1},
      {"multithreaded thread, failed load", Before::multithreaded, u"x", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Makes creating the DOM document fail with E_OUTOFMEMORY, so the read yields no programs. It
    // is reset to S_OK after the thread joins, so later cases create it normally.
    if (c.creationFails) winplat::com::fail_class_creation(CLSID_DOMDocument, E_OUTOFMEMORY);
    // Each case on a thread of its own, so that no COM state outlives it.
    std::thread([&c] {
      // Counts this thread's own CoInitialize calls so that exactly that many CoUninitialize calls
      // balance them.
      int initialisations = 0;
      switch (c.before) {
        case Before::none:
          break;
        // Falls through, so the thread initialises twice; each successful call needs its own
        // CoUninitialize, hence the second increment.
        case Before::twiceSingleThreaded:
          CoInitialize(nullptr);
          ++initialisations;
          [[fallthrough]];
        case Before::singleThreaded:
          CoInitialize(nullptr);
          ++initialisations;
          break;
        case Before::multithreaded:
          CoInitializeEx(nullptr, COINIT_MULTITHREADED);
          ++initialisations;
          break;
      }
      const auto before = ComState();
      std::size_t programs = Read(c.text).size();
      EXPECT_EQ(programs, c.programs);
      // The read left the apartment and the count of initialisations as it found them.
      EXPECT_EQ(ComState(), before);
      // A second read on the same thread behaves alike.
      programs = Read(c.text).size();
      EXPECT_EQ(programs, c.programs);
      EXPECT_EQ(ComState(), before);
      for (; initialisations > 0; --initialisations) CoUninitialize();
      // Once the test's own initialisations are undone the thread is uninitialised, so the reads
      // left no COM initialisation behind.
      EXPECT_EQ(ComState().first, Apartment::none);
    }).join();
    if (c.creationFails) winplat::com::fail_class_creation(CLSID_DOMDocument, S_OK);
  }
}

}  // namespace
