// CXMLParser: the field model's questions about accounting fields, and the queries by position and by
// attribute that the queue parsers use.

#include <string>

#include "parser/dom_reading.h"
#include "parser/failure_trace.h"
#include "parser/field_index.h"
#include "parser/field_lookup.h"
#include "parser/xml_parser.h"

using dom_reading::Anywhere;
using dom_reading::FirstChildElement;
using dom_reading::ReadNodeText;
using field_lookup::ReadAttributeText;

namespace {

// Each method's pair of trace lines for GuardedQuery; the second line of each pair receives the
// thread's last error in place of %d.
constexpr FailureLines kIdForNodeLines = {"CXMLParser::GetIDForNode_3: Exception with error: %s",
                                          "CXMLParser::GetIDForNode_3 Exception with error: %d"};
constexpr FailureLines kHashByIdLines = {"CXMLParser::GetHashFromValue_3: Exception with error: %s",
                                         "CXMLParser::GetHashFromValue_3 Exception with error: %d"};
constexpr FailureLines kValueByNumberLines = {"CXMLParser::GetValueForNodeByNumber: Exception with error: %s",
                                              "CXMLParser::GetValueForNodeByNumber: Exception with error: %d"};
constexpr FailureLines kAttributeForNodeLines = {"CXMLParser::GetAttributeForNode: Exception with error: %s",
                                                 "CXMLParser::GetAttributeForNode: Exception with error: %d"};
constexpr FailureLines kFieldByNumberLines = {"CXMLParser::GetFieldParamByNumber_3: Exception with error: %s",
                                              "CXMLParser::GetFieldParamByNumber_3: Exception with error: %d"};
constexpr FailureLines kFieldByNameLines = {"CXMLParser::GetFieldValueByName_3: Exception with error: %s",
                                            "CXMLParser::GetFieldValueByName_3: Exception with error: %d"};
// Neither line has a marker, so Filled leaves both unchanged and only the method name is traced.
constexpr FailureLines kDependsCountLines = {"CXMLParser::GetNumberOfDependsValue_3: exception",
                                             "CXMLParser::GetNumberOfDependsValue_3: exception"};
constexpr FailureLines kDependsEntryLines = {"CXMLParser::GetEnumDependsValueFromIndex_3: exception",
                                             "CXMLParser::GetEnumDependsValueFromIndex_3: exception"};
// Writing to the caller's outputs happens inside the guarded body, so an exception can leave
// earlier outputs already changed.
constexpr FailureLines kFieldByIdLines = {"CXMLParser::GetNodeAttrBasedOnFieldID: Exception with error: %s",
                                          "CXMLParser::GetNodeAttrBasedOnFieldID Exception with error: %d"};
constexpr FailureLines kFieldListLines = {"CXMLParser::GetFieldListAndNumbers_3: Exception with error: %s",
                                          "CXMLParser::GetFieldListAndNumbers_3 Exception with error: %d"};

// An output the caller does not ask for.
constexpr char16_t kNotAsked[] = u"N";

// The text of the node's caption child into `caption` (emptied first); false when there is none.
bool ReadCaptionChild(IXMLDOMNode* node, std::u16string& caption) {
  caption.clear();
  const IXMLDOMNodePtr child = FirstChildElement(node, u"caption");
  // A caption child whose text does not read gives false just as a missing one does.
  return child && ReadNodeText(child, caption);
}

// The type of the field's metadata child (needed).
bool ReadMetadataType(IXMLDOMNode* field, std::u16string& metadataType) {
  metadataType.clear();
  const IXMLDOMNodePtr metadata = FirstChildElement(field, u"metadata");
  // The int from ReadAttributeText turns into a bool, so a type attribute that is missing or empty
  // fails.
  return metadata && ReadAttributeText(metadata, u"type", true, metadataType);
}

// A flag from an optional attribute: 1 when it reads and is `word` in any case, 0 when it reads otherwise
// (missing included); an empty attribute leaves the flag as it was.
void ReadWordFlag(IXMLDOMNode* field, std::u16string_view name, std::u16string_view word, int& flag) {
  std::u16string value;
  // For sovanta="YES" and word yes the flag becomes 1; for sovanta="no" it becomes 0.
  if (ReadAttributeText(field, name, false, value)) flag = dom_reading::EqualsIgnoringCase(value, word) ? 1 : 0;
}

}  // namespace

// Reads the id of the list entry at that position. The output id is changed only on success; a
// null list, an absent entry or an entry without a readable id answers 0.
int CXMLParser::GetIDForNode_3(IXMLDOMNodeListPtr list, int position, std::u16string& id) {
  return GuardedQuery(kIdForNodeLines, 0, [&] {
    if (!list) return 0;
    const IXMLDOMNodePtr entry = list->Getitem(position);
    std::u16string text;
    if (!entry || !ReadAttributeText(entry, u"id", true, text)) return 0;
    id = std::move(text);
    return 1;
  });
}

