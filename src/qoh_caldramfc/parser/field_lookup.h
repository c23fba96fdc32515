#pragma once
// The lookups that several parser methods share: fields and their parts found by a caption, an id or a
// depends value the caller gives, always the first in document order. These throw as the DOM calls do.

#include <functional>
#include <string>
#include <string_view>

#include "parser/field_index.h"
#include "xml/msxml2.h"

namespace field_lookup {

// The parent of the first caption element of the document with that text, or null.
IXMLDOMNodePtr FirstCaptionParent(const FieldIndex& fields, std::u16string_view caption);
// Calls `visit` for every field with a caption child of that text, in order, until it answers true.
bool AnyCaptionedField(const FieldIndex& fields, std::u16string_view caption,
                       const std::function<bool(IXMLDOMNode*)>& visit);
// The first enumeration of the field found by caption (FirstCaptionParent) whose dependsvalue is that
// value, or null.
IXMLDOMNodePtr DependsEnumeration(const FieldIndex& fields, std::u16string_view caption,
                                  std::u16string_view dependsValue);

// An attribute's text as the field readers take it, into `value` (emptied first): 1 with the text; 1 and
// empty for a missing attribute that is not mandatory; 0 for a missing mandatory one and for an empty one
// (it has no text).
int ReadAttributeText(IXMLDOMNode* node, std::u16string_view name, bool mandatory, std::u16string& value);

}  // namespace field_lookup
