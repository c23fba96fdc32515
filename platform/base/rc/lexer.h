#pragma once
// Splits script text into tokens: identifiers, numbers (decimal, 0x hex, optional L/U suffixes), strings
// (UTF-8 text with C escapes including \xHHHH, and "" for a quote), punctuators; BEGIN and END read as
// braces. Comments are skipped.

#include <memory>
#include <string>

#include "token.h"

namespace rc {

class Lexer {
 public:
  Lexer(std::string text, std::string file_name, int first_line = 1);

  Token next();
  // The raw rest of the current line (continued by a trailing backslash), for preprocessor directives.
  std::string rest_of_line();
  // Skips lines until one that starts with '#'; false at the end of the text.
  bool skip_to_directive();
  const std::string& file_name() const { return file_; }

 private:
  [[noreturn]] void fail(const std::string& message) const;
  void skip_space_and_comments(bool& newline, bool& space);
  Token read_token();
  Token read_number();
  Token read_string(bool wide);
  char32_t read_escape();
  Location here() const { return {file_, line_}; }

  std::string text_;
  std::string file_;
  std::size_t pos_ = 0;
  int line_;
  bool line_start_ = true;
};

}  // namespace rc
