#pragma once
// A parsed document and the handles through which its DOM objects reach its nodes.

#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace winplat::xml {

// DOM objects share the tree, so a node stays usable after its document loads another text.
struct Tree {
  std::string text;  // what the document was parsed from: the parse leaves names and values in it
  pugi::xml_document document;
};
using TreePtr = std::shared_ptr<const Tree>;

// One DOM node: a node of the tree, an attribute (its element in `node`), or the text child that holds an
// attribute's value.
struct NodeRef {
  enum class Kind { node, attribute, attribute_text };
  TreePtr tree;
  Kind kind = Kind::node;
  pugi::xml_node node;
  pugi::xml_attribute attribute;
};

// The tree of a UTF-8 text, parsed where it lies (the tree keeps it), or null when the text is no
// well-formed document by the DOM's rules.
TreePtr parse_document(std::string utf8);
TreePtr empty_tree();

// The document as saved: UTF-8, its declaration (if it has one) naming UTF-8.
std::string document_as_utf8(const Tree& tree);

}  // namespace winplat::xml
