#pragma once
// Integer expressions of scripts and #if lines, with C's operators and precedence:
// || && | ^ & == != < > <= >= << >> + - * / % and unary - + ~ !, with parentheses.

#include <cstdint>
#include <string>

#include "token.h"

namespace rc {

struct Value {
  std::int64_t number = 0;
  bool is_long = false;  // some operand had an L suffix
};

enum class UnknownNames { error, zero };

Value evaluate(TokenSource& tokens, UnknownNames unknown = UnknownNames::error);
// An operand of '|': what binds tighter than it, for style lists that mix in NOT items.
Value evaluate_below_or(TokenSource& tokens);
bool starts_expression(const Token& token);

// How a token is named in error messages.
std::string describe(const Token& token);

}  // namespace rc
