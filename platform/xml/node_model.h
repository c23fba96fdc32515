#pragma once
// What a DOM node is, over the tree: its type, name, value and neighbours by the DOM's rules.

#include <optional>
#include <string>
#include <vector>

#include "xml/document_tree.h"
#include "xml/msxml2.h"

namespace winplat::xml {

// Names and values are answered in UTF-8 as the tree holds them, so that the DOM's objects make each BSTR
// straight from the tree: most of a walk's work is handing out names and values.
DOMNodeType node_type(const NodeRef& ref);
std::string_view node_name(const NodeRef& ref);
std::string_view base_name(const NodeRef& ref);
// The text of a node that has one; nothing for an element or the document. A text made for the call (the
// declaration's) is kept in `made`.
std::optional<std::string_view> node_value(const NodeRef& ref, std::string& made);

std::optional<NodeRef> parent_of(const NodeRef& ref);
std::optional<NodeRef> first_child_of(const NodeRef& ref);
std::optional<NodeRef> next_sibling_of(const NodeRef& ref);
std::vector<NodeRef> children_of(const NodeRef& ref);
// An element's attribute by its exact name.
std::optional<NodeRef> attribute_of(const NodeRef& element, std::u16string_view name);

// The nodes that an XSL Pattern selects from `context`, in document order, or the reason the pattern is
// refused.
struct Selection {
  std::vector<NodeRef> nodes;
  std::u16string error;
};
Selection select(const NodeRef& context, std::u16string_view pattern, bool first_only);

}  // namespace winplat::xml
