// The document queries over the field definition fixtures, each a table with its edge cases; counts and a
// sample of selections are checked against xmllint's XPath on the same file (positions there count from 1).

#include <string>
#include <vector>

#include "parser/dom_reading.h"
#include "parser_test_support.h"

namespace {

using parser_test::FixturePath;
using parser_test::LoadedParser;
using parser_test::kFieldsFixture;
using parser_test::ParserTest;
using parser_test::Utf8;
using parser_test::XPathText;

// A text as an XPath literal, quotes of both kinds included.
std::string XPathLiteral(const std::string& text) {
  // XPath string literals have no escape, so a text without double quotes is wrapped in double
  // quotes, and one without single quotes in single quotes.
  if (text.find('"') == std::string::npos) return "\"" + text + "\"";
  if (text.find('\'') == std::string::npos) return "'" + text + "'";
  // A text holding both quote kinds is built with concat: each character becomes its own
  // double-quoted argument, except a double quote, which becomes '"'. For example, a"' gives
  // concat("a",'"',"'").
  std::string parts = "concat(";
  for (const char c : text) parts += c == '"' ? std::string("'\"',") : "\"" + std::string(1, c) + "\",";
  // Every part ends in a comma, and the last one is turned into the closing parenthesis. The text
  // cannot be empty here, since it holds both quote kinds.
  parts.back() = ')';
  return parts;
}

// Evaluates against the fixture's own file on disk, not against the document the parser has
// loaded.
std::string FieldsXPath(const std::string& expression) { return XPathText(FixturePath(kFieldsFixture), expression); }

// The node's id attribute ("-" for none): how the tests name the nodes they get.
std::string IdOf(IXMLDOMNode* node) {
  // Any false answer from ReadAttributeValue gives "-", the mark the expectations below use for a
  // node without id.
  std::u16string id;
  return dom_reading::ReadAttributeValue(node, u"id", id) ? Utf8(id) : "-";
}

using DocumentQueries = parser_test::FieldsParserTest;

// Captions with quotes of one or both kinds and with brackets. Each must be matched as literal
// text, so neither the quotes nor the brackets may change what is found.
const std::vector<std::u16string> kQuotedCaptions = {u"Sales \"West\"", u"Bob's [team]", u"He said \"it's\" [ok]",
                                                     u"It's \"quoted\" [x]"};

// Each pattern is counted as //pattern, so elements at any depth count. Both forms answer 1 even
// when the count is 0, as for "nothing".
TEST_F(DocumentQueries, CountsOfPatternsAsXmllintCountsThem) {
  for (const char16_t* pattern : {u"field", u"caption", u"enumvalue", u"code", u"metadata/hashtable/code",
                                  u"field[@required=\"always\"]", u"nothing"}) {
    SCOPED_TRACE(Utf8(pattern));
    // -1 is no possible count, so a call that left the output untouched would show.
    int count = -1;
    EXPECT_EQ(parser().GetFieldNumbers_3(count, pattern), 1);
    EXPECT_EQ(std::to_string(count), FieldsXPath("count(//" + Utf8(pattern) + ")"));
    int forwarded = -1;
    EXPECT_EQ(parser().GetFieldNumbers(forwarded, pattern), 1);
    EXPECT_EQ(forwarded, count);
  }
}

// Documents whose "field" elements lie outside the field list, inside other fields or at the root: the count of
// "field" is still what xmllint's selection counts.
TEST_F(ParserTest, TheFieldCountIsWhatASelectionCountsWhereverFieldsLie) {
  // The first document holds a field inside a field and one after the list, as well as Field,
  // fieldset and a prefixed x:field, which //field does not select. The XPath counts 3, 4 and 0
  // fields for the three documents.
  const std::string documents[] = {
      "<ledvin><fields><field id=\"a\"><caption>A</caption><field id=\"in\"/></field></fields>"
      "<field id=\"out\"/><fieldset/><Field/><x:field xmlns:x=\"urn:x\"/></ledvin>",
      "<field id=\"root\"><field/><x><field><field/></field></x></field>",
      "<ledvin><fields/></ledvin>",
  };
  const std::filesystem::path file = root() / "field_count.xml";
  for (const std::string& document : documents) {
    SCOPED_TRACE(document);
    // The same bytes are written to disk, so XPathText reads exactly the document the parser loads
    // from text.
    store_test::WriteFileBytes(file, document);
    LoadedParser parser(winplat::from_utf8(document));
    ASSERT_EQ(parser.loaded(), 1);
    int count = -1;
    EXPECT_EQ(parser->GetFieldNumbers_3(count, u"field"), 1);
    EXPECT_EQ(std::to_string(count), XPathText(file.string(), "count(//field)"));
  }
}

TEST_F(DocumentQueries, ParentOfTheFirstCaptionInDocumentOrder) {
  std::vector<std::u16string> captions = {u"Phase", u"Project", u"Design", u"User name", u"No id",
                                          u"Kostenstelle Stra\u00DFe \u20AC \u65E5\u672C"};
  captions.insert(captions.end(), kQuotedCaptions.begin(), kQuotedCaptions.end());
  for (const std::u16string& caption : captions) {
    SCOPED_TRACE(Utf8(caption));
    // The [1] on the parenthesized selection takes the first matching caption in document order.
    // string() of a missing id is empty, which is mapped to "-" to match IdOf.
    const std::string expected =
        FieldsXPath("string((//caption[.=" + XPathLiteral(Utf8(caption)) + "])[1]/../@id)");
    IXMLDOMNodePtr node;
    ASSERT_EQ(parser().GetParentOfCaptionNodeByName_3(caption, node), 1);
    EXPECT_EQ(IdOf(node), expected.empty() ? "-" : expected);
    // The plain form must land on the same node as the _3 form; the two nodes are compared through
    // their ids.
    IXMLDOMNodePtr forwarded;
    ASSERT_EQ(parser().GetParentOfCaptionNodeByName(caption, forwarded), 1);
    EXPECT_EQ(IdOf(forwarded), IdOf(node));
  }
  // A caption first used by an entry finds the entry.
  IXMLDOMNodePtr phase;
  // "Phase" is first used as an enumvalue's caption, so its parent is that enumvalue and not a
  // field: the lookup matches any caption element.
  parser().GetParentOfCaptionNodeByName_3(u"Phase", phase);
  EXPECT_EQ(Utf8(dom_reading::TextOf(phase->GetnodeName())), "enumvalue");
  // Not found: the output keeps what it held. Case and blanks count.
  for (const char16_t* caption : {u"Nobody", u"phase", u"Phase ", u"", u"\"", u"Sales 'West'"}) {
    IXMLDOMNodePtr kept = phase;
    EXPECT_EQ(parser().GetParentOfCaptionNodeByName_3(caption, kept), 0) << Utf8(caption);
    EXPECT_EQ(kept.GetInterfacePtr(), phase.GetInterfacePtr()) << "the output keeps its node";
  }
}

// Each case lists the enumvalues under metadata/enumeration of every field whose caption is
// exactly the text, in document order.
TEST_F(DocumentQueries, EntriesOfEveryFieldWithTheCaption) {
  const struct {
    std::u16string caption;
    const char* ids;       // each entry's id, "-" for none
    const char* captions;  // each entry's caption, "|" between
  } cases[] = {
      {u"Department", "D-10 D-20 D-30 D-40", "Design|Sales \"West\"|Bob's [team]|Phase"},
      // Two fields share the caption: the entries of both, in document order.
      {u"Project", "P-1 P-2 P-3 P-9 P-\"7' - Q-1", "Bridge|Tower|Tunnel|Fair|It's \"quoted\" [x]|No id|Other"},
      {u"He said \"it's\" [ok]", "N-1 N-2", "Yes|He said \"it's\" [ok]"},
      {u"User name", "", ""},
      // An entry's caption is no field's caption.
      {u"Phase", "", ""},
      {u"Nobody", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.caption));
    IXMLDOMNodeListPtr list;
    int count = -1;
    // The call answers 1 and hands back a list even when nothing matches, so a count of 0 with an
    // empty list is a success.
    ASSERT_EQ(parser().GetListOfNodes_3(c.caption, list, count), 1);
    ASSERT_TRUE(list);
    EXPECT_EQ(std::to_string(count),
              FieldsXPath("count(//field[caption=" + XPathLiteral(Utf8(c.caption)) + "]/metadata/enumeration/enumvalue)"));
    // The count output must agree with the list's own length.
    EXPECT_EQ(list->Getlength(), count);
    std::string ids, captions;
    for (int i = 0; i < count; ++i) {
      // The id starts as "-" and GetIDForNode_3's result is not checked, so an entry without id
      // keeps the "-". The sixth Project entry, "No id", shows this.
      std::u16string id = u"-", caption;
      parser().GetIDForNode_3(list, i, id);
      EXPECT_EQ(parser().GetValueForNode_3(list, i, caption), 1);
      ids += (i ? " " : "") + Utf8(id);
      captions += (i ? "|" : "") + Utf8(caption);
    }
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(captions, c.captions);
    // Positions outside the list read nothing and leave the output.
    for (const int outside : {-1, count}) {
      std::u16string kept = u"kept";
      EXPECT_EQ(parser().GetValueForNode_3(list, outside, kept), 0);
      EXPECT_EQ(parser().GetIDForNode_3(list, outside, kept), 0);
      EXPECT_EQ(Utf8(kept), "kept");
    }
  }
  std::u16string kept = u"kept";
  // A null list answers 0 as well and writes nothing.
  EXPECT_EQ(parser().GetValueForNode_3(nullptr, 0, kept), 0);
  EXPECT_EQ(Utf8(kept), "kept");
}

