// Loading: the DOCTYPE cut on the way in, outside references never followed, a second load replacing the
// first, load failures reported as the two flags say, and the thread's COM state given back exactly.

#include <thread>

#include "entry_test_support.h"
#include "parser/dom_reading.h"
#include "parser_test_support.h"
#include "testing/loopback_http_server.h"
#include "testing/open_watch.h"
#include "ui/winuser.h"
#include "xml/msxml2.h"

namespace {

using parser_test::ComState;
using parser_test::FixtureText;
using parser_test::kEmptyFixture;
using parser_test::kFieldsFixture;
using parser_test::LoadedParser;
using parser_test::ParserTest;
using parser_test::Utf8;
using winplat::com::Apartment;
using winplat::testing::OpenWatch;

// The fixture's text with `head` in place of its first line (its XML declaration).
std::u16string WithHead(const std::u16string& head, const std::string& fixture = kFieldsFixture) {
  const std::u16string text = FixtureText(fixture);
  return head + text.substr(text.find(u'\n'));
}

// The fixture's text with `declaration` just before its root start tag.
std::u16string WithDoctype(const std::u16string& declaration, const std::string& fixture = kFieldsFixture) {
  std::u16string text = FixtureText(fixture);
  const std::size_t root = text.find(fixture == kEmptyFixture ? u"<merovane>" : u"<ledvin>");
  return text.insert(root, declaration + u"\n");
}

// Each case loads its text with reporting off and queries it only when the load is expected to
// succeed; whether a case loads or fails, the server log and the file watch are checked once at
// the end.
TEST_F(ParserTest, LoadsDefinitionsWhateverStandsBeforeTheRootAndNeverFollowsAReference) {
  winplat::testing::LoopbackHttpServer server;
  // The port is whatever the loopback server got, so the DTD URL in the cases points at a server
  // whose request log can be checked afterwards.
  const std::string dtdUrl = "http://127.0.0.1:" + std::to_string(server.port()) + "/ledvin.dtd";
  const std::u16string url = winplat::from_utf8(dtdUrl);
  // A real entity file sits under the test root's c/dtd folder, where the cases' C:\dtd\ledvin.dtd
  // references point, so following such a reference would find a file and the watch would see it
  // opened.
  store_test::WriteFileBytes(root() / "c/dtd/ledvin.dtd", "<!ENTITY e \"expanded\">");
  OpenWatch watch(root() / "c/dtd/ledvin.dtd");

  // `loaded` is the answer expected from both InitParser and GetFieldNumbers_3; `fields` counts
  // the "field" elements: 14 in the fields fixture, 0 in the empty one, 1 in the inline document.
  const struct {
    const char* name;
    std::u16string text;
    int loaded;
    const char* root;  // the document element's name when loaded
    int fields;
  } cases[] = {
      {"declaration and outside DTD before ledvin",
       WithDoctype(u"<!DOCTYPE ledvin SYSTEM \"" + url + u"\">"), 1, "ledvin", 14},
      {"declaration and outside DTD in the machine root before merovane",
       WithDoctype(u"<!DOCTYPE merovane SYSTEM \"C:\\dtd\\ledvin.dtd\">", kEmptyFixture), 1, "merovane", 0},
      {"public identifier and internal subset before ledvin",
       WithDoctype(u"<!DOCTYPE ledvin PUBLIC \"-//N//L\" \"" + url + u"\" [<!ENTITY x SYSTEM \"C:\\dtd\\ledvin.dtd\">]>"),
       1, "ledvin", 14},
      {"no DOCTYPE", FixtureText(kFieldsFixture), 1, "ledvin", 14},
      {"a declaration naming another encoding", WithHead(u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"), 1,
       "ledvin", 14},
      {"a byte-order mark", u"\uFEFF" + FixtureText(kFieldsFixture), 1, "ledvin", 14},
      {"root start tag with attributes: the declaration alone is cut",
       u"<?xml version=\"1.0\"?><!DOCTYPE ledvin SYSTEM \"" + url +
           u"\"><ledvin version=\"2\"><ticket/><fields><field id=\"a\"/></fields></ledvin>",
       1, "ledvin", 1},
      {"an outside entity used after the ruled cut",
       u"<!DOCTYPE ledvin [<!ENTITY f SYSTEM \"C:\\dtd\\ledvin.dtd\"><!ENTITY w SYSTEM \"" + url +
           u"\">]><ledvin version=\"2\">&f;&w;</ledvin>",
       0, nullptr, 0},
      {"not well-formed", u"<ledvin><fields></ledvin>", 0, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CXMLParser parser(c.text);
    // With the flag at 0 the failing cases show neither a message box nor a dialog (see the flags
    // test below).
    parser.reportLoadErrors = 0;
    EXPECT_EQ(parser.InitParser(), c.loaded);
    int fields = -1;
    // On a failed load this query also answers 0 and leaves `fields` unchecked, which is why the
    // count is compared only for loaded cases.
    EXPECT_EQ(parser.GetFieldNumbers_3(fields, u"field"), c.loaded);
    if (c.loaded) {
      EXPECT_EQ(fields, c.fields);
      EXPECT_EQ(Utf8(dom_reading::TextOf(parser.document->GetdocumentElement()->GetnodeName())), c.root);
      // Non-ASCII captions arrive as they were written, whatever the declaration named.
      IXMLDOMNodePtr field;
      // Only the 14-field fixture carries this caption; the one-field inline document has none, so
      // the lookup answers 0 there.
      EXPECT_EQ(parser.GetParentOfCaptionNodeByName_3(u"Kostenstelle Stra\u00DFe \u20AC \u65E5\u672C", field),
                c.fields == 14 ? 1 : 0);
    }
    // Released on every iteration, so each case starts from a fresh load of its own text.
    parser.ReleaseParser();
  }
  // Checked after all nine cases, so no case, loaded or failed, may have requested the URL or
  // opened the local DTD.
  EXPECT_TRUE(server.requests().empty());
  EXPECT_FALSE(watch.was_opened());
}

TEST_F(ParserTest, ASecondLoadDropsTheFirstDocument) {
  CXMLParser parser(FixtureText(kFieldsFixture));
  ASSERT_EQ(parser.InitParser(), 1);
  std::u16string prefix;
  // The fields fixture has an accountprefix node, so this answers 1; the same lookup answering 0
  // later shows that the first document is gone.
  ASSERT_EQ(parser.GetNodeValue_3(u"accountprefix", prefix), 1);

  // The text is replaced and loaded again with no ReleaseParser in between.
  parser.SetXMLText(FixtureText(kEmptyFixture));
  ASSERT_EQ(parser.InitParser(), 1);
  int fields = -1;
  EXPECT_EQ(parser.GetFieldNumbers_3(fields, u"field"), 1);
  EXPECT_EQ(fields, 0);
  // The empty fixture has no accountprefix, so 0 here means the lookup did not reach the first
  // document.
  EXPECT_EQ(parser.GetNodeValue_3(u"accountprefix", prefix), 0);

  // A load that fails leaves nothing of the one before.
  parser.reportLoadErrors = 0;
  // An unclosed root, so the load fails.
  parser.SetXMLText(u"<merovane>");
  EXPECT_EQ(parser.InitParser(), 0);
  // Even the document from the second load is gone: the query finds nothing after a failed load.
  EXPECT_EQ(parser.GetFieldNumbers_3(fields, u"fields"), 0);
  parser.ReleaseParser();
}

// The path passed differs in case from the file written (cache\DEFINITION.xml against
// Cache/definition.xml), and the load still succeeds.
TEST_F(ParserTest, LoadsAFileByItsPathWithoutCuttingIt) {
  store_test::WriteFileBytes(root() / "c/Cache/definition.xml", store_test::FileBytes(parser_test::FixturePath(kFieldsFixture)));
  CXMLParser parser;
  EXPECT_EQ(parser.InitParser(u"C:\\cache\\DEFINITION.xml"), 1);
  int fields = 0;
  EXPECT_EQ(parser.GetFieldNumbers_3(fields, u"field"), 1);
  EXPECT_EQ(fields, 14);
  // A missing file answers 0; this parser was built without text, so its reporting flag is 0 and
  // nothing is shown.
  EXPECT_EQ(parser.InitParser(u"C:\\Cache\\missing.xml"), 0);
  parser.ReleaseParser();
}

// Three ways to make a load fail: text that is not well-formed, DOMDocument creation answering
// E_OUTOFMEMORY, and the class name unregistered.
enum class Failure { notWellFormed, creationRefused, classUnregistered };

// Read from the table: with reportLoadErrors 0 nothing is shown; with 1 and reportByErrorDialog 0
// a message box appears for any failure; with both at 1 only creation failures raise the error
// dialog, while bad text shows nothing.
TEST_F(ParserTest, LoadFailuresAreReportedAsTheFlagsSay) {
  const struct {
    const char* name;
    int reportLoadErrors;
    int reportByErrorDialog;
    Failure failure;
    bool messageBox;
    bool errorDialog;
  } cases[] = {
      {"not reporting, text", 0, 1, Failure::notWellFormed, false, false},
      {"not reporting, creation", 0, 1, Failure::creationRefused, false, false},
      {"not reporting, box, creation", 0, 0, Failure::creationRefused, false, false},
      {"dialog, text", 1, 1, Failure::notWellFormed, false, false},
      {"dialog, creation", 1, 1, Failure::creationRefused, false, true},
      {"box, text", 1, 0, Failure::notWellFormed, true, false},
      {"box, creation", 1, 0, Failure::creationRefused, true, false},
      // Last: the class stays unregistered in the test's root.
      {"dialog, class missing", 1, 1, Failure::classUnregistered, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    entry_test::RecordingDialogs dialogs;
    // Clears the boxes and expectations left by the previous case.
    driver().reset();
    // The refusal is undone at the end of every iteration, so it reaches only this case.
    if (c.failure == Failure::creationRefused) winplat::com::fail_class_creation(CLSID_DOMDocument, E_OUTOFMEMORY);
    if (c.failure == Failure::classUnregistered) winplat::com::unregister_class(u"Msxml2.DOMDocument");
    // The expected box is answered with IDOK.
    if (c.messageBox) driver().expect_message_box(IDOK);

    CXMLParser parser(c.failure == Failure::notWellFormed ? u"<ledvin>" : FixtureText(kFieldsFixture));
    // The language and printer set here come back in the error dialog's record.
    parser.language = 3;
    parser.printer = printer_;
    parser.reportLoadErrors = c.reportLoadErrors;
    parser.reportByErrorDialog = c.reportByErrorDialog;
    EXPECT_EQ(parser.InitParser(), 0);
    parser.ReleaseParser();

    const auto boxes = driver().message_boxes();
    ASSERT_EQ(boxes.size(), c.messageBox ? 1u : 0u);
    if (c.messageBox) {
      EXPECT_EQ(boxes[0].owner, nullptr);
      EXPECT_EQ(Utf8(boxes[0].text), "The accounting field definition of the printer could not be opened or read.");
      EXPECT_EQ(Utf8(boxes[0].caption), "Accounting definition not available");
      EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    }
    ASSERT_EQ(dialogs.errors.size(), c.errorDialog ? 1u : 0u);
    if (c.errorDialog) {
      // Both creation failures, refused and unregistered, carry the same error code.
      EXPECT_EQ(dialogs.errors[0].errorCode, 1012);
      EXPECT_EQ(dialogs.errors[0].languageIndex, 3);
      EXPECT_EQ(dialogs.errors[0].printer, parser.printer);
      EXPECT_EQ(dialogs.errors[0].parent, nullptr);
    }
    winplat::com::fail_class_creation(CLSID_DOMDocument, S_OK);
  }
}

// The text constructor turns both reporting flags on; the bare constructor leaves every field at
// zero, null or empty.
TEST_F(ParserTest, TheFlagsOfEachConstructor) {
  const CXMLParser withText(u"<ledvin/>");
  EXPECT_EQ(withText.reportLoadErrors, 1);
  EXPECT_EQ(withText.reportByErrorDialog, 1);
  EXPECT_EQ(Utf8(withText.xmlText), "<ledvin/>");
  CXMLParser bare;
  EXPECT_EQ(bare.reportLoadErrors, 0);
  EXPECT_EQ(bare.reportByErrorDialog, 0);
  EXPECT_EQ(bare.language, 0);
  EXPECT_EQ(bare.printer, nullptr);
  EXPECT_TRUE(bare.savePath.empty());
  EXPECT_FALSE(bare.document);
  // Built without text it reports nothing, even for a class that cannot be created.
  entry_test::RecordingDialogs dialogs;
  // Creation is refused and the text set afterwards, showing that SetXMLText does not turn the
  // bare parser's flags on.
  winplat::com::fail_class_creation(CLSID_DOMDocument, E_OUTOFMEMORY);
  bare.SetXMLText(u"<ledvin/>");
  EXPECT_EQ(bare.InitParser(), 0);
  winplat::com::fail_class_creation(CLSID_DOMDocument, S_OK);
  bare.ReleaseParser();
  EXPECT_TRUE(dialogs.errors.empty());

  // The name is kept only when the second argument is 1; with 0 userName stays empty, while both
  // flags take the values passed.
  bare.SetUserContext(u"plot user", 0, 1);
  EXPECT_TRUE(bare.userName.empty());
  EXPECT_EQ(bare.useUserName, 0);
  EXPECT_EQ(bare.useSovanta, 1);
  bare.SetUserContext(u"plot user", 1, 0);
  EXPECT_EQ(Utf8(bare.userName), "plot user");
  EXPECT_EQ(bare.useUserName, 1);
  EXPECT_EQ(bare.useSovanta, 0);
}

// Parser calls and the caller's own COM calls, interleaved to check the thread's COM state after
// each one.
enum class Step { init, initBroken, release, callerSta, callerMta, callerUninit };

// ComState gives the apartment and its count; e.g. with the caller in an STA (1), a load adds 1
// (2), the first release takes back only the parser's (1), a second release changes nothing, and
// CoUninitialize ends at none. In the MTA a load adds nothing; a failed load never adds; one
// release gives back both loads' counts.
TEST_F(ParserTest, ComInitialisationsAreGivenBackExactly) {
  using State = std::pair<Apartment, unsigned>;
  const struct {
    const char* name;
    std::vector<std::pair<Step, State>> steps;
  } cases[] = {
      {"load and release",
       {{Step::init, {Apartment::single_threaded, 1}}, {Step::release, {Apartment::none, 0}},
        {Step::release, {Apartment::none, 0}}}},
      {"failed load",
       {{Step::initBroken, {Apartment::none, 0}}, {Step::release, {Apartment::none, 0}}}},
      {"two loads, one release",
       {{Step::init, {Apartment::single_threaded, 1}}, {Step::init, {Apartment::single_threaded, 2}},
        {Step::initBroken, {Apartment::single_threaded, 2}}, {Step::release, {Apartment::none, 0}}}},
      {"caller's own single-threaded apartment",
       {{Step::callerSta, {Apartment::single_threaded, 1}}, {Step::init, {Apartment::single_threaded, 2}},
        {Step::release, {Apartment::single_threaded, 1}}, {Step::release, {Apartment::single_threaded, 1}},
        {Step::callerUninit, {Apartment::none, 0}}}},
      {"caller in the multithreaded apartment",
       {{Step::callerMta, {Apartment::multithreaded, 1}}, {Step::init, {Apartment::multithreaded, 1}},
        {Step::initBroken, {Apartment::multithreaded, 1}}, {Step::release, {Apartment::multithreaded, 1}},
        {Step::release, {Apartment::multithreaded, 1}}, {Step::callerUninit, {Apartment::none, 0}}}},
  };
  for (const auto& c : cases) {
    // Each case on a thread of its own, which starts without COM.
    std::thread([&c] {
      SCOPED_TRACE(c.name);
      // Construction alone touches no COM: after the caller's own CoInitialize the count is 1, not
      // 2.
      CXMLParser parser(FixtureText(kEmptyFixture));
      parser.reportLoadErrors = 0;
      for (std::size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& [step, expected] = c.steps[i];
        switch (step) {
          case Step::init:
            parser.SetXMLText(FixtureText(kEmptyFixture));
            EXPECT_EQ(parser.InitParser(), 1);
            break;
          case Step::initBroken:
            parser.SetXMLText(u"<merovane>");
            EXPECT_EQ(parser.InitParser(), 0);
            break;
          case Step::release:
            parser.ReleaseParser();
            break;
          case Step::callerSta:
            EXPECT_EQ(CoInitialize(nullptr), S_OK);
            break;
          case Step::callerMta:
            EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
            break;
          case Step::callerUninit:
            CoUninitialize();
            break;
        }
        // Checked after every step, not only at the end.
        EXPECT_EQ(ComState(), expected);
      }
    }).join();
  }
}

}  // namespace
