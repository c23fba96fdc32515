#include "lexer.h"

#include <cstdio>

#include "base/winplat.h"

namespace rc {
namespace {

bool is_identifier_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool is_identifier_char(char c) { return is_identifier_start(c) || (c >= '0' && c <= '9'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr const char* kTwoCharPuncts[] = {"==", "!=", "<=", ">=", "&&", "||", "<<", ">>"};
constexpr std::string_view kOneCharPuncts = ",{}()|&+-*/%~!<>^=#;";

}  // namespace

bool Token::is_keyword(std::string_view word) const {
  if (kind != Kind::identifier || text.size() != word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 32) : text[i];
    if (c != word[i]) return false;
  }
  return true;
}

Lexer::Lexer(std::string text, std::string file_name, int first_line)
    : text_(std::move(text)), file_(std::move(file_name)), line_(first_line) {}

void Lexer::fail(const std::string& message) const { throw CompileError(here(), message); }

void Lexer::skip_space_and_comments(bool& newline, bool& space) {
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c == '\n') {
      ++line_;
      ++pos_;
      newline = true;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++pos_;
      space = true;
    } else if (c == '\\' && text_.compare(pos_ + 1, 1, "\n") == 0) {
      pos_ += 2;
      ++line_;
      space = true;
    } else if (text_.compare(pos_, 2, "//") == 0) {
      while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      space = true;
    } else if (text_.compare(pos_, 2, "/*") == 0) {
      const int start_line = line_;
      const std::size_t close = text_.find("*/", pos_ + 2);
      if (close == std::string::npos) throw CompileError({file_, start_line}, "unterminated comment");
      for (std::size_t i = pos_; i < close; ++i) line_ += text_[i] == '\n';
      pos_ = close + 2;
      space = true;
    } else {
      return;
    }
  }
}

Token Lexer::next() {
  bool newline = false;
  bool space = false;
  skip_space_and_comments(newline, space);
  Token token = read_token();
  token.at_line_start = line_start_ || newline;
  token.space_before = space || newline;
  line_start_ = false;
  return token;
}

Token Lexer::read_token() {
  Token token;
  token.where = here();
  if (pos_ >= text_.size()) return token;
  const char c = text_[pos_];
  if (c == 'L' && text_.compare(pos_ + 1, 1, "\"") == 0) {
    ++pos_;
    return read_string(true);
  }
  if (c == '"') return read_string(false);
  if (is_digit(c)) return read_number();
  if (is_identifier_start(c)) {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && is_identifier_char(text_[pos_])) ++pos_;
    token.kind = Token::Kind::identifier;
    token.text = text_.substr(start, pos_ - start);
    // BEGIN and END are the script's other spelling of braces.
    if (token.is_keyword("BEGIN") || token.is_keyword("END")) {
      token.text = token.is_keyword("BEGIN") ? "{" : "}";
      token.kind = Token::Kind::punct;
    }
    return token;
  }
  token.kind = Token::Kind::punct;
  for (const char* pair : kTwoCharPuncts) {
    if (text_.compare(pos_, 2, pair) == 0) {
      token.text = pair;
      pos_ += 2;
      return token;
    }
  }
  if (kOneCharPuncts.find(c) != std::string_view::npos) {
    token.text = std::string(1, c);
    ++pos_;
    return token;
  }
  char shown[32];
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7F) std::snprintf(shown, sizeof shown, "'%c'", c);
  else std::snprintf(shown, sizeof shown, "byte 0x%02X", byte);
  fail(std::string("unexpected character ") + shown);
}