// The two-text form answers 1 when any hashtable code in the document equals the code exactly, but
// only if a field with that caption exists. Upper case, a trailing blank and the empty text all
// miss.
TEST_F(DocumentQueries, DigestTestLooksInEveryHashtable) {
  const std::u16string designPin = u"0f037584c99e7fd4f4f8c59550f8f507";
  const struct {
    std::u16string caption;
    std::u16string code;
    int result;
  } cases[] = {
      {u"PIN", designPin, 1},
      {u"Key", u"54ef36ec71201fdf9d1423fd26f97f6b", 1},
      // A code of another field's hashtable, as long as the named field exists.
      {u"Lock", designPin, 1},
      {u"User name", designPin, 1},
      {u"Nobody", designPin, 0},
      {u"PIN", u"0F037584C99E7FD4F4F8C59550F8F507", 0},
      {u"PIN", u"dce7c4174ce9323904a934a486c41288 ", 0},
      // The empty code element has no text.
      {u"PIN", u"", 0},
      // An entry's caption names no field.
      {u"Design", designPin, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parser().GetHashFromValue_3(c.caption, c.code), c.result) << Utf8(c.caption) << " " << Utf8(c.code);
  }
}

// Values are matched against an entry's id with byId and against its caption with byCaption,
// case-sensitively. Every field with the caption is searched.
TEST_F(DocumentQueries, ValuesTestedAgainstAFieldsEntries) {
  const struct {
    std::u16string caption;
    std::u16string value;
    MatchBy matchBy;
    int result;
  } cases[] = {
      {u"Department", u"D-20", byId, 1},
      {u"Department", u"Sales \"West\"", byCaption, 1},
      {u"Department", u"Bob's [team]", byCaption, 1},
      {u"Department", u"D-20", byCaption, 0},
      {u"Department", u"Design", byId, 0},
      {u"Department", u"d-20", byId, 0},
      {u"Project", u"P-\"7'", byId, 1},
      {u"Project", u"It's \"quoted\" [x]", byCaption, 1},
      {u"Project", u"No id", byCaption, 1},
      {u"Project", u"Q-1", byId, 1},  // the second field of that caption
      {u"Phase", u"D-40", byId, 0},
      {u"Nobody", u"D-20", byId, 0},
      {u"He said \"it's\" [ok]", u"He said \"it's\" [ok]", byCaption, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parser().TestTextValueFromPredefinedList_3(c.caption, c.value, c.matchBy), c.result)
        << Utf8(c.caption) << " " << Utf8(c.value);
  }

  // "Phase" resolves to an enumvalue, not a field, so the validation below also covers a node that
  // has no entries of its own.
  IXMLDOMNodePtr department, project, phaseEntry;
  ASSERT_EQ(parser().GetParentOfCaptionNodeByName_3(u"Department", department), 1);
  ASSERT_EQ(parser().GetParentOfCaptionNodeByName_3(u"Project", project), 1);
  ASSERT_EQ(parser().GetParentOfCaptionNodeByName_3(u"Phase", phaseEntry), 1);
  // ValidateTextValueFromPredefinedList_3 looks only under the node it is given, so an entry of
  // another field with the same caption gives 0. A null node answers 2, not 0.
  const struct {
    IXMLDOMNodePtr node;
    std::u16string caption;
    int result;
  } nodeCases[] = {
      {department, u"Bob's [team]", 1}, {department, u"Bridge", 0},        {project, u"It's \"quoted\" [x]", 1},
      {project, u"Other", 0},  // the second Project field's entry
      {phaseEntry, u"Phase", 0}, {nullptr, u"Design", 2},
  };
  for (const auto& c : nodeCases) {
    EXPECT_EQ(parser().ValidateTextValueFromPredefinedList_3(c.node, c.caption), c.result) << Utf8(c.caption);
  }
}

