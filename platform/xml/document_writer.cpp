// The document as saved: its nodes as pugixml prints them, without added white space, and the declaration
// written again with UTF-8 as its encoding. A carriage return in text is written as a reference, which
// pugixml does not do, else it would load again as a line feed.

#include <string>
#include <string_view>

#include "xml/document_tree.h"

namespace winplat::xml {
namespace {

// The loader leaves a carriage return only in text and attribute values (it reads every other line end as a
// line feed), and pugixml writes one in an attribute value as a reference already: so every carriage return
// that reaches the writer is one of text.
class StringWriter final : public pugi::xml_writer {
 public:
  void write(const void* data, std::size_t size) override {
    const std::string_view chunk(static_cast<const char*>(data), size);
    for (std::size_t pos = 0; pos < chunk.size();) {
      const std::size_t carriage_return = chunk.find('\r', pos);
      text.append(chunk.substr(pos, carriage_return - pos));
      if (carriage_return == std::string_view::npos) break;
      text += "&#13;";
      pos = carriage_return + 1;
    }
  }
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
