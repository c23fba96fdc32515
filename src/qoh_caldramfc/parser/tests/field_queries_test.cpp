// The field model's queries over the field definition fixtures, each a table with its edge cases; a sample
// of the fields by position is checked against xmllint's XPath on the same file (positions there from 1).

#include <string>
#include <vector>

#include "parser/dom_reading.h"
#include "parser_test_support.h"

namespace {

using parser_test::FixturePath;
using parser_test::kEmptyFixture;
using parser_test::kFieldsFixture;
using parser_test::kPlainFixture;
using parser_test::LoadedParser;
using parser_test::ParserTest;
using parser_test::Utf8;
using parser_test::XPathText;

// Preset into every output, so that an output left alone can be told apart from one written empty.
constexpr char16_t kUntouchedText[] = u"untouched";

using FieldQueries = parser_test::FieldsParserTest;

// One output for each argument of GetFieldParamByNumber_3; Joined lays them out in the order of
// the expectation strings.
struct FieldParams {
  std::u16string required = kUntouchedText, caption = kUntouchedText, dependsField = kUntouchedText,
                 id = kUntouchedText, clear = kUntouchedText, sovanta = kUntouchedText, type = kUntouchedText;
  std::string Joined() const {
    return Utf8(required + u"|" + caption + u"|" + dependsField + u"|" + id + u"|" + clear + u"|" + sovanta + u"|" +
                type);
  }
};

// The outputs are written in the order of the expectation string. A failure leaves the earlier
// ones written and the later ones untouched, and a position outside the fields touches none of
// them.
TEST_F(FieldQueries, FieldByPosition) {
  const struct {
    int position;
    int result;
    const char* params;  // required|caption|dependsfield|id|clear|sovanta|type
  } cases[] = {
      {0, 1, "always|User name||_USR||YES|text"},
      {2, 1, "no|Project|dept|proj|clear||enum"},
      {7, 1, "no|He said \"it's\" [ok]||note||no|text"},
      // An empty clear fails: sovanta and type are not reached.
      {9, 0, "no|Kostenstelle Stra\u00DFe \u20AC \u65E5\u672C||cost||untouched|untouched"},
      // The optional attributes missing: empty.
      {10, 1, "no|Bare||bare|||"},
      {14, 0, "untouched|untouched|untouched|untouched|untouched|untouched|untouched"},
      {-1, 0, "untouched|untouched|untouched|untouched|untouched|untouched|untouched"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    FieldParams p;
    EXPECT_EQ(parser().GetFieldParamByNumber_3(u"field", p.required, p.caption, c.position, p.dependsField, p.id,
                                               p.clear, p.sovanta, p.type),
              c.result);
    EXPECT_EQ(p.Joined(), c.params);
  }
  // Every field by position, as xmllint finds the same position.
  const std::string file = FixturePath(kFieldsFixture);
  // Position 14 fails above, so 0 to 13 cover every field.
  for (int position = 0; position < 14; ++position) {
    SCOPED_TRACE(position);
    FieldParams p;
    parser().GetFieldParamByNumber_3(u"field", p.required, p.caption, position, p.dependsField, p.id, p.clear,
                                     p.sovanta, p.type);
    // //field[n] picks fields that are the n-th field among their siblings, the same rule the
    // parser keeps for positions.
    const std::string field = "//field[" + std::to_string(position + 1) + "]";
    EXPECT_EQ(Utf8(p.id), XPathText(file, "string(" + field + "/@id)"));
    EXPECT_EQ(Utf8(p.caption), XPathText(file, "string(" + field + "/caption)"));
    EXPECT_EQ(Utf8(p.required), XPathText(file, "string(" + field + "/@required)"));
  }
}

// An output preset to exactly "N" is not asked for and keeps its "N"; "n", the empty text or any
// other text is asked for and overwritten. An asked output that cannot be read, such as the type
// of missing metadata, makes the call answer 0. With that output preset to "N", the same field
// answers 1.
TEST_F(FieldQueries, FieldByCaptionWithOutputsPresetToNSkipped) {
  const struct {
    const char* name;
    std::u16string caption;
    std::vector<std::u16string> preset;  // type, id, metadata type, dependsfield, clear, sovanta
    int result;
    const char* outputs;
  } cases[] = {
      {"all asked", u"Project", {u"", u"", u"", u"", u"", u""}, 1, "enum|proj|enum|dept|clear|"},
      {"only the id", u"Project", {u"N", u"", u"N", u"N", u"N", u"N"}, 1, "N|proj|N|N|N|N"},
      {"\"n\" is asked", u"Project", {u"n", u"N", u"N", u"N", u"N", u"N"}, 1, "enum|N|N|N|N|N"},
      {"no metadata, its type asked", u"No metadata", {u"", u"", u"x", u"", u"", u"x"}, 0, "text|nometa||||x"},
      {"no metadata, its type not asked", u"No metadata", {u"", u"", u"N", u"", u"", u""}, 1, "text|nometa|N|||"},
      {"metadata without type", u"Untyped", {u"", u"", u"", u"", u"", u""}, 0, "text|untyped||||"},
      {"an entry found first: no type", u"Phase", {u"x", u"x", u"x", u"x", u"x", u"x"}, 0, "|D-40|x|x|x|x"},
      {"an empty clear", u"Kostenstelle Stra\u00DFe \u20AC \u65E5\u672C", {u"", u"", u"", u"", u"", u"x"}, 0,
       "textarea|cost||||x"},
      {"not found", u"Nobody", {u"x", u"x", u"x", u"x", u"x", u"x"}, 0, "x|x|x|x|x|x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, since the call writes through its outputs.
    std::vector<std::u16string> o = c.preset;
    EXPECT_EQ(parser().GetFieldValueByName_3(c.caption, o[0], o[1], o[2], o[3], o[4], o[5]), c.result);
    EXPECT_EQ(Utf8(o[0] + u"|" + o[1] + u"|" + o[2] + u"|" + o[3] + u"|" + o[4] + u"|" + o[5]), c.outputs);
  }
}

// GetNumberOfDependsValue_3 counts the enumvalues of the enumeration whose dependsvalue is exactly
// the text, under the parent of the first "Project" caption only.
TEST_F(FieldQueries, EntriesOfTheEnumerationForADependsValue) {
  const std::string file = FixturePath(kFieldsFixture);
  const struct {
    std::u16string dependsValue;
    const char* xpathValue;
    int entries;
  } counts[] = {
      {u"Design", "\"Design\"", 3},
      {u"Sales \"West\"", "'Sales \"West\"'", 1},
      {u"Bob's [team]", "\"Bob's [team]\"", 2},
  };
  for (const auto& c : counts) {
    int count = -1;
    EXPECT_EQ(parser().GetNumberOfDependsValue_3(u"Project", c.dependsValue, count), 1);
    EXPECT_EQ(count, c.entries);
    EXPECT_EQ(std::to_string(count),
              XPathText(file, std::string("count((//caption[.=\"Project\"])[1]/../metadata/enumeration[@dependsvalue=") +
                                  c.xpathValue + "]/enumvalue)"));
  }
  // Other case and the empty text match no dependsvalue. A miss answers 0 and leaves the count.
  for (const char16_t* missing : {u"Nothing", u"design", u""}) {
    int count = -1;
    EXPECT_EQ(parser().GetNumberOfDependsValue_3(u"Project", missing, count), 0);
    EXPECT_EQ(count, -1);
  }

  // The position is 0-based within that enumeration, so 3 is past the end of the three Design
  // entries. The caption is written before the id.
  const struct {
    std::u16string dependsValue;
    int position;
    int result;
    const char* caption;
    const char* id;
  } entries[] = {
      {u"Design", 0, 1, "Bridge", "P-1"},
      {u"Design", 2, 1, "Tunnel", "P-3"},
      {u"Design", 3, 0, "untouched", "untouched"},
      {u"Bob's [team]", 0, 1, "It's \"quoted\" [x]", "P-\"7'"},
      // The caption is written before the missing id fails.
      {u"Bob's [team]", 1, 0, "No id", ""},
      {u"Nothing", 0, 0, "untouched", "untouched"},
  };
  for (const auto& c : entries) {
    SCOPED_TRACE(c.position);
    std::u16string caption = kUntouchedText, id = kUntouchedText;
    EXPECT_EQ(parser().GetEnumDependsValueFromIndex_3(u"Project", c.dependsValue, c.position, caption, id), c.result);
    EXPECT_EQ(Utf8(caption), c.caption);
    EXPECT_EQ(Utf8(id), c.id);
  }
}

// The field node comes back as the last output, even when the call answers 0, as for "bare". Its
// id is read back to show which field was found, or "-" when none came back. Ids match
// case-sensitively, so "Proj" finds nothing.
TEST_F(FieldQueries, FieldById) {
  const struct {
    std::u16string id;
    int result;
    const char* outputs;  // type|metadata type|caption|sovanta flag|clear flag|field's id ("-": untouched)
  } cases[] = {
      {u"_USR", 1, "text|text|User name|1|0|_USR"},
      {u"proj", 1, "enum|enum|Project|0|1|proj"},
      {u"note", 1, "text|enum|He said \"it's\" [ok]|0|0|note"},
      // An empty clear leaves its flag.
      {u"cost", 1, "textarea|text|Kostenstelle Stra\u00DFe \u20AC \u65E5\u672C|1|7|cost"},
      // The field, its type and its caption are written before the metadata's missing type fails.
      {u"untyped", 0, "text||Untyped|0|0|untyped"},
      {u"bare", 0, "|untouched|untouched|7|7|bare"},
      {u"Proj", 0, "untouched|untouched|untouched|7|7|-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.id));
    std::u16string type = kUntouchedText, metadataType = kUntouchedText, caption = kUntouchedText;
    // 7 is neither flag value, so a flag the call leaves alone stays visible.
    int sovanta = 7, clear = 7;
    IXMLDOMNodePtr field;
    EXPECT_EQ(parser().GetNodeAttrBasedOnFieldID(c.id, type, metadataType, caption, sovanta, clear, field), c.result);
    std::u16string fieldId = u"-";
    if (field) dom_reading::ReadAttributeValue(field, u"id", fieldId);
    EXPECT_EQ(Utf8(type + u"|" + metadataType + u"|" + caption + u"|") + std::to_string(sovanta) + "|" +
                  std::to_string(clear) + "|" + Utf8(fieldId),
              c.outputs);
  }
}

// Elements captioned so are tried in document order, so "Project" matches the first element's id
// or the second's. The walk gives no answer at the first element without an id.
TEST_F(FieldQueries, CaptionsIdsAndDigestsByCaption) {
  const struct {
    std::u16string text;
    std::u16string id;
    int result;
  } idCases[] = {
      {u"Project", u"proj", 1},
      {u"Project", u"proj2", 1},  // the second element captioned so
      {u"Project", u"x", 0},
      {u"Phase", u"D-40", 1},
      // The first element captioned so has no id: no answer, although a later one has the id.
      {u"No id", u"later", 0},
      {u"Nobody", u"", 0},
  };
  for (const auto& c : idCases) {
    EXPECT_EQ(parser().TestCaptionForID(c.text, c.id), c.result) << Utf8(c.text) << " " << Utf8(c.id);
  }

  // GetParentIDByCaption writes the id of the first captioned element's parent. When that parent
  // has no id or nothing is captioned so, it answers 2 and leaves the output.
  const struct {
    std::u16string caption;
    int result;
    const char* id;
  } parentCases[] = {
      {u"Phase", 1, "D-40"}, {u"Project", 1, "proj"}, {u"No id", 2, "kept"}, {u"Nobody", 2, "kept"},
  };
  for (const auto& c : parentCases) {
    std::u16string id = u"kept";
    EXPECT_EQ(parser().GetParentIDByCaption(c.caption, id), c.result) << Utf8(c.caption);
    EXPECT_EQ(Utf8(id), c.id);
  }

  // This three-text form writes the code of the named field's hashtable entry for codeId, matched
  // case-sensitively. Every miss answers 2, not 0, and leaves the output.
  const struct {
    std::u16string caption;
    std::u16string codeId;
    int result;
    const char* code;
  } hashCases[] = {
      {u"PIN", u"Design", 1, "0f037584c99e7fd4f4f8c59550f8f507"},
      {u"PIN", u"Sales \"West\"", 1, "0b00fc3df45a57ec36c1868a72c82a4b"},
      {u"PIN", u"Bob's [team]", 2, "kept"},  // a code without text
      {u"PIN", u"design", 2, "kept"},
      {u"Key", u"any", 1, "54ef36ec71201fdf9d1423fd26f97f6b"},
      {u"Lock", u"Design", 2, "kept"},  // only the field's own hashtable
      {u"Nobody", u"any", 2, "kept"},
  };
  for (const auto& c : hashCases) {
    std::u16string code = u"kept";
    EXPECT_EQ(parser().GetHashFromValue_3(c.caption, code, c.codeId), c.result) << Utf8(c.codeId);
    EXPECT_EQ(Utf8(code), c.code);
  }
}

// GetValueForNodeByNumber takes the element at a 0-based position among all //pattern matches. It
// answers 0 and leaves the output when there is no such element or it has no text.
TEST_F(FieldQueries, ElementsByPositionAndAttributesByPattern) {
  const std::string file = FixturePath(kFieldsFixture);
  const struct {
    int position;
    std::u16string pattern;
    int result;
  } textCases[] = {
      {0, u"code", 1}, {3, u"code", 1}, {2, u"code", 0},  // the code without text
      {0, u"accountprefix", 1}, {1, u"accountprefix", 0}, {5, u"caption", 1}, {0, u"ticket/blank", 0},
      {-1, u"caption", 0},
  };
  for (const auto& c : textCases) {
    SCOPED_TRACE(Utf8(c.pattern) + std::to_string(c.position));
    std::u16string text = kUntouchedText;
    EXPECT_EQ(parser().GetValueForNodeByNumber(c.position, c.pattern, text), c.result);
    // With the parentheses, (//pattern)[n] counts in document order across the whole document, not
    // among siblings.
    EXPECT_EQ(Utf8(text), c.result ? XPathText(file, "string((//" + Utf8(c.pattern) + ")[" +
                                                         std::to_string(c.position + 1) + "])")
                                   : "untouched");
  }

  // GetAttributeForNode reads from the first match. Its misses leave the output untouched, whereas
  // GetAttributeValues_3 clears it.
  const struct {
    std::u16string pattern;
    std::u16string attribute;
    int result;
    const char* value;
  } attributeCases[] = {
      {u"jobname", u"maxlength", 1, ""},  // present but empty, unlike GetAttributeFromNode
      {u"setting", u"name", 1, "accounting"},
      {u"setting", u"nothing", 0, "untouched"},
      {u"nothing", u"name", 0, "untouched"},
  };
  for (const auto& c : attributeCases) {
    std::u16string value = kUntouchedText;
    EXPECT_EQ(parser().GetAttributeForNode(c.pattern, c.attribute, value), c.result) << Utf8(c.pattern);
    EXPECT_EQ(Utf8(value), c.value);
  }

  // The call answers 1 with a list and a count even for a name that matches nothing. Each item's
  // id is compared with the XPath item at the same position.
  for (const char16_t* name : {u"field", u"enumvalue", u"nothing"}) {
    SCOPED_TRACE(Utf8(name));
    int count = -1;
    IXMLDOMNodeListPtr list;
    ASSERT_EQ(parser().GetFieldListAndNumbers_3(count, name, list), 1);
    EXPECT_EQ(std::to_string(count), XPathText(file, "count(//" + Utf8(name) + ")"));
    ASSERT_EQ(list->Getlength(), count);
    for (int i = 0; i < count; ++i) {
      std::u16string id = u"-";
      dom_reading::ReadAttributeValue(list->Getitem(i), u"id", id);
      const std::string expected = XPathText(file, "string((//" + Utf8(name) + ")[" + std::to_string(i + 1) + "]/@id)");
      EXPECT_EQ(Utf8(id), expected.empty() ? "-" : expected);
    }
  }
}

// TestNoAlwaysRequiredField answers 0 when some field has required equal to exactly "always", and
// 1 when none has.
TEST_F(ParserTest, AlwaysRequiredFieldsByTheExactWord) {
  const struct {
    std::string fixture;
    int result;
  } cases[] = {
      {kFieldsFixture, 0},
      {kPlainFixture, 1},  // "Always" is not the word
      {kEmptyFixture, 1},
  };
  for (const auto& c : cases) {
    LoadedParser parser(c.fixture);
    ASSERT_EQ(parser.loaded(), 1);
    EXPECT_EQ(parser->TestNoAlwaysRequiredField(), c.result) << c.fixture;
  }
  // A field element without any child node is not seen.
  LoadedParser childless(std::u16string(u"<merovane><fields><field id=\"a\" required=\"always\"/></fields></merovane>"));
  EXPECT_EQ(childless->TestNoAlwaysRequiredField(), 1);
  CXMLParser unloaded;
  // A parser with no document also answers 1.
  EXPECT_EQ(unloaded.TestNoAlwaysRequiredField(), 1);
}

// Without a document, GetHashFromValue_3, GetNodeAttrBasedOnFieldID and GetParentIDByCaption
// answer 2 and the rest answer 0. No output is written or cleared.
TEST_F(ParserTest, FieldQueriesWithoutADocument) {
  CXMLParser parser;
  std::u16string a = kUntouchedText, b = kUntouchedText, c = kUntouchedText, d = kUntouchedText, e = kUntouchedText,
                 f = kUntouchedText, g = kUntouchedText;
  int count = -1, sovanta = 7, clear = 7;
  IXMLDOMNodePtr field;
  IXMLDOMNodeListPtr list;
  EXPECT_EQ(parser.GetHashFromValue_3(u"PIN", a, u"Design"), 2);
  EXPECT_EQ(parser.GetValueForNodeByNumber(0, u"code", a), 0);
  EXPECT_EQ(parser.GetAttributeForNode(u"setting", u"name", a), 0);
  EXPECT_EQ(parser.GetFieldParamByNumber_3(u"field", a, b, 0, c, d, e, f, g), 0);
  EXPECT_EQ(parser.GetFieldValueByName_3(u"Project", a, b, c, d, e, f), 0);
  EXPECT_EQ(parser.GetNumberOfDependsValue_3(u"Project", u"Design", count), 0);
  EXPECT_EQ(parser.GetEnumDependsValueFromIndex_3(u"Project", u"Design", 0, a, b), 0);
  EXPECT_EQ(parser.GetNodeAttrBasedOnFieldID(u"proj", a, b, c, sovanta, clear, field), 2);
  EXPECT_EQ(parser.TestCaptionForID(u"Project", u"proj"), 0);
  EXPECT_EQ(parser.GetParentIDByCaption(u"Project", a), 2);
  EXPECT_EQ(parser.GetFieldListAndNumbers_3(count, u"field", list), 0);
  EXPECT_EQ(parser.GetIDForNode_3(nullptr, 0, a), 0);
  // The seven outputs joined: all still untouched.
  EXPECT_EQ(Utf8(a + b + c + d + e + f + g), "untoucheduntoucheduntoucheduntoucheduntoucheduntoucheduntouched");
  EXPECT_EQ(count, -1);
  // Both flags kept their preset of 7.
  EXPECT_EQ(sovanta + clear, 14);
  EXPECT_FALSE(field);
}

// Fields inside fields: a position counts among a field's siblings, and the first field in document order at
// that position answers; the fields are indexed once, and a document loaded anew is indexed anew.
TEST_F(ParserTest, NestedFieldsByPositionIdAndCaption) {
  // Position 1 is b among the list's fields and a1 among a's fields. a1 comes first in document
  // order, so it answers. No field stands at position 2 among any siblings.
  LoadedParser parser(std::u16string(
      u"<ledvin><fields>"
      u"<field id=\"a\" required=\"no\"><caption>A</caption>"
      u"<field id=\"a0\" required=\"no\"><caption>Inner</caption></field>"
      u"<field id=\"a1\" required=\"no\"><caption>Inner</caption></field></field>"
      u"<field id=\"b\" required=\"no\"><caption>B</caption></field>"
      u"</fields></ledvin>"));
  ASSERT_EQ(parser.loaded(), 1);
  const struct {
    int position;
    const char16_t* id;  // empty: no field there
  } positions[] = {{0, u"a"}, {1, u"a1"}, {2, u""}};
  for (const auto& c : positions) {
    FieldParams p;
    const int found = parser->GetFieldParamByNumber_3(u"field", p.required, p.caption, c.position, p.dependsField,
                                                      p.id, p.clear, p.sovanta, p.type);
    EXPECT_EQ(found, *c.id ? 1 : 0) << c.position;
    if (found) EXPECT_EQ(p.id, c.id) << c.position;
  }
  std::u16string id;
  // Inner is first held by a0, but a encloses a0 and comes first in document order, so a's id is
  // given.
  EXPECT_EQ(parser->GetNodeIDByName(u"Inner", id, 0), 1);
  EXPECT_EQ(id, u"a") << "the outermost field around the first such caption";
  // a1 is the second element captioned Inner; b holds no Inner caption.
  EXPECT_EQ(parser->TestCaptionForID(u"Inner", u"a1"), 1);
  EXPECT_EQ(parser->TestCaptionForID(u"Inner", u"b"), 0);
  int count = 0;
  IXMLDOMNodePtr field;
  std::u16string type, metadataType, caption;
  int sovanta = 0, clear = 0;
  EXPECT_EQ(parser->GetNodeAttrBasedOnFieldID(u"a1", type, metadataType, caption, sovanta, clear, field), 0)
      << "found, but without type";
  EXPECT_TRUE(field);

  // The parser is loaded anew from the new text through SetXMLText, ReleaseParser and InitParser.
  // The queries that follow must see only the new document.
  parser->SetXMLText(u"<ledvin><fields><field id=\"c\" required=\"no\"><caption>C</caption></field></fields></ledvin>");
  parser->ReleaseParser();
  ASSERT_EQ(parser->InitParser(), 1);
  FieldParams p;
  EXPECT_EQ(parser->GetFieldParamByNumber_3(u"field", p.required, p.caption, 0, p.dependsField, p.id, p.clear,
                                            p.sovanta, p.type),
            1);
  EXPECT_EQ(p.id, u"c");
  // The new document holds only C's caption.
  EXPECT_EQ(parser->GetFieldNumbers_3(count, u"caption"), 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(parser->GetNodeIDByName(u"Inner", id, 0), 0) << "the earlier document is not asked";
}

}  // namespace