// GetAttributeValues_3 reads the attribute of the first element matching //pattern. A present but
// empty attribute still answers 1, and every miss clears the output instead of leaving "before".
TEST_F(DocumentQueries, AttributesAndTextsOfTheFirstMatch) {
  const struct {
    std::u16string pattern;
    std::u16string attribute;
    int result;
    const char* value;
  } attributeCases[] = {
      {u"insamefile", u"supported", 1, "true"},
      {u"setting", u"xpath", 1, "/jobticket/accounting"},
      {u"jobname", u"maxlength", 1, ""},  // present but empty
      {u"setting", u"missing", 0, ""},
      {u"nothing", u"supported", 0, ""},
      {u"field", u"sovanta", 1, "YES"},
  };
  for (const auto& c : attributeCases) {
    std::u16string value = u"before";
    EXPECT_EQ(parser().GetAttributeValues_3(c.pattern, c.attribute, value), c.result) << Utf8(c.pattern);
    EXPECT_EQ(Utf8(value), c.value) << Utf8(c.pattern);
  }

  // GetNodeValue_3 answers 0 for an element whose text is empty or only white space, and it clears
  // the output on every miss.
  const struct {
    std::u16string pattern;
    int result;
    const char* value;
  } textCases[] = {
      {u"accountprefix", 1, "ACC-"},
      {u"version", 1, "2"},
      {u"ticket/blank", 0, ""},  // white space only
      {u"ticket/empty", 0, ""},
      {u"nothing", 0, ""},
      {u"enumvalue/caption", 1, "Design"},
  };
  for (const auto& c : textCases) {
    std::u16string value = u"before";
    EXPECT_EQ(parser().GetNodeValue_3(c.pattern, value), c.result) << Utf8(c.pattern);
    EXPECT_EQ(Utf8(value), c.value) << Utf8(c.pattern);
    // Only successes are compared with XPath, because string() of a blank element is its white
    // space while the parser gives an empty text.
    if (c.result) {
      EXPECT_EQ(Utf8(value), FieldsXPath("string((//" + Utf8(c.pattern) + ")[1])"));
    }
  }
}

