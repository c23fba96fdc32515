// CXMLParser: the generic queries over the loaded document and the tests against a field's list.

#include <vector>

#include "parser/dom_reading.h"
#include "parser/failure_trace.h"
#include "parser/field_index.h"
#include "parser/field_lookup.h"
#include "parser/node_collection.h"
#include "parser/xml_parser.h"

using dom_reading::AnyEntry;
using dom_reading::Anywhere;
using dom_reading::AnyOf;
using dom_reading::NodeTextIs;
using dom_reading::ReadNodeText;

namespace {

// Each pair holds the two trace formats a guarded query may write, one with a text (%s) and one
// with a number (%d). The attribute and node readers use one plain line for both.
constexpr FailureLines kFieldNumbersLines = {"CXMLParser::GetFieldNumbers_3: Exception with error: %s",
                                             "CXMLParser::GetFieldNumbers_3: Exception with error: %d"};
constexpr FailureLines kCaptionParentLines = {
    "CXMLParser::GetParentOfCaptionNodeByName_3: Exception with error: %s",
    "CXMLParser::GetParentOfCaptionNodeByName_3: Exception with error: %d"};
constexpr FailureLines kListOfNodesLines = {"CXMLParser::GetListOfNodes_3: Exception with error: %s",
                                            "CXMLParser::GetListOfNodes_3 Exception with error: %d"};
constexpr FailureLines kHashTestLines = {"CXMLParser::GetHashFromValue_3: Exception with error: %s",
                                         "CXMLParser::GetHashFromValue_3 Exception with error: %d"};
constexpr FailureLines kTestListLines = {
    "CXMLParser::TestTextValueFromPredefinedList_3: Exception with error: %s",
    "CXMLParser::TestTextValueFromPredefinedList_3 Exception with error: %d"};
constexpr FailureLines kValidateListLines = {
    "CXMLParser::ValidateTextValueFromPredefinedList_3: Exception with error: %s",
    "CXMLParser::ValidateTextValueFromPredefinedList_3 Exception with error: %d"};
constexpr FailureLines kAttributeValuesLines = {"CXMLParser::GetAttributeValues_3: exception",
                                                "CXMLParser::GetAttributeValues_3: exception"};
constexpr FailureLines kAttributeFromNodeLines = {"CXMLParser::GetAttributeFromNode: exception",
                                                  "CXMLParser::GetAttributeFromNode: exception"};
constexpr FailureLines kNodeValueFromNodeLines = {"CXMLParser::GetNodeValueFromNode: exception",
                                                  "CXMLParser::GetNodeValueFromNode: exception"};
constexpr FailureLines kNodeValueLines = {"CXMLParser::GetNodeValue_3: exception",
                                          "CXMLParser::GetNodeValue_3: exception"};
constexpr FailureLines kDependsLines = {"CXMLParser::GetAllEnumDependsvalue_3: exception",
                                        "CXMLParser::GetAllEnumDependsvalue_3: exception"};
constexpr FailureLines kNodeIdLines = {"CXMLParser::GetNodeIDByName: Exception with error: %s",
                                       "CXMLParser::GetNodeIDByName Exception with error: %d"};
constexpr FailureLines kValueForNodeLines = {"CXMLParser::GetValueForNode_3: Exception with error: %s",
                                             "CXMLParser::GetValueForNode_3 Exception with error: %d"};

}  // namespace

int CXMLParser::GetFieldNumbers_3(int& count, const std::u16string& pattern) {
  // The second argument of GuardedQuery matches the answer the query gives without a document: 0
  // for the readers, 2 for the hash and list tests, where 0 means "not found".
  return GuardedQuery(kFieldNumbersLines, 0, [&] {
    // The fields are counted once per document, by the field index: a selection walks the whole document at
    // every call, and the merge, the dialog's fill and its one-job list each ask.
    if (pattern == u"field") {
      const FieldIndex* fields = Fields();
      // Without a field index the answer is 0 and `count` keeps its old value.
      if (!fields) return 0;
      count = fields->FieldCount();
      return 1;
    }
    const IXMLDOMElementPtr root = Root();
    if (!root) return 0;
    // Other patterns are counted by a "//pattern" selection over the whole document; for example,
    // "enumvalue" counts every enumvalue element at any depth.
    count = static_cast<int>(root->selectNodes(Anywhere(pattern))->Getlength());
    return 1;
  });
}

