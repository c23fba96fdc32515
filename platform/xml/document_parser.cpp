// Parsing by the DOM's rules over pugixml. pugixml opens nothing and skips a DOCTYPE (internal subset and
// all) without processing it; it is lenient in other ways, so the checks here refuse what it lets through:
// characters XML does not allow (raw or referenced), references other than the predefined entities and
// character references, a '<' in an attribute value, repeated attributes, a comment holding "--" or ending
// in "-", several root elements or text beside the root, and a declaration out of place or with values of
// the wrong form. What loads thus saves as a document that loads again the same.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "base/winplat.h"
#include "xml/document_tree.h"

namespace winplat::xml {
namespace {

// Comments, processing instructions and the declaration are kept as nodes; white-space-only text is dropped.
// References are resolved here rather than by pugixml, which would keep unknown ones as text. Fragment mode
// keeps text outside the root, so that it can be refused.
constexpr unsigned kParseOptions = (pugi::parse_default | pugi::parse_comments | pugi::parse_pi |
                                    pugi::parse_declaration | pugi::parse_fragment) &
                                   ~pugi::parse_escapes;

bool is_xml_char(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Raw characters outside XML's set: the C0 controls but tab, line feed and carriage return (NUL among them),
// and U+FFFE and U+FFFF. The text is strict UTF-8 already, so it holds no surrogates.
bool only_xml_chars(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x20 && byte != 0x9 && byte != 0xA && byte != 0xD) return false;
    if (byte == 0xEF && (utf8.compare(i, 3, "\xEF\xBF\xBE") == 0 || utf8.compare(i, 3, "\xEF\xBF\xBF") == 0))
      return false;
  }
  return true;
}

std::optional<std::uint32_t> character_reference(std::string_view digits) {
  const bool hex = !digits.empty() && digits.front() == 'x';
  if (hex) digits.remove_prefix(1);
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
  }
  if (!is_xml_char(value)) return std::nullopt;
  return value;
}

std::optional<std::string_view> predefined_entity(std::string_view name) {
  if (name == "lt") return "<";
  if (name == "gt") return ">";
  if (name == "amp") return "&";
  if (name == "apos") return "'";
  if (name == "quot") return "\"";
  return std::nullopt;
}

// The text with its references replaced; nothing when one is not allowed.
std::optional<std::string> resolve_references(std::string_view raw) {
  std::string text;
  text.reserve(raw.size());
  for (std::size_t pos = 0; pos < raw.size();) {
    const std::size_t amp = raw.find('&', pos);
    text.append(raw.substr(pos, amp - pos));
    if (amp == std::string_view::npos) break;
    const std::size_t semicolon = raw.find(';', amp);
    if (semicolon == std::string_view::npos) return std::nullopt;
    const std::string_view name = raw.substr(amp + 1, semicolon - amp - 1);
    if (!name.empty() && name.front() == '#') {
      const auto code_point = character_reference(name.substr(1));
      if (!code_point) return std::nullopt;
      std::u16string unit;
      append_utf16(unit, *code_point);
      text += to_utf8(unit);
    } else if (const auto replacement = predefined_entity(name)) {
      text += *replacement;
    } else {
      return std::nullopt;
    }
    pos = semicolon + 1;
  }
  return text;
}

// Texts without a reference, nearly all of them, are passed over in one look at their characters.
bool resolve_in_place(pugi::xml_node node) {
  const char* raw = node.value();
  if (std::strchr(raw, '&') == nullptr) return true;
  const auto text = resolve_references(raw);
  return text && node.set_value(text->c_str());
}

// Whether an element repeats an attribute. A few attributes are compared pairwise; many go through a set, so
// that one element with a great many costs no more than its size.
bool repeats_attribute(pugi::xml_node element) {
  constexpr std::size_t kComparedPairwise = 8;
  std::size_t count = 0;
  for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute()) {
    ++count;
  }
  if (count <= kComparedPairwise) {
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute()) {
      for (pugi::xml_attribute later = attribute.next_attribute(); later; later = later.next_attribute()) {
        if (std::strcmp(later.name(), attribute.name()) == 0) return true;
      }
    }
    return false;
  }
  std::unordered_set<std::string_view> seen;
  seen.reserve(count);
  for (pugi::xml_attribute attribute : element.attributes()) {
    if (!seen.insert(attribute.name()).second) return true;
  }
  return false;
}