TEST_F(DocumentQueries, AttributeAndChildOfAGivenNode) {
  // Three field nodes to read from: the non-ASCII caption, "Bare" without optional attributes, and
  // "Department".
  IXMLDOMNodePtr cost, bare, department;
  ASSERT_EQ(parser().GetParentOfCaptionNodeByName_3(u"Kostenstelle Stra\u00DFe \u20AC \u65E5\u672C", cost), 1);
  ASSERT_EQ(parser().GetParentOfCaptionNodeByName_3(u"Bare", bare), 1);
  ASSERT_EQ(parser().GetParentOfCaptionNodeByName_3(u"Department", department), 1);
  const struct {
    IXMLDOMNodePtr node;
    std::u16string attribute;
    int mandatory;
    int result;
    const char* value;
  } attributeCases[] = {
      {cost, u"sovanta", 1, 1, "yes"},
      {cost, u"clear", 0, 0, ""},  // present but empty: no text
      {cost, u"clear", 1, 0, ""},
      {bare, u"dependsfield", 0, 1, ""},
      {bare, u"dependsfield", 1, 0, ""},
      {nullptr, u"id", 0, 0, ""},
  };
  // The mandatory flag decides what a missing attribute means: with 0 it answers 1 and an empty
  // output, with 1 it answers 0. An attribute that is present but empty answers 0 either way, and
  // "before" is always replaced.
  for (const auto& c : attributeCases) {
    std::u16string value = u"before";
    EXPECT_EQ(parser().GetAttributeFromNode(c.node, c.attribute, c.mandatory, value), c.result)
        << Utf8(c.attribute) << c.mandatory;
    EXPECT_EQ(Utf8(value), c.value);
  }

  const struct {
    IXMLDOMNodePtr node;
    std::u16string pattern;
    int result;
    const char* value;
  } childCases[] = {
      {department, u"caption", 1, "Department"},
      {department, u"metadata/enumeration/enumvalue/caption", 1, "Design"},
      {department, u"nothing", 0, ""},
      {bare, u"metadata", 0, ""},  // an element without content
      {nullptr, u"caption", 0, ""},
  };
  // The pattern is taken relative to the node, so a path of several steps works. An element
  // without content answers 0 and clears the output.
  for (const auto& c : childCases) {
    std::u16string value = u"before";
    EXPECT_EQ(parser().GetNodeValueFromNode(c.node, c.pattern, value), c.result) << Utf8(c.pattern);
    EXPECT_EQ(Utf8(value), c.value);
  }
}

