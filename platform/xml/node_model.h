#pragma once
// What a DOM node is, over the tree: its type, name, value and neighbours by the DOM's rules.

#include <optional>
#include <string>
#include <vector>

#include "xml/document_tree.h"
#include "xml/msxml2.h"

namespace winplat::xml {

DOMNodeType node_type(const NodeRef& ref);
std::u16string node_name(const NodeRef& ref);
std::u16string base_name(const NodeRef& ref);
// The text of a node that has one; nothing for an element or the document.
std::optional<std::u16string> node_value(const NodeRef& ref);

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
