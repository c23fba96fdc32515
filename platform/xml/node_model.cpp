// DOM nodes over the tree. The tree keeps attributes on their elements; the DOM sees an attribute as a node
// without parent or siblings whose one child (none for an empty value) is a text node with its value.

#include "xml/node_model.h"

#include <algorithm>

#include "base/winplat.h"
#include "xml/xsl_pattern.h"

namespace winplat::xml {
namespace {

using Kind = NodeRef::Kind;

// A tree node carries no attribute, so its attribute handle stays empty.
NodeRef tree_node(const NodeRef& from, pugi::xml_node node) { return {from.tree, Kind::node, node, {}}; }

NodeRef attribute_node(const NodeRef& from, pugi::xml_node element, pugi::xml_attribute attribute) {
  return {from.tree, Kind::attribute, element, attribute};
}

// pugixml's null handle, met at the end of a chain or above the document, becomes no node.
std::optional<NodeRef> present(const NodeRef& from, pugi::xml_node node) {
  if (!node) return std::nullopt;
  return tree_node(from, node);
}

std::optional<NodeRef> attribute_text(const NodeRef& attribute) {
  // An empty value gives no text child. The text node keeps its attribute's element and attribute
  // and differs from it only in kind.
  if (*attribute.attribute.value() == '\0') return std::nullopt;
  return NodeRef{attribute.tree, Kind::attribute_text, attribute.node, attribute.attribute};
}

std::string_view local_part(std::string_view name) {
  // The name is split at the first colon only: "a:b:c" gives "b:c", and "b" gives "b".
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool is_ascii(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

// Whether the UTF-8 text (zero-terminated) is the ASCII text.
bool equal_ascii(const char* utf8, std::u16string_view ascii) {
  for (const char16_t c : ascii) {
    // Each byte of a multi-byte UTF-8 character is 0x80 or above, so it never equals an ASCII
    // unit.
    if (static_cast<unsigned char>(*utf8) != c) return false;
    ++utf8;
  }
  // The UTF-8 name must end here too: "idx" against "id" fails on the leftover 'x'.
  return *utf8 == '\0';
}

// The declaration's pseudo-attributes, as its processing instruction's text.
std::string declaration_text(pugi::xml_node declaration) {
  // The pseudo-attributes are joined as stored, such as version="1.0" encoding="ISO-8859-1", with
  // the encoding kept as it was loaded.
  std::string text;
  for (pugi::xml_attribute attribute : declaration.attributes()) {
    if (!text.empty()) text += ' ';
    text.append(attribute.name()).append("=\"").append(attribute.value()).append("\"");
  }
  return text;
}

}  // namespace

DOMNodeType node_type(const NodeRef& ref) {
  // The kind is checked first, because an attribute and its text share the element's node, whose
  // type would say element.
  if (ref.kind == Kind::attribute) return NODE_ATTRIBUTE;
  if (ref.kind == Kind::attribute_text) return NODE_TEXT;
  switch (ref.node.type()) {
    case pugi::node_document: return NODE_DOCUMENT;
    case pugi::node_element: return NODE_ELEMENT;
    case pugi::node_pcdata: return NODE_TEXT;
    case pugi::node_cdata: return NODE_CDATA_SECTION;
    case pugi::node_comment: return NODE_COMMENT;
    case pugi::node_pi:
    case pugi::node_declaration: return NODE_PROCESSING_INSTRUCTION;
    case pugi::node_doctype: return NODE_DOCUMENT_TYPE;
    case pugi::node_null: break;
  }
  return NODE_INVALID;
}

std::string_view node_name(const NodeRef& ref) {
  switch (node_type(ref)) {
    case NODE_ATTRIBUTE: return ref.attribute.name();
    case NODE_TEXT: return "#text";
    case NODE_CDATA_SECTION: return "#cdata-section";
    case NODE_COMMENT: return "#comment";
    case NODE_DOCUMENT: return "#document";
    default: return ref.node.name();  // elements, processing instructions ("xml" for the declaration)
  }
}

std::string_view base_name(const NodeRef& ref) {
  switch (node_type(ref)) {
    case NODE_ELEMENT: return local_part(ref.node.name());
    case NODE_ATTRIBUTE: return local_part(ref.attribute.name());
    case NODE_PROCESSING_INSTRUCTION: return node_name(ref);
    default: return {};
  }
}

std::optional<std::string_view> node_value(const NodeRef& ref, std::string& made) {
  // An attribute and its text child both give the attribute's value, which may be empty.
  if (ref.kind != Kind::node) return ref.attribute.value();
  switch (ref.node.type()) {
    case pugi::node_document:
    case pugi::node_element: return std::nullopt;
    // This is built text, kept in the caller's made so that the returned view has storage that
    // outlives this call.
    case pugi::node_declaration: return made = declaration_text(ref.node);
    default: return ref.node.value();
  }
}

std::optional<NodeRef> parent_of(const NodeRef& ref) {
  switch (ref.kind) {
    case Kind::attribute: return std::nullopt;
    // An attribute's text has its attribute as parent, while the attribute itself has none.
    case Kind::attribute_text: return attribute_node(ref, ref.node, ref.attribute);
    case Kind::node: break;
  }
  return present(ref, ref.node.parent());
}

std::optional<NodeRef> first_child_of(const NodeRef& ref) {
  switch (ref.kind) {
    case Kind::attribute: return attribute_text(ref);
    case Kind::attribute_text: return std::nullopt;
    case Kind::node: break;
  }
  return present(ref, ref.node.first_child());
}

std::optional<NodeRef> next_sibling_of(const NodeRef& ref) {
  if (ref.kind != Kind::node) return std::nullopt;
  return present(ref, ref.node.next_sibling());
}

std::vector<NodeRef> children_of(const NodeRef& ref) {
  std::vector<NodeRef> children;
  // An attribute yields at most its one text child, since only tree nodes have siblings.
  for (auto child = first_child_of(ref); child; child = next_sibling_of(*child)) children.push_back(*child);
  return children;
}

std::optional<NodeRef> attribute_of(const NodeRef& element, std::u16string_view name) {
  // The tree's names end at a zero, as a name asked for does.
  name = name.substr(0, name.find(u'\0'));
  pugi::xml_attribute attribute;
  if (is_ascii(name)) {
    // Attribute names asked for are ASCII as a rule: compared as they stand, without a UTF-8 copy.
    attribute = element.node.first_attribute();
    while (attribute && !equal_ascii(attribute.name(), name)) attribute = attribute.next_attribute();
  } else if (const auto utf8 = to_utf8_strict(name)) {
    attribute = element.node.attribute(utf8->c_str());
  }
  if (!attribute) return std::nullopt;
  return attribute_node(element, element.node, attribute);
}

Selection select(const NodeRef& context, std::u16string_view pattern, bool first_only) {
  const auto compiled = compiled_pattern(pattern);
  // A pattern that does not compile gives no nodes and its error text, which the callers report as
  // E_FAIL.
  if (!compiled->query) return {{}, compiled->error};
  const pugi::xpath_node origin =
      context.kind == Kind::node ? pugi::xpath_node(context.node) : pugi::xpath_node(context.attribute, context.node);
  // A found attribute keeps its element as parent, so the new NodeRef is of kind attribute.
  const auto as_ref = [&](const pugi::xpath_node& found) {
    return found.attribute() ? attribute_node(context, found.parent(), found.attribute())
                             : tree_node(context, found.node());
  };
  Selection selection;
  if (first_only) {
    // evaluate_node gives the first match in document order, or a null node that adds nothing.
    if (const pugi::xpath_node found = compiled->query->evaluate_node(origin)) selection.nodes.push_back(as_ref(found));
    return selection;
  }
  pugi::xpath_node_set found = compiled->query->evaluate_node_set(origin);
  // found.sort() puts the node set into document order for the list.
  found.sort();
  selection.nodes.reserve(found.size());
  for (const pugi::xpath_node& node : found) selection.nodes.push_back(as_ref(node));
  return selection;
}

}  // namespace winplat::xml
