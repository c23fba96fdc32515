// selectNodes and selectSingleNode: every pattern form of the supported subset against the nodes it must
// select, a sample cross-checked with libxml2's xmllint (XPath, positions plus one), and patterns outside the
// subset failing with a described COM error.

#include <cstdio>
#include <regex>
#include <vector>

#include "dom_test_support.h"

using dom_test::DomTest;
using dom_test::narrow;
using dom_test::text;

namespace {

// Every element the tests select carries an n attribute that identify() prints. queue and Queue
// differ only in case, Media m3 has no ID, the second Setting has an empty DefaultValue, and the
// captions hold quote characters for the quoting cases.
constexpr char16_t kQueue[] =
    u"<queue n=\"q\">"
    u"<Queue n=\"Q\" QueueVersion=\"7\"/>"
    u"<Setting n=\"s1\" ID=\"ID_ColorMode\" DefaultValue=\"ID_ColorMode_Color\">"
    u"  <Enumeration n=\"s1e\"><AllowedValue n=\"s1a1\">ID_ColorMode_Color</AllowedValue>"
    u"  <AllowedValue n=\"s1a2\">ID_ColorMode_GrayScale</AllowedValue></Enumeration></Setting>"
    u"<Setting n=\"s2\" ID=\"ID_Delivery\" DefaultValue=\"\">"
    u"  <Enumeration n=\"s2e\"><AllowedValue n=\"s2a1\">ID_Delivery_Tray</AllowedValue>"
    u"  <AllowedValue n=\"s2a2\">ID_Delivery_IRT</AllowedValue></Enumeration></Setting>"
    u"<Setting n=\"s3\" ID=\"ID_BindingEdgeWidth\">"
    u"  <Enumeration n=\"s3e1\" DefaultValue=\"25\"><ConstraintList><Constraint>"
    u"    <Value>ID_FinishingOption_BindingEdge</Value></Constraint></ConstraintList>"
    u"    <IntegerRange n=\"s3r1\" ValueMin=\"10\" ValueMax=\"40\"/></Enumeration>"
    u"  <Enumeration n=\"s3e2\" DefaultValue=\"30\"><ConstraintList><Constraint>"
    u"    <Value>ID_FinishingOption_PunchedBindingEdge</Value></Constraint></ConstraintList>"
    u"    <IntegerRange n=\"s3r2\" ValueMin=\"20\" ValueMax=\"50\"/></Enumeration></Setting>"
    u"<MediaList n=\"ml1\"><Media n=\"m1\" ID=\"Plain\"/><Media n=\"m2\" ID=\"Film\"/><Media n=\"m3\"/></MediaList>"
    u"<MediaList n=\"ml2\"><Media n=\"m4\" ID=\"Photo\"/></MediaList>"
    u"<Resolution n=\"res1\" ResX=\"600\" ResY=\"1200\"><ContentType>ID_ContentType_Any</ContentType>"
    u"  <QualityMode>ID_QualityMode_Normal</QualityMode><ColorMode>ID_ColorMode_Color</ColorMode></Resolution>"
    u"<Resolution n=\"res2\" ResX=\"300\" ResY=\"300\"><ContentType>ID_ContentType_Any</ContentType>"
    u"  <QualityMode>ID_QualityMode_Draft</QualityMode><ColorMode>ID_ColorMode_Color</ColorMode></Resolution>"
    u"<fields n=\"fs\">"
    u"  <field n=\"f1\" id=\"A\" required=\"always\"><caption n=\"c1\">say \"hi\"</caption></field>"
    u"  <field n=\"f2\" id=\"B\" required=\"no\"><caption n=\"c2\">it's</caption></field></fields>"
    u"<x:item n=\"xi\" xmlns:x=\"urn:x\"/>"
    u"</queue>";

// An element by its "n" attribute, an attribute as name=value.
std::string identify(const IXMLDOMNodePtr& node) {
  // An element without an n attribute prints as ?.
  if (node->GetnodeType() == NODE_ATTRIBUTE)
    return dom_test::joined({narrow(node->GetnodeName()), narrow(_bstr_t(node->GetnodeValue()))}, "=");
  const IXMLDOMNodePtr n = node->Getattributes()->getNamedItem(u"n");
  return n ? narrow(_bstr_t(n->GetnodeValue())) : "?";
}

std::string identify(const IXMLDOMNodeListPtr& list) {
  // An empty list gives an empty string, which is how the cases write "no match".
  return dom_test::described(list, [](const IXMLDOMNodePtr& node) { return identify(node); });
}

// Loads kQueue before each test, so every case reads the same tree.
class Patterns : public DomTest {
 protected:
  void SetUp() override {
    DomTest::SetUp();
    root_ = load(kQueue);
    ASSERT_TRUE(root_);
  }
  IXMLDOMElementPtr root_;
};

struct PatternCase {
  const char16_t* pattern;
  const char* expected;  // identified nodes in document order
};

TEST_F(Patterns, EveryFormSelectsItsNodesFromTheDocument) {
  // Positions are zero-based and count within one parent's children. //MediaList/Media[0] is the
  // first Media of each list (m1 and m4), Media[2] is m3 and Media[3] matches nothing. //Media[1]
  // is m2, because only ml1 has a second Media. A filter followed by a position, as in
  // [@ID="Film"][0], takes the first of the filtered nodes, m2. White space around tokens is
  // tolerated, and a string may be quoted with either quote character when it holds the other.
  const PatternCase cases[] = {
      {u"//Setting", "s1 s2 s3"},
      {u"//Setting[@ID=\"ID_Delivery\"]", "s2"},
      {u"//Setting[@ID = 'ID_Delivery']", "s2"},
      {u" // Setting [ @ID = \"ID_Delivery\" ] ", "s2"},
      {u"//Setting[@ID=\"ID_ColorMode\"]//AllowedValue", "s1a1 s1a2"},
      {u"//Setting[@ID=\"ID_ColorMode\"]/@DefaultValue", "DefaultValue=ID_ColorMode_Color"},
      {u"//Setting[@ID=\"ID_Delivery\"]/Enumeration/AllowedValue [. = \"ID_Delivery_IRT\"]", "s2a2"},
      {u"//Setting[@ID=\"ID_BindingEdgeWidth\"]/Enumeration[ConstraintList/Constraint/Value = "
       u"\"ID_FinishingOption_PunchedBindingEdge\"]/IntegerRange",
       "s3r2"},
      {u"//Setting[@ID=\"ID_BindingEdgeWidth\"]/Enumeration[ConstraintList/Constraint/Value = "
       u"\"ID_FinishingOption_BindingEdge\"]/@DefaultValue",
       "DefaultValue=25"},
      {u"//Resolution[ContentType=\"ID_ContentType_Any\" and QualityMode=\"ID_QualityMode_Draft\" and "
       u"ColorMode = \"ID_ColorMode_Color\"]/@ResX",
       "ResX=300"},
      {u"//Resolution[ContentType=\"ID_ContentType_Any\" and QualityMode=\"ID_QualityMode_Best\"]", ""},
      {u"//MediaList/Media[0]", "m1 m4"},
      {u"//MediaList/Media[2]", "m3"},
      {u"//MediaList/Media[3]", ""},
      {u"//Media[1]", "m2"},
      {u"//MediaList[1]/Media[0]", "m4"},
      {u"//Media[@ID=\"Film\"][0]", "m2"},
      {u"//Media/@ID", "ID=Plain ID=Film ID=Photo"},
      {u"//field[@required=\"always\"]", "f1"},
      {u"//caption[. = 'say \"hi\"']", "c1"},
      {u"//caption[. = \"it's\"]", "c2"},
      {u"//x:item", "xi"},
      {u"//Queue/@QueueVersion", "QueueVersion=7"},
      {u"//nothing", ""},
  };
  for (const PatternCase& c : cases) {
    EXPECT_EQ(identify(document_->selectNodes(c.pattern)), c.expected) << winplat::to_utf8(c.pattern);
    // From the root element, a leading "//" still searches the whole document.
    EXPECT_EQ(identify(root_->selectNodes(c.pattern)), c.expected) << winplat::to_utf8(c.pattern);
  }
}

// second_field is //field[1], the second field, f2. From it, ./caption and @id stay relative,
// while //caption still searches the whole document. From the root, Setting[2] is s3 and
// Enumeration[1] is its second Enumeration, s3e2, whose IntegerRange is s3r2.
TEST_F(Patterns, RelativeFormsStartAtTheirNode) {
  const IXMLDOMNodePtr second_field = document_->selectSingleNode(u"//field[1]");
  ASSERT_TRUE(second_field);
  struct Case {
    IXMLDOMNodePtr context;
    PatternCase pattern;
  } cases[] = {
      {root_, {u"./fields/field", "f1 f2"}},
      {root_, {u"fields//caption", "c1 c2"}},
      {root_, {u"@n", "n=q"}},
      {root_, {u"Setting[2]/Enumeration[1]/IntegerRange", "s3r2"}},
      {second_field, {u"./caption", "c2"}},
      {second_field, {u"@id", "id=B"}},
      {second_field, {u"//caption", "c1 c2"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(identify(c.context->selectNodes(c.pattern.pattern)), c.pattern.expected)
        << winplat::to_utf8(c.pattern.pattern);
  }
}

// selectSingleNode returns the first match in document order: //MediaList/Media[0] matches m1 and
// m4 and answers m1.
TEST_F(Patterns, ASingleNodeIsTheFirstInDocumentOrder) {
  EXPECT_EQ(identify(document_->selectSingleNode(u"//AllowedValue")), "s1a1");
  EXPECT_EQ(identify(document_->selectSingleNode(u"//MediaList/Media[0]")), "m1");
  EXPECT_EQ(identify(root_->selectSingleNode(u"//Setting[@ID=\"ID_BindingEdgeWidth\"]/Enumeration/@DefaultValue")),
            "DefaultValue=25");
  // Seeded non-null so the test sees S_FALSE come back with a null out pointer when nothing
  // matches.
  IXMLDOMNode* none = reinterpret_cast<IXMLDOMNode*>(1);
  EXPECT_EQ(document_->raw_selectSingleNode(_bstr_t(u"//Setting[@ID=\"ID_Missing\"]"), &none), S_FALSE);
  EXPECT_EQ(none, nullptr);
}

// libxml2's answer for an XPath: the values of name="value" pairs it prints, "n" values alone.
std::string xmllint_answer(const std::filesystem::path& file, const std::string& xpath) {
  // Runs the program named by XMLLINT with --xpath; its diagnostics go to /dev/null, so a run that
  // fails leaves the output, and the answer, empty.
  const std::string command = std::string(XMLLINT) + " --xpath '" + xpath + "' '" + file.string() + "' 2>/dev/null";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    pclose(pipe);
  }
  std::string answer;
  // Matches each name="value" pair in the output. For //Media/@ID, ID="Plain" gives ID=Plain,
  // while n="m1" gives just m1, so elements read the way identify() prints them.
  const std::regex pair(R"(([\w:]+)="([^"]*)\")");
  for (auto it = std::sregex_iterator(output.begin(), output.end(), pair); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1];
    const std::string value = (*it)[2];
    // joined skips the separator while answer is empty, so items are separated by single spaces
    // with no leading blank.
    answer = dom_test::joined({answer, name == "n" ? value : dom_test::joined({name, value}, "=")}, " ");
  }
  return answer;
}

// kQueue is written to a file of the root for xmllint. Each XPath adds one to every position and
// ends in /@n, so elements come back as their n values.
TEST_F(Patterns, ASampleAgreesWithXmllint) {
  const std::filesystem::path file = root() / "queue.xml";
  write_root_file("queue.xml", winplat::to_utf8(kQueue));
  struct Sample {
    const char16_t* pattern;
    const char* xpath;  // positions plus one; elements answer with their "n" attribute
  } samples[] = {
      {u"//MediaList/Media[0]", "//MediaList/Media[1]/@n"},
      {u"//Media[1]", "//Media[2]/@n"},
      {u"//MediaList[1]/Media[0]", "//MediaList[2]/Media[1]/@n"},
      {u"//Setting[@ID=\"ID_ColorMode\"]//AllowedValue", "//Setting[@ID=\"ID_ColorMode\"]//AllowedValue/@n"},
      {u"//Setting[@ID=\"ID_Delivery\"]/Enumeration/AllowedValue [. = \"ID_Delivery_IRT\"]",
       "//Setting[@ID=\"ID_Delivery\"]/Enumeration/AllowedValue[. = \"ID_Delivery_IRT\"]/@n"},
      {u"//Setting[@ID=\"ID_BindingEdgeWidth\"]/Enumeration[ConstraintList/Constraint/Value = "
       u"\"ID_FinishingOption_PunchedBindingEdge\"]/IntegerRange",
       "//Setting[@ID=\"ID_BindingEdgeWidth\"]/Enumeration[ConstraintList/Constraint/Value = "
       "\"ID_FinishingOption_PunchedBindingEdge\"]/IntegerRange/@n"},
      {u"//Resolution[ContentType=\"ID_ContentType_Any\" and QualityMode=\"ID_QualityMode_Normal\"]/@ResY",
       "//Resolution[ContentType=\"ID_ContentType_Any\" and QualityMode=\"ID_QualityMode_Normal\"]/@ResY"},
      {u"//Media/@ID", "//Media/@ID"},
  };
  for (const Sample& s : samples) {
    const std::string ours = identify(document_->selectNodes(s.pattern));
    // An empty answer here would also equal the empty answer of an xmllint run that failed, so
    // every sample must select something.
    EXPECT_FALSE(ours.empty()) << s.xpath;
    EXPECT_EQ(ours, xmllint_answer(file, s.xpath)) << s.xpath;
  }
}

// Each pattern is tried twice. raw_selectNodes on the document must return E_FAIL, null out the
// list and leave an error object whose description quotes the pattern. selectSingleNode on the
// root element, through the wrapper, must throw a _com_error saying the pattern is not supported.
TEST_F(Patterns, PatternsOutsideTheSubsetFailWithADescription) {
  const char16_t* const outside[] = {
      u"",
      u"//Setting | //Media",
      u"//Setting[last()]",
      u"*",
      u"//Setting/*",
      u"//Setting[@ID]",
      u"//Setting[@ID != \"x\"]",
      u"//Setting[@ID=\"a\" or @ID=\"b\"]",
      u"//Setting[0 and @ID=\"x\"]",
      u"//Setting[-1]",
      u"//Media[1.5]",
      u"/queue",
      u"../queue",
      u"//Setting/text()",
      u"//Setting/@ID/x",
      u"//Setting[",
      u"//Setting[@ID=\"unterminated]",
      u"//Setting//",
      u"@",
      u"//Setting/ancestor::QueueCapabilities",
      u"child::Setting",
      u"//Setting/@ID::x",
      u"//x:",
      u"//x:item:more",
      u"//x:1item",
      u"//Setting[x: = \"a\"]",
  };
  for (const char16_t* pattern : outside) {
    // Seeded non-null again so the test sees the failing call null it out.
    IXMLDOMNodeList* list = reinterpret_cast<IXMLDOMNodeList*>(1);
    EXPECT_EQ(document_->raw_selectNodes(_bstr_t(pattern), &list), E_FAIL) << winplat::to_utf8(pattern);
    EXPECT_EQ(list, nullptr);
    IErrorInfo* error = nullptr;
    // GetErrorInfo returns S_OK only when the failing call left an error object on this thread,
    // and it clears that object, so each pattern reads its own.
    ASSERT_EQ(GetErrorInfo(0, &error), S_OK) << winplat::to_utf8(pattern);
    BSTR description = nullptr;
    error->GetDescription(&description);
    // Passing false makes the _bstr_t take ownership of the description without copying it, so the
    // string is freed exactly once.
    EXPECT_NE(text(_bstr_t(description, false)).find(pattern), std::u16string::npos) << winplat::to_utf8(pattern);
    error->Release();

    try {
      root_->selectSingleNode(pattern);
      ADD_FAILURE() << "no exception for " << winplat::to_utf8(pattern);
    } catch (const _com_error& failure) {
      EXPECT_EQ(failure.Error(), E_FAIL);
      EXPECT_NE(text(failure.Description()).find(u"is not supported"), std::u16string::npos)
          << narrow(failure.Description());
    }
  }
}

}  // namespace