bool resolve_attributes(pugi::xml_node element) {
  if (repeats_attribute(element)) return false;
  for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute()) {
    const char* raw = attribute.value();
    const char* mark = std::strpbrk(raw, "<&");
    if (mark == nullptr) continue;
    if (*mark == '<') return false;
    if (std::strchr(mark, '<') != nullptr) return false;
    const auto text = resolve_references(raw);
    if (!text || !attribute.set_value(text->c_str())) return false;
  }
  return true;
}

// XML refuses "--" inside a comment and a comment ending in "-", which "-->" would then not end as written.
bool well_formed_comment(pugi::xml_node comment) {
  const std::string_view text = comment.value();
  return text.find("--") == std::string_view::npos && !text.ends_with('-');
}

// XML reads every line end as a line feed; pugixml does so everywhere but in processing instructions.
bool normalize_line_ends(pugi::xml_node instruction) {
  const std::string_view raw = instruction.value();
  if (raw.find('\r') == std::string_view::npos) return true;
  std::string text;
  text.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\r') {
      text += raw[i];
    } else if (i + 1 == raw.size() || raw[i + 1] != '\n') {
      text += '\n';
    }
  }
  return instruction.set_value(text.c_str());
}

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// version="1.n", then optionally encoding="Name" and standalone="yes"|"no", in this order: so the saver
// writes the values back as they are.
bool well_formed_declaration(pugi::xml_node declaration) {
  pugi::xml_attribute attribute = declaration.first_attribute();
  const auto named = [&attribute](const char* name) { return attribute && std::strcmp(attribute.name(), name) == 0; };
  if (!named("version")) return false;
  const std::string_view version = attribute.value();
  if (version.size() < 3 || !version.starts_with("1.") ||
      !std::all_of(version.begin() + 2, version.end(), is_ascii_digit))
    return false;
  attribute = attribute.next_attribute();
  if (named("encoding")) {
    const std::string_view encoding = attribute.value();
    const auto encoding_char = [](char c) {
      return is_ascii_letter(c) || is_ascii_digit(c) || c == '.' || c == '_' || c == '-';
    };
    if (encoding.empty() || !is_ascii_letter(encoding.front()) ||
        !std::all_of(encoding.begin(), encoding.end(), encoding_char))
      return false;
    attribute = attribute.next_attribute();
  }
  if (named("standalone")) {
    const std::string_view standalone = attribute.value();
    if (standalone != "yes" && standalone != "no") return false;
    attribute = attribute.next_attribute();
  }
  return !attribute;
}

// The next node in document order below `root`, or null.
pugi::xml_node next_node(pugi::xml_node node, pugi::xml_node root) {
  if (node.first_child()) return node.first_child();
  for (; node != root; node = node.parent()) {
    if (node.next_sibling()) return node.next_sibling();
  }
  return {};
}

// One root element; beside it only comments, processing instructions and a declaration that comes first.
bool well_placed(const pugi::xml_document& document) {
  int elements = 0;
  for (pugi::xml_node child : document.children()) {
    switch (child.type()) {
      case pugi::node_element: ++elements; break;
      case pugi::node_declaration:
        if (child != document.first_child() || !well_formed_declaration(child)) return false;
        break;
      case pugi::node_pcdata:
      case pugi::node_cdata: return false;
      default: break;
    }
  }
  return elements == 1;
}

// The loaded tree with its references resolved, or null when the document breaks the DOM's rules.
TreePtr checked(std::shared_ptr<Tree> tree, const pugi::xml_parse_result& loaded) {
  pugi::xml_document& document = tree->document;
  if (!loaded || !well_placed(document)) return nullptr;
  for (pugi::xml_node node = document.first_child(); node; node = next_node(node, document)) {
    bool accepted = true;
    switch (node.type()) {
      case pugi::node_pcdata: accepted = resolve_in_place(node); break;
      case pugi::node_element: accepted = resolve_attributes(node); break;
      case pugi::node_comment: accepted = well_formed_comment(node); break;
      case pugi::node_pi: accepted = normalize_line_ends(node); break;
      default: break;
    }
    if (!accepted) return nullptr;
  }
  return tree;
}

}  // namespace

// Parsed in place: a copy of a text that may be large would cost as much as the parse.
TreePtr parse_document(std::string utf8) {
  if (!only_xml_chars(utf8)) return nullptr;
  auto tree = std::make_shared<Tree>();
  tree->text = std::move(utf8);
  const auto loaded = tree->document.load_buffer_inplace(tree->text.data(), tree->text.size(), kParseOptions,
                                                         pugi::encoding_utf8);
  return checked(std::move(tree), loaded);
}

TreePtr empty_tree() { return std::make_shared<Tree>(); }

}  // namespace winplat::xml