int CXMLParser::GetHashFromValue_3(const std::u16string& caption, std::u16string& code,
                                   const std::u16string& codeId) {
  // Failure answers 2, not 0, and so does an exception, since 2 is the failure value given to
  // GuardedQuery.
  return GuardedQuery(kHashByIdLines, 2, [&] {
    const FieldIndex* fields = Fields();
    if (!fields) return 2;
    IXMLDOMNodePtr found;
    // Each nested AnyChildElement passes a true answer upward, so the search through every field
    // captioned so, then its metadata, hashtable and code children, ends at the first code whose
    // id equals codeId.
    field_lookup::AnyCaptionedField(*fields, caption, [&](IXMLDOMNode* field) {
      return dom_reading::AnyChildElement(field, u"metadata", [&](IXMLDOMNode* metadata) {
        return dom_reading::AnyChildElement(metadata, u"hashtable", [&](IXMLDOMNode* hashtable) {
          return dom_reading::AnyChildElement(hashtable, u"code", [&](IXMLDOMNode* candidate) {
            std::u16string id;
            if (!dom_reading::ReadAttributeValue(candidate, u"id", id) || id != codeId) return false;
            found = candidate;
            return true;
          });
        });
      });
    });
    std::u16string text;
    // A found code without text counts as not found, and code keeps its old value.
    if (!found || !ReadNodeText(found, text)) return 2;
    code = std::move(text);
    return 1;
  });
}

int CXMLParser::GetValueForNodeByNumber(int position, const std::u16string& pattern, std::u16string& text) {
  return GuardedQuery(kValueByNumberLines, 0, [&] {
    const IXMLDOMElementPtr root = Root();
    if (!root) return 0;
    // The position counts across every node that the widened pattern selects; an entry that is not
    // there gives 0.
    const IXMLDOMNodePtr element = root->selectNodes(Anywhere(pattern))->Getitem(position);
    std::u16string value;
    if (!element || !ReadNodeText(element, value)) return 0;
    text = std::move(value);
    return 1;
  });
}

int CXMLParser::GetAttributeForNode(const std::u16string& pattern, const std::u16string& attributeName,
                                    std::u16string& value) {
  return GuardedQuery(kAttributeForNodeLines, 0, [&] {
    const IXMLDOMElementPtr root = Root();
    if (!root) return 0;
    // Only the first element matching the pattern is read; a later match that has the attribute is
    // never looked at.
    const IXMLDOMNodePtr element = root->selectSingleNode(Anywhere(pattern));
    std::u16string text;
    if (!element || !dom_reading::ReadAttributeValue(element, attributeName, text)) return 0;
    value = std::move(text);
    return 1;
  });
}

// Reads one field's caption and attributes into the outputs. Caption, required and id are
// mandatory, while dependsfield, clear, sovanta and type may be missing and then come back empty.
int CXMLParser::GetFieldParamByNumber_3(const std::u16string& elementName, std::u16string& required,
                                        std::u16string& caption, int position, std::u16string& dependsField,
                                        std::u16string& id, std::u16string& clear, std::u16string& sovanta,
                                        std::u16string& type) {
  return GuardedQuery(kFieldByNumberLines, 0, [&] {
    const IXMLDOMElementPtr root = Root();
    if (!root || position < 0) return 0;
    // The position counts among the element's siblings of its name; the fields' positions are indexed.
    IXMLDOMNodePtr field;
    if (elementName == u"field") {
      // Fields() is not null here because Root() was just found to be non-null.
      field = Fields()->FieldAtPosition(position);
    } else {
      const std::string number = std::to_string(position);
      // For another element name a positional pattern is built, for example name[3] when the
      // position is 3.
      const std::u16string pattern = elementName + u"[" + std::u16string(number.begin(), number.end()) + u"]";
      field = root->selectSingleNode(Anywhere(pattern));
    }
    // The chain fills the outputs one by one and stops at the first failure. On 0 the outputs
    // before the failing one may already hold new text, the failing one is emptied, and the rest
    // keep the caller's values.
    const bool complete = field && ReadCaptionChild(field, caption) && ReadAttributeText(field, u"required", true, required) &&
                          ReadAttributeText(field, u"dependsfield", false, dependsField) &&
                          ReadAttributeText(field, u"id", true, id) && ReadAttributeText(field, u"clear", false, clear) &&
                          ReadAttributeText(field, u"sovanta", false, sovanta) &&
                          ReadAttributeText(field, u"type", false, type);
    return complete ? 1 : 0;
  });
}

// Any output that holds exactly N on entry (kNotAsked) is skipped and left as it is, and every
// other output is read. Here type is mandatory, while in GetFieldParamByNumber_3 it may be
// missing.
int CXMLParser::GetFieldValueByName_3(const std::u16string& caption, std::u16string& type, std::u16string& id,
                                      std::u16string& metadataType, std::u16string& dependsField,
                                      std::u16string& clear, std::u16string& sovanta) {
  return GuardedQuery(kFieldByNameLines, 0, [&] {
    const FieldIndex* fields = Fields();
    if (!fields) return 0;
    const IXMLDOMNodePtr field = field_lookup::FirstCaptionParent(*fields, caption);
    if (!field) return 0;
    const auto asked = [](const std::u16string& output) { return output != kNotAsked; };
    // For example, passing metadataType as N skips the metadata read, so a field without a
    // metadata child can still answer 1.
    const bool complete =
        (!asked(id) || ReadAttributeText(field, u"id", true, id)) &&
        (!asked(type) || ReadAttributeText(field, u"type", true, type)) &&
        (!asked(dependsField) || ReadAttributeText(field, u"dependsfield", false, dependsField)) &&
        (!asked(clear) || ReadAttributeText(field, u"clear", false, clear)) &&
        (!asked(metadataType) || ReadMetadataType(field, metadataType)) &&
        (!asked(sovanta) || ReadAttributeText(field, u"sovanta", false, sovanta));
    return complete ? 1 : 0;
  });
}

