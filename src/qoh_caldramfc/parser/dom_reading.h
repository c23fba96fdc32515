#pragma once
// Reading a loaded document without patterns built from outside texts: children and attributes by fixed
// names, node texts, and the matches of a selection walked in document order. These throw _com_error as the
// DOM calls do; the parser's methods catch.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "xml/msxml2.h"

namespace dom_reading {

std::u16string TextOf(const _bstr_t& text);
// A pattern of the program's own, matched anywhere in the document: "//pattern".
_bstr_t Anywhere(std::u16string_view pattern);

// The value of the node's first child: nothing when the node has no child; an empty text when the first
// child carries no value (an element).
bool ReadNodeText(IXMLDOMNode* node, std::u16string& text);
// True when the node's text reads and equals `text`.
bool NodeTextIs(IXMLDOMNode* node, std::u16string_view text);

// The first child element of that name, or null.
IXMLDOMNodePtr FirstChildElement(IXMLDOMNode* node, std::u16string_view name);
// Calls `visit` for every child element of that name in order, until it answers true; true then.
bool AnyChildElement(IXMLDOMNode* node, std::u16string_view name, const std::function<bool(IXMLDOMNode*)>& visit);
// The entries of a field: the enumvalue children of the enumeration children of its metadata children.
bool AnyEntry(IXMLDOMNode* field, const std::function<bool(IXMLDOMNode*)>& visit);
// True when one of the node's caption children has that text.
bool HasCaptionChild(IXMLDOMNode* node, std::u16string_view caption);

// The element's attribute node of that name, or null.
IXMLDOMNodePtr AttributeNode(IXMLDOMNode* element, std::u16string_view name);
// The attribute's value (its whole text, empty for an empty attribute); nothing when it is missing.
bool ReadAttributeValue(IXMLDOMNode* element, std::u16string_view name, std::u16string& value);

// Calls `visit` for each node of the list in order, until it answers true; true then.
bool AnyOf(IXMLDOMNodeList* list, const std::function<bool(IXMLDOMNode*)>& visit);

// An ASCII comparison without regard to case.
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b);

}  // namespace dom_reading
