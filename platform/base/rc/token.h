#pragma once
// Tokens of resource scripts and of the C preprocessor lines they contain.

#include <cstdint>
#include <string>

#include "diagnostics.h"

namespace rc {

struct Token {
  enum class Kind { identifier, number, string, punct, end };

  Kind kind = Kind::end;
  std::string text;            // identifier or punctuator as written
  std::uint32_t number = 0;    // number value
  bool is_long = false;        // number with an L suffix: a DWORD in raw data and version values
  std::u16string string;       // string value, escapes resolved
  bool wide = false;           // L"..."
  bool at_line_start = false;  // first token on its line (preprocessor directives start so)
  bool space_before = false;
  Location where;

  bool is_punct(std::string_view p) const { return kind == Kind::punct && text == p; }
  // Keywords compare without case, as in Windows resource scripts.
  bool is_keyword(std::string_view word) const;
};

// A stream of tokens with one token of lookahead.
class TokenSource {
 public:
  virtual ~TokenSource() = default;
  virtual const Token& peek() = 0;
  virtual Token next() = 0;
};

}  // namespace rc