int CXMLParser::GetNumberOfDependsValue_3(const std::u16string& caption, const std::u16string& dependsValue,
                                          int& count) {
  return GuardedQuery(kDependsCountLines, 0, [&] {
    const FieldIndex* fields = Fields();
    if (!fields) return 0;
    const IXMLDOMNodePtr enumeration = field_lookup::DependsEnumeration(*fields, caption, dependsValue);
    if (!enumeration) return 0;
    // Counts every child node of the enumeration, text and comment nodes included, not only its
    // elements.
    count = static_cast<int>(enumeration->GetchildNodes()->Getlength());
    return 1;
  });
}

int CXMLParser::GetEnumDependsValueFromIndex_3(const std::u16string& caption, const std::u16string& dependsValue,
                                               int position, std::u16string& entryCaption,
                                               std::u16string& entryId) {
  return GuardedQuery(kDependsEntryLines, 0, [&] {
    const FieldIndex* fields = Fields();
    if (!fields) return 0;
    const IXMLDOMNodePtr enumeration = field_lookup::DependsEnumeration(*fields, caption, dependsValue);
    if (!enumeration) return 0;
    // The position also counts every child node, so an entry that is not an element has no caption
    // child and gives 0.
    const IXMLDOMNodePtr entry = enumeration->GetchildNodes()->Getitem(position);
    const bool complete =
        entry && ReadCaptionChild(entry, entryCaption) && ReadAttributeText(entry, u"id", true, entryId);
    return complete ? 1 : 0;
  });
}

int CXMLParser::GetNodeAttrBasedOnFieldID(const std::u16string& fieldId, std::u16string& type,
                                          std::u16string& metadataType, std::u16string& caption, int& sovantaFlag,
                                          int& clearFlag, IXMLDOMNodePtr& field) {
  return GuardedQuery(kFieldByIdLines, 0, [&] {
    const FieldIndex* fields = Fields();
    // No document answers 2, but a field id that no field carries answers 0, as does an exception.
    if (!fields) return 2;
    const IXMLDOMNodePtr found = fields->FieldWithId(fieldId);
    if (!found) return 0;
    // The field is handed out as soon as it is found, so the caller receives it even when a later
    // read answers 0.
    field = found;
    if (!ReadAttributeText(found, u"type", true, type)) return 0;
    // The two flags can never fail the query; they only change when their attribute reads.
    ReadWordFlag(found, u"sovanta", u"yes", sovantaFlag);
    ReadWordFlag(found, u"clear", u"clear", clearFlag);
    // The caption is read before the metadata type; when the caption fails, metadataType keeps its
    // old value.
    return ReadCaptionChild(found, caption) && ReadMetadataType(found, metadataType) ? 1 : 0;
  });
}

int CXMLParser::TestNoAlwaysRequiredField() {
  std::u16string text;
  // Answers 1 when GetNodeValue_3 finds no field whose required is always, and 0 when it finds
  // one.
  return GetNodeValue_3(u"field[@required=\"always\"]", text) ? 0 : 1;
}

int CXMLParser::TestCaptionForID(const std::u16string& text, const std::u16string& id) {
  try {
    const FieldIndex* fields = Fields();
    if (!fields) return 0;
    // An element captioned so without an id ends the search.
    const FieldIndex::Captions* captions = fields->CaptionsWithText(text);
    // With captions of this text under parents A, then one without an id, then B, id A answers 1
    // and id B answers 0. Any exception answers 0 and is not traced.
    return captions && captions->parentIdsBeforeOneWithout.contains(id) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

int CXMLParser::GetParentIDByCaption(const std::u16string& caption, std::u16string& id) {
  IXMLDOMNodePtr parent;
  // Both failures answer 2, and id is changed only on success.
  if (!GetParentOfCaptionNodeByName_3(caption, parent)) return 2;
  std::u16string text;
  if (!GetAttributeFromNode(parent, u"id", 1, text)) return 2;
  id = std::move(text);
  return 1;
}

int CXMLParser::GetFieldListAndNumbers_3(int& count, const std::u16string& elementName, IXMLDOMNodeListPtr& list) {
  return GuardedQuery(kFieldListLines, 0, [&] {
    const IXMLDOMElementPtr root = Root();
    if (!root) return 0;
    // The list and the count are set together from one selection, in document order.
    list = root->selectNodes(Anywhere(elementName));
    count = static_cast<int>(list->Getlength());
    return 1;
  });
}