// GetAllEnumDependsvalue_3 replaces the node with the enumeration, under the captioned field,
// whose dependsvalue matches exactly. On 0 the node comes back null rather than still holding the
// Department field set just before the call.
TEST_F(DocumentQueries, EnumerationForADependsValue) {
  const struct {
    std::u16string caption;
    std::u16string dependsValue;
    int result;
  } cases[] = {
      {u"Project", u"Design", 1},      {u"Project", u"Sales \"West\"", 1}, {u"Project", u"Bob's [team]", 1},
      {u"Project", u"design", 0},      {u"Project", u"", 0},               {u"Department", u"Design", 0},
      {u"Nobody", u"Design", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.dependsValue));
    IXMLDOMNodePtr node;
    parser().GetParentOfCaptionNodeByName_3(u"Department", node);
    EXPECT_EQ(parser().GetAllEnumDependsvalue_3(c.caption, c.dependsValue, node), c.result);
    EXPECT_EQ(static_cast<bool>(node), c.result == 1);
    if (node) {
      std::u16string depends;
      ASSERT_TRUE(dom_reading::ReadAttributeValue(node, u"dependsvalue", depends));
      EXPECT_EQ(depends, c.dependsValue);
    }
  }
}

// GetNodeIDByName takes the first field in document order that holds the caption anywhere below
// it, so an entry's caption also names its field.
TEST_F(DocumentQueries, IdOfTheFirstFieldHoldingACaptionAtAnyDepth) {
  const struct {
    std::u16string caption;
    const char* id;
  } cases[] = {
      {u"Phase", "dept"},  // an entry's caption within the department field
      {u"Bridge", "proj"},
      {u"Project", "proj"},
      {u"No id", "proj"},
      {u"He said \"it's\" [ok]", "note"},
      {u"Nobody", "kept"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.caption));
    std::u16string id = u"kept";
    // The call answers 1 and writes the id, or answers 0 and leaves "kept".
    EXPECT_EQ(parser().GetNodeIDByName(c.caption, id, 0), std::string(c.id) == "kept" ? 0 : 1);
    EXPECT_EQ(Utf8(id), c.id);
    if (std::string(c.id) != "kept") {
      EXPECT_EQ(Utf8(id), FieldsXPath("string((//field[.//caption[.=" + XPathLiteral(Utf8(c.caption)) + "]])[1]/@id)"));
    }
    // The id attribute has one child: its text.
    std::u16string beyond = u"kept";
    // Index 1 is past that only child, so the call answers 0 without writing.
    EXPECT_EQ(parser().GetNodeIDByName(c.caption, beyond, 1), 0);
    EXPECT_EQ(Utf8(beyond), "kept");
  }
}

