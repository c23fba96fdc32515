// Failures inside the DOM calls: each method catches them, answers its failure result and writes its debug
// line, with the COM error's description where the line has one.

#include <functional>

#include "parser_test_support.h"

namespace {

using parser_test::kFieldsFixture;
using parser_test::LoadedParser;
using parser_test::ParserTest;
using parser_test::Utf8;

// What the document says when asked for the pattern: the description of the error it raises.
std::string DescriptionOfPattern(CXMLParser& parser, const std::u16string& pattern) {
  try {
    parser.document->GetdocumentElement()->selectNodes(_bstr_t(pattern.c_str()));
  } catch (const _com_error& error) {
    return Utf8(std::u16string(static_cast<const WCHAR*>(error.Description()), error.Description().length()));
  }
  return "(no error)";
}

TEST_F(ParserTest, FailuresInsideTheDocumentWriteTheirLines) {
  LoadedParser parser(kFieldsFixture);
  ASSERT_EQ(parser.loaded(), 1);
  const std::u16string broken = u"field[";
  const std::string description = DescriptionOfPattern(*parser, u"//" + broken);
  ASSERT_NE(description, "(no error)");
  ASSERT_FALSE(description.empty());
  IXMLDOMNodePtr field;
  ASSERT_EQ(parser->GetParentOfCaptionNodeByName_3(u"Project", field), 1);

  std::u16string text;
  int count = 0;
  IXMLDOMNodeListPtr list;
  const struct {
    const char* name;
    std::function<int()> call;
    int result;
    std::string line;
  } cases[] = {
      {"count", [&] { return parser->GetFieldNumbers_3(count, broken); }, 0,
       "CXMLParser::GetFieldNumbers_3: Exception with error: " + description},
      {"text", [&] { return parser->GetNodeValue_3(broken, text); }, 0, "CXMLParser::GetNodeValue_3: exception"},
      {"attribute", [&] { return parser->GetAttributeValues_3(broken, u"id", text); }, 0,
       "CXMLParser::GetAttributeValues_3: exception"},
      {"child", [&] { return parser->GetNodeValueFromNode(field, broken, text); }, 0,
       "CXMLParser::GetNodeValueFromNode: exception"},
      {"by number", [&] { return parser->GetValueForNodeByNumber(0, broken, text); }, 0,
       "CXMLParser::GetValueForNodeByNumber: Exception with error: " + description},
      {"attribute by pattern", [&] { return parser->GetAttributeForNode(broken, u"id", text); }, 0,
       "CXMLParser::GetAttributeForNode: Exception with error: " + description},
      {"list", [&] { return parser->GetFieldListAndNumbers_3(count, broken, list); }, 0,
       "CXMLParser::GetFieldListAndNumbers_3: Exception with error: " + description},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = TraceLines().size();
    text = u"kept";
    EXPECT_EQ(c.call(), c.result);
    const std::vector<std::string> lines = TraceLines();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.back(), c.line);
  }

  // A save that fails for another reason than access.
  std::string saveDescription;
  try {
    parser->document->save(_variant_t(u"C:\\Missing\\Folder\\definition.xml"));
  } catch (const _com_error& error) {
    saveDescription = Utf8(std::u16string(static_cast<const WCHAR*>(error.Description()), error.Description().length()));
  }
  parser->savePath = u"C:\\Missing\\Folder\\definition.xml";
  EXPECT_EQ(parser->WriteXMLOnDisk(), 2);
  EXPECT_EQ(TraceLines().back(), "CXMLParser::WriteXMLOnDisk: Exception with error: " + saveDescription);

  // Queries that succeed or find nothing write nothing.
  const std::size_t before = TraceLines().size();
  parser->GetFieldNumbers_3(count, u"field");
  parser->GetNodeValue_3(u"nothing", text);
  parser->GetListOfNodes_3(u"Nobody", list, count);
  EXPECT_EQ(TraceLines().size(), before);
}

TEST_F(ParserTest, AClassThatCannotBeCreatedIsAnAnswerNotAnException) {
  winplat::com::fail_class_creation(CLSID_DOMDocument, E_OUTOFMEMORY);
  CXMLParser parser(u"<ledvin/>");
  parser.reportLoadErrors = 0;
  EXPECT_EQ(parser.InitParser(), 0);
  winplat::com::fail_class_creation(CLSID_DOMDocument, S_OK);
  // The result of the creation is an answer, not an exception: no line.
  EXPECT_TRUE(TraceLines().empty());
  parser.ReleaseParser();
}

}  // namespace