int CXMLParser::GetFieldNumbers(int& count, const std::u16string& pattern) { return GetFieldNumbers_3(count, pattern); }

int CXMLParser::GetParentOfCaptionNodeByName_3(const std::u16string& caption, IXMLDOMNodePtr& node) {
  return GuardedQuery(kCaptionParentLines, 0, [&] {
    const FieldIndex* fields = Fields();
    if (!fields) return 0;
    // Only the first field whose caption matches is taken; `node` keeps its old value when none
    // does.
    const IXMLDOMNodePtr parent = field_lookup::FirstCaptionParent(*fields, caption);
    if (!parent) return 0;
    node = parent;
    return 1;
  });
}

int CXMLParser::GetParentOfCaptionNodeByName(const std::u16string& caption, IXMLDOMNodePtr& node) {
  return GetParentOfCaptionNodeByName_3(caption, node);
}

int CXMLParser::GetListOfNodes_3(const std::u16string& caption, IXMLDOMNodeListPtr& list, int& count) {
  return GuardedQuery(kListOfNodesLines, 0, [&] {
    const FieldIndex* fields = Fields();
    if (!fields) return 0;
    std::vector<IXMLDOMNodePtr> entries;
    // Collects the entries of every field with that caption, in field order; both visitors answer
    // false, so the walk never stops early.
    field_lookup::AnyCaptionedField(*fields, caption, [&entries](IXMLDOMNode* field) {
      AnyEntry(field, [&entries](IXMLDOMNode* entry) {
        entries.emplace_back(entry);
        return false;
      });
      return false;
    });
    // A caption that no field holds still answers 1, with count 0 and an empty list.
    count = static_cast<int>(entries.size());
    list = MakeNodeList(std::move(entries));
    return 1;
  });
}

int CXMLParser::GetHashFromValue_3(const std::u16string& caption, const std::u16string& code) {
  return GuardedQuery(kHashTestLines, 2, [&] {
    const IXMLDOMElementPtr root = Root();
    if (!root) return 2;
    // The answer is 0 when no field has that caption, before any hashtable is searched, and 1 when
    // some hashtable code equals `code` exactly.
    if (Fields()->FieldsCaptioned(caption).empty()) return 0;
    // Any hashtable of the document serves, not only the field's own.
    const bool known = AnyOf(root->selectNodes(u"//metadata/hashtable/code"),
                             [&code](IXMLDOMNode* node) { return NodeTextIs(node, code); });
    return known ? 1 : 0;
  });
}

int CXMLParser::TestTextValueFromPredefinedList_3(const std::u16string& caption, const std::u16string& value,
                                                  MatchBy matchBy) {
  return GuardedQuery(kTestListLines, 2, [&] {
    const IXMLDOMElementPtr root = Root();
    if (!root) return 2;
    // `byId` compares the entry's id attribute with `value`; any other MatchBy compares the texts
    // of the entry's caption children.
    const auto matches = [&](IXMLDOMNode* entry) {
      if (matchBy == byId) {
        std::u16string id;
        return dom_reading::ReadAttributeValue(entry, u"id", id) && id == value;
      }
      return dom_reading::HasCaptionChild(entry, value);
    };
    // The answer is 1 as soon as one entry of one captioned field matches; fields are tried in
    // order until then.
    const bool found = field_lookup::AnyCaptionedField(
        *Fields(), caption, [&matches](IXMLDOMNode* field) { return AnyEntry(field, matches); });
    return found ? 1 : 0;
  });
}

int CXMLParser::ValidateTextValueFromPredefinedList_3(IXMLDOMNodePtr fieldNode, const std::u16string& caption) {
  return GuardedQuery(kValidateListLines, 2, [&] {
    // Only the given field's own entries are searched, by caption text, without the field index.
    if (!fieldNode) return 2;
    const bool found =
        AnyEntry(fieldNode, [&caption](IXMLDOMNode* entry) { return dom_reading::HasCaptionChild(entry, caption); });
    return found ? 1 : 0;
  });
}

int CXMLParser::GetAttributeValues_3(const std::u16string& pattern, const std::u16string& attributeName,
                                     std::u16string& value) {
  // `value` is cleared before the query, so a 0 answer leaves it empty.
  value.clear();
  return GuardedQuery(kAttributeValuesLines, 0, [&] {
    const IXMLDOMElementPtr root = Root();
    if (!root) return 0;
    // Only the first match anywhere in the document is read; for example, pattern "field" reads
    // the attribute of the first field element.
    const IXMLDOMNodePtr element = root->selectSingleNode(Anywhere(pattern));
    return element && dom_reading::ReadAttributeValue(element, attributeName, value) ? 1 : 0;
  });
}

