#include "expression.h"

#include <array>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "script_limits.h"

namespace rc {
namespace {

// Binary operators from the loosest binding to the tightest.
const std::array<std::initializer_list<std::string_view>, 10> kLevels = {{
    {"||"}, {"&&"}, {"|"}, {"^"}, {"&"}, {"==", "!="}, {"<", ">", "<=", ">="}, {"<<", ">>"}, {"+", "-"},
    {"*", "/", "%"},
}};
constexpr std::size_t kOrLevel = 2;

class Evaluator {
 public:
  Evaluator(TokenSource& tokens, UnknownNames unknown) : tokens_(tokens), unknown_(unknown) {}

  Value binary(std::size_t level) {
    if (level == kLevels.size()) return unary();
    Value left = binary(level + 1);
    while (true) {
      const Token& peeked = tokens_.peek();
      std::string_view op;
      for (std::string_view candidate : kLevels[level]) {
        if (peeked.is_punct(candidate)) op = candidate;
      }
      if (op.empty()) return left;
      const Token op_token = tokens_.next();
      const Value right = binary(level + 1);
      left = {combine(op, left.number, right.number, op_token), left.is_long || right.is_long};
    }
  }

 private:
  Value unary() {
    const Token& peeked = tokens_.peek();
    for (std::string_view op : {"-", "+", "~", "!"}) {
      if (!peeked.is_punct(op)) continue;
      const NestingLevel level(depth_, peeked.where, "expression");
      tokens_.next();
      Value operand = unary();
      const auto bits = static_cast<std::uint64_t>(operand.number);
      if (op == "-") operand.number = static_cast<std::int64_t>(0 - bits);
      if (op == "~") operand.number = static_cast<std::int64_t>(~bits);
      if (op == "!") operand.number = operand.number == 0;
      return operand;
    }
    return primary();
  }

  Value primary() {
    Token token = tokens_.next();
    if (token.kind == Token::Kind::number) return {token.number, token.is_long};
    if (token.is_punct("(")) {
      const NestingLevel level(depth_, token.where, "expression");
      const Value inner = binary(0);
      if (!tokens_.next().is_punct(")")) throw CompileError(token.where, "missing ')' in expression");
      return inner;
    }
    if (token.kind == Token::Kind::identifier) {
      if (unknown_ == UnknownNames::zero) return {};
      throw CompileError(token.where, "undefined symbol '" + token.text + "'");
    }
    throw CompileError(token.where, "expected a number, found " + describe(token));
  }

  static std::int64_t combine(std::string_view op, std::int64_t a, std::int64_t b, const Token& where) {
    // Wrapping arithmetic on the bits, as the values end up as WORDs and DWORDs anyway.
    const auto x = static_cast<std::uint64_t>(a);
    const auto y = static_cast<std::uint64_t>(b);
    if (op == "||") return a || b;
    if (op == "&&") return a && b;
    if (op == "|") return static_cast<std::int64_t>(x | y);
    if (op == "^") return static_cast<std::int64_t>(x ^ y);
    if (op == "&") return static_cast<std::int64_t>(x & y);
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == ">") return a > b;
    if (op == "<=") return a <= b;
    if (op == ">=") return a >= b;
    if (op == "<<") return static_cast<std::int64_t>(x << (y & 63));
    if (op == ">>") return a >> (y & 63);
    if (op == "+") return static_cast<std::int64_t>(x + y);
    if (op == "-") return static_cast<std::int64_t>(x - y);
    if (op == "*") return static_cast<std::int64_t>(x * y);
    if (b == 0) throw CompileError(where.where, "division by zero");
    if (a == std::numeric_limits<std::int64_t>::min() && b == -1) return op == "/" ? a : 0;
    return op == "/" ? a / b : a % b;
  }

  TokenSource& tokens_;
  UnknownNames unknown_;
  std::size_t depth_ = 0;  // open parentheses and unary operators
};

}  // namespace

Value evaluate(TokenSource& tokens, UnknownNames unknown) { return Evaluator(tokens, unknown).binary(0); }

Value evaluate_below_or(TokenSource& tokens) { return Evaluator(tokens, UnknownNames::error).binary(kOrLevel + 1); }

bool starts_expression(const Token& token) {
  return token.kind == Token::Kind::number || token.is_punct("(") || token.is_punct("-") || token.is_punct("+") ||
         token.is_punct("~") || token.is_punct("!");
}

std::string describe(const Token& token) {
  switch (token.kind) {
    case Token::Kind::end: return "end of file";
    case Token::Kind::string: return "a string";
    case Token::Kind::number: return "number " + token.text;
    default: return "'" + token.text + "'";
  }
}

}  // namespace rc
