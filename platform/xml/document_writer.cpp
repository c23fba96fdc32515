// The document as saved: its nodes as pugixml prints them, without added white space, and the declaration
// written again with UTF-8 as its encoding.

#include <string>

#include "xml/document_tree.h"

namespace winplat::xml {
namespace {

class StringWriter final : public pugi::xml_writer {
 public:
  void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
  std::string text;
};

std::string declaration_text(pugi::xml_node declaration) {
  std::string text = "<?xml";
  for (pugi::xml_attribute attribute : declaration.attributes()) {
    const std::string_view name = attribute.name();
    text.append(" ").append(name).append("=\"").append(name == "encoding" ? "UTF-8" : attribute.value()).append("\"");
  }
  return text + "?>";
}

}  // namespace

std::string document_as_utf8(const Tree& tree) {
  StringWriter out;
  for (pugi::xml_node child : tree.document.children()) {
    if (child.type() == pugi::node_declaration)
      out.text += declaration_text(child);
    else
      child.print(out, "", pugi::format_raw, pugi::encoding_utf8);
  }
  return std::move(out.text);
}

}  // namespace winplat::xml
