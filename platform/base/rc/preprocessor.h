#pragma once
// The C preprocessor part of resource scripts: #include (quoted files from the including file's folder
// and the include folders; <system> headers that are not found are skipped, their names being built in),
// object-like #define and #undef, #if/#ifdef/#ifndef/#elif/#else/#endif, #pragma once and
// #pragma code_page(65001), #error. Hands out the script's tokens with macros expanded.

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lexer.h"
#include "source_files.h"
#include "token.h"

namespace rc {

class Preprocessor : public TokenSource {
 public:
  Preprocessor(SourceFiles& files, const std::filesystem::path& script);

  const Token& peek() override;
  Token next() override;

 private:
  struct Macro {
    std::vector<Token> body;
    std::string problem;  // why the body cannot be used (reported only when the macro is)
  };
  struct Conditional {
    bool active;
    bool taken;  // some branch was (or must never be) taken
    bool in_else;
    Location where;
  };
  // One use of a macro (or one #if line) being expanded: the macros open inside one another, and the
  // tokens of their bodies passed through so far.
  struct Expansion {
    std::vector<std::string> macros;
    std::size_t tokens = 0;
  };
  struct Frame {
    std::unique_ptr<Lexer> lexer;
    std::filesystem::path file;
    std::size_t conditionals_at_entry;
  };

  void fill();
  Token next_active_token();
  void directive(const Token& hash);
  void conditional_directive(const std::string& name, Lexer& line, const Location& where);
  void include(const std::string& rest, const Location& where);
  void define(Lexer& line, const Location& where);
  void pragma(Lexer& line, const Location& where);
  bool condition(Lexer& line, const Location& where);
  void expand(const Token& token, std::deque<Token>& out, Expansion& expansion);
  bool active() const { return conditionals_.empty() || conditionals_.back().active; }
  void push_file(const std::filesystem::path& file, const Location& where);

  SourceFiles& files_;
  std::vector<Frame> frames_;
  std::map<std::string, Macro> macros_;
  std::vector<Conditional> conditionals_;
  std::set<std::filesystem::path> once_files_;
  std::deque<Token> pending_;
  Location last_;
};

}  // namespace rc
