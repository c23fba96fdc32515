/*
 * Answers the shared field questions from a FieldIndex instead of walking the DOM, then reads the
 * found node's children or attributes with the dom_reading helpers. DependsEnumeration builds on
 * FirstCaptionParent, so it looks only under the parent of the first caption of that text.
 */
#include "parser/field_lookup.h"

#include "parser/dom_reading.h"

namespace field_lookup {

IXMLDOMNodePtr FirstCaptionParent(const FieldIndex& fields, std::u16string_view caption) {
  const FieldIndex::Captions* captions = fields.CaptionsWithText(caption);
  return captions ? captions->firstParent : nullptr;
}

bool AnyCaptionedField(const FieldIndex& fields, std::u16string_view caption,
                       const std::function<bool(IXMLDOMNode*)>& visit) {
  for (const IXMLDOMNodePtr& field : fields.FieldsCaptioned(caption)) {
    if (visit(field)) return true;
  }
  return false;
}

IXMLDOMNodePtr DependsEnumeration(const FieldIndex& fields, std::u16string_view caption,
                                  std::u16string_view dependsValue) {
  const IXMLDOMNodePtr field = FirstCaptionParent(fields, caption);
  if (!field) return nullptr;
  const IXMLDOMNodePtr metadata = dom_reading::FirstChildElement(field, u"metadata");
  if (!metadata) return nullptr;
  IXMLDOMNodePtr found;
  // Stops at the first enumeration whose dependsvalue reads and matches; an enumeration without
  // that attribute is passed over.
  dom_reading::AnyChildElement(metadata, u"enumeration", [&](IXMLDOMNode* enumeration) {
    std::u16string value;
    if (!dom_reading::ReadAttributeValue(enumeration, u"dependsvalue", value) || value != dependsValue) return false;
    found = enumeration;
    return true;
  });
  return found;
}

int ReadAttributeText(IXMLDOMNode* node, std::u16string_view name, bool mandatory, std::u16string& value) {
  value.clear();
  const IXMLDOMNodePtr attribute = dom_reading::AttributeNode(node, name);
  // The mandatory flag decides only the missing case; an attribute that exists but has no text
  // gives 0 either way.
  if (!attribute) return mandatory ? 0 : 1;
  return dom_reading::ReadNodeText(attribute, value) ? 1 : 0;
}

}  // namespace field_lookup
