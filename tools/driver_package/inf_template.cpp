/*
 * Expands a template in one forward pass. expand_template finds each architecture block in turn
 * and fills the text around it with the common values only. It writes the block's body once per
 * architecture, in the given order. substitute does the filling, looking a name up in a first map
 * and, if one is given, a second one. Every name must resolve or TemplateError is thrown, so a
 * stray "{{/each-architecture}}" before any start marker counts as an unknown name.
 */
#include "inf_template.h"

namespace driver_package {
namespace {

constexpr std::string_view kBlockStart = "{{#each-architecture}}";
constexpr std::string_view kBlockEnd = "{{/each-architecture}}";

const std::string* value_of(const std::string& name, const TemplateValues& values) {
  const auto found = values.find(name);
  return found == values.end() ? nullptr : &found->second;
}

// Copies text and replaces each "{{NAME}}" with first's value, falling back to second only when
// second is given; e.g. "{{A}}-{{B}}" with first {A:1} and second {B:2} gives "1-2". A "}}" with
// no "{{" before it is copied as is.
std::string substitute(const std::string& text, const TemplateValues& first, const TemplateValues* second) {
  std::string out;
  std::size_t at = 0;
  for (;;) {
    const std::size_t open = text.find("{{", at);
    if (open == std::string::npos) break;
    const std::size_t close = text.find("}}", open);
    if (close == std::string::npos) throw TemplateError("unclosed \"{{\" in the template");
    // The name is everything between the braces, untrimmed, so "{{ A }}" looks up " A ".
    const std::string name = text.substr(open + 2, close - open - 2);
    const std::string* value = value_of(name, first);
    if (!value && second) value = value_of(name, *second);
    if (!value) throw TemplateError("the template names " + name + ", which has no value");
    out += text.substr(at, open - at) + *value;
    at = close + 2;
  }
  return out + text.substr(at);
}

}  // namespace

std::string expand_template(const std::string& text, const TemplateValues& values,
                            const std::vector<TemplateValues>& architectures) {
  std::string out;
  std::size_t at = 0;
  for (;;) {
    const std::size_t start = text.find(kBlockStart, at);
    if (start == std::string::npos) break;
    const std::size_t end = text.find(kBlockEnd, start);
    if (end == std::string::npos) throw TemplateError("the template's architecture block is not closed");
    // Text outside a block sees no architecture values, so an architecture name there throws.
    out += substitute(text.substr(at, start - at), values, nullptr);
    // The block's own line breaks after its markers are not part of it.
    std::size_t body_start = start + kBlockStart.size();
    // Skipping one "\n" here and one after the end marker keeps the markers' lines out of the
    // output; e.g. "{{#each-architecture}}\nX\n{{/each-architecture}}\n" with two architectures
    // gives "X\nX\n".
    if (text.compare(body_start, 1, "\n") == 0) ++body_start;
    const std::string body = text.substr(body_start, end - body_start);
    for (const TemplateValues& architecture : architectures) out += substitute(body, architecture, &values);
    at = end + kBlockEnd.size();
    if (text.compare(at, 1, "\n") == 0) ++at;
  }
  return out + substitute(text.substr(at), values, nullptr);
}

}  // namespace driver_package