Token Lexer::read_number() {
  Token token;
  token.kind = Token::Kind::number;
  token.where = here();
  const std::size_t start = pos_;
  std::uint64_t value = 0;
  bool any_digit = false;
  if (text_.compare(pos_, 2, "0x") == 0 || text_.compare(pos_, 2, "0X") == 0) {
    pos_ += 2;
    for (int digit; pos_ < text_.size() && (digit = hex_value(text_[pos_])) >= 0; ++pos_) {
      value = value * 16 + static_cast<std::uint64_t>(digit);
      any_digit = true;
      if (value > 0xFFFFFFFFu) fail("number too large: " + text_.substr(start, pos_ + 1 - start));
    }
  } else {
    for (; pos_ < text_.size() && is_digit(text_[pos_]); ++pos_) {
      value = value * 10 + static_cast<std::uint64_t>(text_[pos_] - '0');
      any_digit = true;
      if (value > 0xFFFFFFFFu) fail("number too large: " + text_.substr(start, pos_ + 1 - start));
    }
  }
  while (pos_ < text_.size() && (text_[pos_] == 'L' || text_[pos_] == 'l' || text_[pos_] == 'U' || text_[pos_] == 'u')) {
    token.is_long = token.is_long || text_[pos_] == 'L' || text_[pos_] == 'l';
    ++pos_;
  }
  if (!any_digit || (pos_ < text_.size() && is_identifier_char(text_[pos_]))) {
    while (pos_ < text_.size() && is_identifier_char(text_[pos_])) ++pos_;
    fail("invalid number '" + text_.substr(start, pos_ - start) + "'");
  }
  token.number = static_cast<std::uint32_t>(value);
  token.text = text_.substr(start, pos_ - start);
  return token;
}

char32_t Lexer::read_escape() {
  if (pos_ >= text_.size()) fail("unterminated string");
  const char c = text_[pos_++];
  switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case 'a': return 7;
    case 'b': return 8;
    case 'f': return 12;
    case 'v': return 11;
    case '\\': case '"': case '\'': case '?': return static_cast<char32_t>(c);
    case 'x': case 'X': {
      char32_t value = 0;
      int digits = 0;
      for (int digit; digits < 4 && pos_ < text_.size() && (digit = hex_value(text_[pos_])) >= 0; ++digits, ++pos_) {
        value = value * 16 + static_cast<char32_t>(digit);
      }
      if (digits == 0) fail("\\x needs hexadecimal digits");
      return value;
    }
    default:
      if (c >= '0' && c <= '7') {
        char32_t value = static_cast<char32_t>(c - '0');
        for (int digits = 1; digits < 3 && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '7'; ++digits) {
          value = value * 8 + static_cast<char32_t>(text_[pos_++] - '0');
        }
        return value;
      }
      if (c == '\n') fail("unterminated string");
      fail(std::string("unknown escape sequence '\\") + c + "'");
  }
}

Token Lexer::read_string(bool wide) {
  Token token;
  token.kind = Token::Kind::string;
  token.wide = wide;
  token.where = here();
  ++pos_;  // opening quote
  while (true) {
    if (pos_ >= text_.size() || text_[pos_] == '\n') throw CompileError(token.where, "unterminated string");
    const char c = text_[pos_];
    if (c == '"') {
      if (text_.compare(pos_ + 1, 1, "\"") != 0) {
        ++pos_;
        return token;
      }
      token.string += u'"';  // "" is a quote inside the string
      pos_ += 2;
    } else if (c == '\\') {
      ++pos_;
      winplat::append_utf16(token.string, read_escape());
    } else {
      const auto cp = winplat::decode_utf8(text_, pos_);
      if (!cp) fail("string is not valid UTF-8");
      winplat::append_utf16(token.string, *cp);
    }
  }
}

std::string Lexer::rest_of_line() {
  std::string line;
  while (pos_ < text_.size() && text_[pos_] != '\n') {
    if (text_[pos_] == '\\' && text_.compare(pos_ + 1, 1, "\n") == 0) {
      line += ' ';
      pos_ += 2;
      ++line_;
      continue;
    }
    line += text_[pos_++];
  }
  if (pos_ < text_.size()) {
    ++pos_;
    ++line_;
  }
  line_start_ = true;
  return line;
}

bool Lexer::skip_to_directive() {
  while (pos_ < text_.size()) {
    std::size_t at = pos_;
    while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t' || text_[at] == '\r')) ++at;
    if (at < text_.size() && text_[at] == '#') {
      line_start_ = true;
      return true;
    }
    rest_of_line();
  }
  return false;
}

}  // namespace rc
