#include "preprocessor.h"

#include <algorithm>

#include "builtin_symbols.h"
#include "expression.h"
#include "script_limits.h"

namespace fs = std::filesystem;

namespace rc {
namespace {

constexpr std::size_t kMaxIncludeDepth = 32;

// Windows headers a script may include for the names that are built in here.
constexpr std::string_view kSystemHeaders[] = {"windows.h", "winres.h",  "winresrc.h", "afxres.h", "winver.h",
                                               "winuser.h", "commctrl.h", "winnt.h",    "dlgs.h"};

bool is_system_header(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  std::string base(name.substr(slash == std::string_view::npos ? 0 : slash + 1));
  std::transform(base.begin(), base.end(), base.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  return std::find(std::begin(kSystemHeaders), std::end(kSystemHeaders), base) != std::end(kSystemHeaders);
}

// The tokens of a #if line, read like a script.
class TokenList : public TokenSource {
 public:
  explicit TokenList(std::deque<Token> tokens, Location where) : tokens_(std::move(tokens)) { end_.where = where; }
  const Token& peek() override { return tokens_.empty() ? end_ : tokens_.front(); }
  Token next() override {
    if (tokens_.empty()) return end_;
    Token token = std::move(tokens_.front());
    tokens_.pop_front();
    return token;
  }

 private:
  std::deque<Token> tokens_;
  Token end_;
};

Token number_token(std::int64_t value, const Location& where) {
  Token token;
  token.kind = Token::Kind::number;
  token.number = static_cast<std::uint32_t>(value);
  token.text = std::to_string(value);
  token.where = where;
  return token;
}

Token punct_token(const char* text, const Location& where) {
  Token token;
  token.kind = Token::Kind::punct;
  token.text = text;
  token.where = where;
  return token;
}

}  // namespace

Preprocessor::Preprocessor(SourceFiles& files, const fs::path& script) : files_(files) {
  push_file(script, {script.string(), 0});
}

void Preprocessor::push_file(const fs::path& file, const Location& where) {
  if (frames_.size() >= kMaxIncludeDepth) throw CompileError(where, "#include nested too deeply");
  std::string text = files_.read_text(file, where);
  frames_.push_back({std::make_unique<Lexer>(std::move(text), file.string()), file, conditionals_.size()});
}

const Token& Preprocessor::peek() {
  fill();
  return pending_.front();
}

Token Preprocessor::next() {
  fill();
  Token token = std::move(pending_.front());
  pending_.pop_front();
  return token;
}

void Preprocessor::fill() {
  while (pending_.empty()) {
    Token token = next_active_token();
    if (token.kind == Token::Kind::end) {
      pending_.push_back(std::move(token));
      return;
    }
    Expansion expansion;
    expand(token, pending_, expansion);
  }
}

Token Preprocessor::next_active_token() {
  while (!frames_.empty()) {
    Lexer& lexer = *frames_.back().lexer;
    if (!active()) {
      if (lexer.skip_to_directive()) directive(lexer.next());
      else throw CompileError(conditionals_.back().where, "#if without #endif");
      continue;
    }
    Token token = lexer.next();
    last_ = token.where;
    if (token.is_punct("#") && token.at_line_start) {
      directive(token);
      continue;
    }
    if (token.kind != Token::Kind::end) return token;
    if (conditionals_.size() > frames_.back().conditionals_at_entry) {
      throw CompileError(conditionals_.back().where, "#if without #endif");
    }
    frames_.pop_back();
  }
  Token end;
  end.where = last_;
  return end;
}

void Preprocessor::directive(const Token& hash) {
  Frame& frame = frames_.back();
  const std::string rest = frame.lexer->rest_of_line();
  Lexer line(rest, frame.lexer->file_name(), hash.where.line);
  const Token name = line.next();
  if (name.kind == Token::Kind::end) return;  // a lone '#'
  const std::string& word = name.text;
  if (word == "if" || word == "ifdef" || word == "ifndef" || word == "elif" || word == "else" || word == "endif") {
    conditional_directive(word, line, hash.where);
    return;
  }
  if (!active()) return;
  if (word == "include") {
    include(rest.substr(rest.find("include") + 7), hash.where);
  } else if (word == "define") {
    define(line, hash.where);
  } else if (word == "undef") {
    macros_.erase(line.next().text);
  } else if (word == "pragma") {
    pragma(line, hash.where);
  } else if (word == "error") {
    throw CompileError(hash.where, "#error" + rest.substr(rest.find("error") + 5));
  } else if (word != "line") {
    throw CompileError(hash.where, "unknown preprocessor directive #" + word);
  }
}

void Preprocessor::conditional_directive(const std::string& name, Lexer& line, const Location& where) {
  if (name == "if" || name == "ifdef" || name == "ifndef") {
    check_nesting(conditionals_.size(), where, "#if");
    bool value = false;
    if (active()) {
      if (name == "if") {
        value = condition(line, where);
      } else {
        const Token symbol = line.next();
        if (symbol.kind != Token::Kind::identifier) throw CompileError(where, "#" + name + " needs a name");
        const bool defined = macros_.count(symbol.text) || builtin_symbol(symbol.text);
        value = (name == "ifdef") == defined;
      }
    }
    // Inside a skipped part no branch may become active.
    conditionals_.push_back({value, value || !active(), false, where});
    return;
  }
  if (conditionals_.size() <= frames_.back().conditionals_at_entry) {
    throw CompileError(where, "#" + name + " without #if");
  }
  Conditional& top = conditionals_.back();
  if (name == "endif") {
    conditionals_.pop_back();
  } else if (top.in_else) {
    throw CompileError(where, "#" + name + " after #else");
  } else if (name == "else") {
    top.in_else = true;
    top.active = !top.taken;
    top.taken = true;
  } else {  // elif
    top.active = false;
    if (!top.taken && condition(line, where)) top.active = top.taken = true;
  }
}

bool Preprocessor::condition(Lexer& line, const Location& where) {
  // defined NAME and defined(NAME) are answered before macros are expanded.
  std::deque<Token> resolved;
  for (Token token = line.next(); token.kind != Token::Kind::end; token = line.next()) {
    if (token.kind != Token::Kind::identifier || token.text != "defined") {
      resolved.push_back(std::move(token));
      continue;
    }
    Token symbol = line.next();
    const bool parenthesized = symbol.is_punct("(");
    if (parenthesized) symbol = line.next();
    if (symbol.kind != Token::Kind::identifier) throw CompileError(where, "defined needs a name");
    if (parenthesized && !line.next().is_punct(")")) throw CompileError(where, "missing ')' after defined");
    resolved.push_back(number_token(macros_.count(symbol.text) || builtin_symbol(symbol.text), where));
  }
  std::deque<Token> expanded;
  Expansion expansion;  // the whole line is held at once, so it shares one bound
  for (const Token& token : resolved) expand(token, expanded, expansion);
  TokenList tokens(std::move(expanded), where);
  const Value value = evaluate(tokens, UnknownNames::zero);
  if (tokens.peek().kind != Token::Kind::end) {
    throw CompileError(where, "unexpected " + describe(tokens.peek()) + " in #if");
  }
  return value.number != 0;
}

void Preprocessor::include(const std::string& rest, const Location& where) {
  const std::size_t open = rest.find_first_not_of(" \t");
  const char close = open == std::string::npos ? 0 : (rest[open] == '"' ? '"' : rest[open] == '<' ? '>' : 0);
  const std::size_t end = close ? rest.find(close, open + 1) : std::string::npos;
  if (end == std::string::npos) throw CompileError(where, "#include needs \"file\" or <file>");
  const std::string name = rest.substr(open + 1, end - open - 1);
  if (is_system_header(name)) return;
  const auto file =
      close == '>' ? files_.find_in_include_dirs(name) : files_.find(name, frames_.back().file.parent_path());
  if (!file) {
    if (close == '>') return;  // a system header: its names are built in
    throw CompileError(where, "cannot find include file '" + name + "'");
  }
  if (once_files_.count(fs::weakly_canonical(*file))) return;
  push_file(*file, where);
}

void Preprocessor::define(Lexer& line, const Location& where) {
  const Token name = line.next();
  if (name.kind != Token::Kind::identifier) throw CompileError(where, "#define needs a name");
  Macro macro;
  try {
    for (Token token = line.next(); token.kind != Token::Kind::end; token = line.next()) {
      // NAME( without a space is a function-like macro: no script can use one.
      if (macro.body.empty() && token.is_punct("(") && !token.space_before) {
        macro.problem = "function-like macros are not supported";
        break;
      }
      macro.body.push_back(std::move(token));
    }
  } catch (const CompileError& error) {
    macro.problem = error.what();
  }
  macros_[name.text] = std::move(macro);
}

void Preprocessor::pragma(Lexer& line, const Location& where) {
  const Token name = line.next();
  if (name.text == "once") {
    once_files_.insert(fs::weakly_canonical(frames_.back().file));
  } else if (name.text == "code_page") {
    Token value = line.next();
    if (value.is_punct("(")) value = line.next();
    if (!(value.kind == Token::Kind::number && value.number == 65001) && !value.is_keyword("DEFAULT")) {
      throw CompileError(where, "only UTF-8 scripts are supported: use #pragma code_page(65001)");
    }
  }
}

void Preprocessor::expand(const Token& token, std::deque<Token>& out, Expansion& expansion) {
  std::vector<std::string>& expanding = expansion.macros;
  if (token.kind != Token::Kind::identifier ||
      std::find(expanding.begin(), expanding.end(), token.text) != expanding.end()) {
    out.push_back(token);
    return;
  }
  if (auto it = macros_.find(token.text); it != macros_.end()) {
    if (!it->second.problem.empty()) {
      throw CompileError(token.where, "cannot use macro '" + token.text + "': " + it->second.problem);
    }
    check_nesting(expanding.size(), token.where, "macros");
    expanding.push_back(token.text);
    for (Token part : it->second.body) {
      if (++expansion.tokens > kMaxExpansionTokens) {
        throw CompileError(token.where, "macro expansion exceeds " + std::to_string(kMaxExpansionTokens) + " tokens");
      }
      part.where = token.where;  // errors point at the use
      expand(part, out, expansion);
    }
    expanding.pop_back();
    return;
  }
  if (const auto value = builtin_symbol(token.text)) {
    if (*value < 0) {
      out.push_back(punct_token("(", token.where));
      out.push_back(punct_token("-", token.where));
      out.push_back(number_token(-*value, token.where));
      out.push_back(punct_token(")", token.where));
    } else {
      out.push_back(number_token(*value, token.where));
    }
    return;
  }
  out.push_back(token);
}

}  // namespace rc