// With no document, the lookups answer 0, while the hash and predefined-list tests and
// WriteXMLOnDisk answer 2. GetAttributeValues_3 and GetNodeValue_3 still clear their output, while
// GetNodeIDByName leaves it.
TEST_F(ParserTest, WithoutADocumentEveryQueryAnswersItsFailure) {
  // Never loaded, and loaded with a text that does not parse.
  CXMLParser never;
  CXMLParser failed(u"<ledvin><fields>");
  // reportLoadErrors is cleared before InitParser, which answers 0 for this unclosed text.
  failed.reportLoadErrors = 0;
  ASSERT_EQ(failed.InitParser(), 0);
  for (CXMLParser* parser : {&never, &failed}) {
    int count = -1;
    std::u16string text = u"kept";
    IXMLDOMNodePtr node;
    IXMLDOMNodeListPtr list;
    EXPECT_EQ(parser->GetFieldNumbers_3(count, u"field"), 0);
    EXPECT_EQ(parser->GetParentOfCaptionNodeByName_3(u"Project", node), 0);
    EXPECT_EQ(parser->GetListOfNodes_3(u"Project", list, count), 0);
    // A failed list query leaves the count at -1.
    EXPECT_EQ(count, -1);
    EXPECT_EQ(parser->GetHashFromValue_3(u"PIN", u"0f037584c99e7fd4f4f8c59550f8f507"), 2);
    EXPECT_EQ(parser->TestTextValueFromPredefinedList_3(u"Department", u"D-10", byId), 2);
    EXPECT_EQ(parser->ValidateTextValueFromPredefinedList_3(nullptr, u"Design"), 2);
    EXPECT_EQ(parser->GetNodeIDByName(u"Project", text, 0), 0);
    EXPECT_EQ(Utf8(text), "kept");
    EXPECT_EQ(parser->GetAttributeValues_3(u"insamefile", u"supported", text), 0);
    EXPECT_EQ(text, u"");
    text = u"kept";
    EXPECT_EQ(parser->GetNodeValue_3(u"accountprefix", text), 0);
    EXPECT_EQ(text, u"");
    EXPECT_EQ(parser->GetAllEnumDependsvalue_3(u"Project", u"Design", node), 0);
    EXPECT_EQ(parser->WriteXMLOnDisk(), 2);
    // ReleaseParser is called on both parsers, the never-loaded one included.
    parser->ReleaseParser();
  }
}

}  // namespace