int CXMLParser::GetAttributeFromNode(IXMLDOMNodePtr node, const std::u16string& attributeName, int mandatory,
                                     std::u16string& value) {
  value.clear();
  return GuardedQuery(kAttributeFromNodeLines, 0, [&] {
    if (!node) return 0;
    return field_lookup::ReadAttributeText(node, attributeName, mandatory != 0, value);
  });
}

int CXMLParser::GetNodeValueFromNode(IXMLDOMNodePtr node, const std::u16string& pattern, std::u16string& value) {
  value.clear();
  return GuardedQuery(kNodeValueFromNodeLines, 0, [&] {
    if (!node) return 0;
    // The "./" prefix makes the pattern relative, so "caption" selects only direct caption
    // children of `node`, unlike the document-wide queries.
    const IXMLDOMNodePtr child = node->selectSingleNode(_bstr_t((u"./" + pattern).c_str()));
    return child && ReadNodeText(child, value) ? 1 : 0;
  });
}

int CXMLParser::GetNodeValue_3(const std::u16string& pattern, std::u16string& value) {
  value.clear();
  return GuardedQuery(kNodeValueLines, 0, [&] {
    const IXMLDOMElementPtr root = Root();
    if (!root) return 0;
    const IXMLDOMNodePtr element = root->selectSingleNode(Anywhere(pattern));
    // An element without a child gives 0; one whose first child is an element gives 1 with an
    // empty text.
    return element && ReadNodeText(element, value) ? 1 : 0;
  });
}

int CXMLParser::GetAllEnumDependsvalue_3(const std::u16string& caption, const std::u16string& dependsValue,
                                         IXMLDOMNodePtr& node) {
  // `node` is nulled first, so a 0 answer leaves it null and never stale.
  node = nullptr;
  return GuardedQuery(kDependsLines, 0, [&] {
    const FieldIndex* fields = Fields();
    if (!fields) return 0;
    node = field_lookup::DependsEnumeration(*fields, caption, dependsValue);
    return node ? 1 : 0;
  });
}

int CXMLParser::GetNodeIDByName(const std::u16string& caption, std::u16string& id, int index) {
  return GuardedQuery(kNodeIdLines, 0, [&] {
    const FieldIndex* fields = Fields();
    if (!fields) return 0;
    // The first field in document order holding such a caption is the outermost field around the first
    // such caption that has one.
    const FieldIndex::Captions* captions = fields->CaptionsWithText(caption);
    // firstOwningField is null when the captions with that text sit in no field; the answer is
    // then 0.
    const IXMLDOMNodePtr field = captions ? captions->firstOwningField : nullptr;
    if (!field) return 0;
    const IXMLDOMNodePtr attribute = dom_reading::AttributeNode(field, u"id");
    if (!attribute) return 0;
    // `index` picks one child of the id attribute node, that is, one of its text pieces. Index 0
    // is the usual single-piece value, and an index past them answers 0.
    const IXMLDOMNodePtr child = attribute->GetchildNodes()->Getitem(index);
    if (!child) return 0;
    // Unlike ReadAttributeValue, this reads a single child's value, not the attribute's whole
    // text.
    id = dom_reading::TextOf(_bstr_t(child->GetnodeValue()));
    return 1;
  });
}

// Pairs with GetListOfNodes_3: `index` walks the entry list that query built, and the entry's
// first caption child gives the text.
int CXMLParser::GetValueForNode_3(IXMLDOMNodeListPtr list, int index, std::u16string& caption) {
  return GuardedQuery(kValueForNodeLines, 0, [&] {
    if (!list) return 0;
    const IXMLDOMNodePtr entry = list->Getitem(index);
    if (!entry) return 0;
    const IXMLDOMNodePtr captionNode = dom_reading::FirstChildElement(entry, u"caption");
    std::u16string text;
    // `caption` is written only on success, through a local copy, so a 0 answer leaves it as it
    // was.
    if (!captionNode || !ReadNodeText(captionNode, text)) return 0;
    caption = std::move(text);
    return 1;
  });
}
