#pragma once
// XSL Patterns of the subset the DOM supports, and their compiled XPath queries.
//
//   pattern    := ("//" | "./")? step (("/" | "//") step)*     the last step may be "@" name
//   step       := name predicate*
//   predicate  := "[" number "]" | "[" condition ("and" condition)* "]"
//   condition  := ("@" name | "." | name ("/" name)*) "=" literal
//
// A name is a local name, or a prefix, ":" and a local name (no axes: "::" is refused). Names are matched as
// written, prefixes included. A number counts from 0 among the step's matches of each
// parent (XPath counts from 1). Literals take either quote. Blanks may stand around any token.

#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace winplat::xml {

struct PatternTranslation {
  std::string xpath;    // empty when the pattern is refused
  std::u16string error;  // why it is refused
};
PatternTranslation translate_pattern(std::u16string_view pattern);

struct CompiledPattern {
  std::unique_ptr<pugi::xpath_query> query;  // null when the pattern is refused
  std::u16string error;
};
// The pattern compiled once per process and kept (a bounded cache shared by every document and thread).
std::shared_ptr<const CompiledPattern> compiled_pattern(std::u16string_view pattern);

}  // namespace winplat::xml
