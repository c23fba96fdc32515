#include "parser.h"

#include <cstdint>

#include "expression.h"
#include "base/winplat.h"

namespace rc {
namespace {

constexpr std::string_view kMemoryOptions[] = {"PRELOAD", "LOADONCALL", "MOVEABLE", "FIXED",    "PURE",
                                               "IMPURE",  "DISCARDABLE", "SHARED",  "NONSHARED"};
constexpr std::string_view kUnsupportedTypes[] = {"MENU",    "MENUEX",  "ACCELERATORS", "CURSOR",     "FONT",
                                                  "MESSAGETABLE", "TOOLBAR", "DLGINIT", "TEXTINCLUDE"};

bool is_memory_option(const Token& token) {
  for (std::string_view word : kMemoryOptions) {
    if (token.is_keyword(word)) return true;
  }
  return false;
}

}  // namespace

Script Parser::parse() {
  while (tokens_.peek().kind != Token::Kind::end) statement();
  return std::move(script_);
}

void Parser::statement() {
  const Token& first = tokens_.peek();
  if (first.is_keyword("LANGUAGE")) {
    tokens_.next();
    language_ = language_statement();
    return;
  }
  if (first.is_keyword("STRINGTABLE")) {
    tokens_.next();
    string_table();
    return;
  }
  const Location where = first.where;
  ResourceId name = resource_name();
  auto [type, content] = resource_body();
  script_.resources.push_back(Resource{std::move(type), std::move(name), language_, where, std::move(content)});
}

// What follows a resource's name: its type and its content.
std::pair<ResourceId, ResourceContent> Parser::resource_body() {
  const Token& kind = tokens_.peek();
  if (kind.is_keyword("DIALOGEX") || kind.is_keyword("DIALOG")) {
    const bool extended = tokens_.next().is_keyword("DIALOGEX");
    return {ResourceId::number(kDialogType), dialog(extended, language_)};
  }
  if (kind.is_keyword("VERSIONINFO")) {
    tokens_.next();
    return {ResourceId::number(kVersionType), version_info()};
  }
  if (kind.is_keyword("ICON")) {
    tokens_.next();
    skip_memory_options();
    return {ResourceId::number(kGroupIconType), IconFile{file_name()}};
  }
  for (std::string_view unsupported : kUnsupportedTypes) {
    if (kind.is_keyword(unsupported)) fail(kind, std::string(unsupported) + " resources are not supported");
  }
  const bool bitmap = kind.is_keyword("BITMAP");
  ResourceId type = resource_type();
  skip_memory_options();
  if (tokens_.peek().kind == Token::Kind::string) return {std::move(type), FileContent{file_name()}};
  if (!bitmap && tokens_.peek().is_punct("{")) return {std::move(type), data_block()};
  fail(tokens_.peek(), std::string("expected ") + (bitmap ? "a quoted file name" : "a quoted file name or '{'") +
                           ", found " + describe(tokens_.peek()));
}

// LANGUAGE language, sublanguage: the LANGID MAKELANGID(language, sublanguage).
std::uint16_t Parser::language_statement() {
  const std::int64_t primary = number("a language");
  expect(",", "between language and sublanguage");
  const std::int64_t sub = number("a sublanguage");
  if (primary < 0 || primary > 0x3FF || sub < 0 || sub > 0x3F) fail(tokens_.peek(), "language out of range");
  return static_cast<std::uint16_t>((sub << 10) | primary);
}

void Parser::string_table() {
  std::uint16_t language = language_;
  while (!tokens_.peek().is_punct("{")) {
    const Token option = tokens_.next();
    if (option.is_keyword("LANGUAGE")) {
      language = language_statement();
    } else if (option.is_keyword("CHARACTERISTICS") || option.is_keyword("VERSION")) {
      number("a number");
    } else if (!is_memory_option(option)) {
      fail(option, "expected '{' after STRINGTABLE, found " + describe(option));
    }
  }
  tokens_.next();
  while (!accept("}")) {
    const Location where = tokens_.peek().where;
    const std::uint16_t id = id_number("a string id or '}'");
    accept(",");
    if (tokens_.peek().kind != Token::Kind::string) {
      fail(tokens_.peek(), "expected the text of string " + std::to_string(id) + ", found " + describe(tokens_.peek()));
    }
    std::u16string text;
    while (tokens_.peek().kind == Token::Kind::string) text += tokens_.next().string;
    script_.strings.push_back({id, language, std::move(text), where});
  }
}

ResourceId Parser::resource_name() {
  const Token& token = tokens_.peek();
  if (starts_expression(token)) return ResourceId::number(id_number("a resource id"));
  if (token.kind == Token::Kind::identifier) return ResourceId::text(winplat::fold_case(winplat::from_utf8(tokens_.next().text)));
  if (token.kind == Token::Kind::string) return ResourceId::text(winplat::fold_case(tokens_.next().string));
  fail(token, "expected a resource name or statement, found " + describe(token));
}

ResourceId Parser::resource_type() {
  const Token& token = tokens_.peek();
  if (starts_expression(token)) return ResourceId::number(id_number("a resource type"));
  const Token type = tokens_.next();
  if (type.is_keyword("BITMAP")) return ResourceId::number(kBitmapType);
  if (type.is_keyword("RCDATA")) return ResourceId::number(kRcdataType);
  if (type.is_keyword("HTML")) return ResourceId::number(kHtmlType);
  if (type.kind == Token::Kind::identifier) return ResourceId::text(winplat::fold_case(winplat::from_utf8(type.text)));
  if (type.kind == Token::Kind::string) return ResourceId::text(winplat::fold_case(type.string));
  fail(type, "expected a resource type, found " + describe(type));
}

std::vector<DataItem> Parser::data_block() {
  expect("{", "to open the data");
  std::vector<DataItem> items;
  while (!accept("}")) {
    const Token& token = tokens_.peek();
    if (token.kind == Token::Kind::string) {
      const Token text = tokens_.next();
      items.push_back({text.wide ? DataItem::Kind::wide_text : DataItem::Kind::narrow_text, 0, text.string});
    } else {
      if (!starts_expression(token)) fail(token, "expected a number, a string or '}', found " + describe(token));
      const auto [number, is_dword] = data_number();
      items.push_back({is_dword ? DataItem::Kind::dword : DataItem::Kind::word, number, {}});
    }
    accept(",");
  }
  return items;
}

void Parser::skip_memory_options() {
  while (is_memory_option(tokens_.peek())) tokens_.next();
}

std::filesystem::path Parser::file_name() {
  const Token token = tokens_.next();
  if (token.kind != Token::Kind::string) fail(token, "expected a quoted file name, found " + describe(token));
  const std::string name = winplat::to_utf8(token.string);
  const auto file = files_.find(name, std::filesystem::path(token.where.file).parent_path());
  if (!file) fail(token, "cannot find file '" + name + "'");
  return *file;
}

void Parser::fail(const Token& at, const std::string& message) const { throw CompileError(at.where, message); }

void Parser::expect(std::string_view punct, const char* context) {
  const Token token = tokens_.next();
  if (!token.is_punct(punct)) {
    fail(token, "expected '" + std::string(punct) + "' " + context + ", found " + describe(token));
  }
}

bool Parser::accept(std::string_view punct) {
  if (!tokens_.peek().is_punct(punct)) return false;
  tokens_.next();
  return true;
}

std::int64_t Parser::number(const char* what) {
  if (!starts_expression(tokens_.peek()) && tokens_.peek().kind != Token::Kind::identifier) {
    fail(tokens_.peek(), std::string("expected ") + what + ", found " + describe(tokens_.peek()));
  }
  return evaluate(tokens_).number;
}

std::uint16_t Parser::id_number(const char* what) {
  const Token at = tokens_.peek();
  const std::int64_t value = number(what);
  if (value < 0 || value > 0xFFFF) fail(at, std::to_string(value) + " is out of range for " + what);
  return static_cast<std::uint16_t>(value);
}

std::int16_t Parser::coordinate(const char* what) {
  const Token at = tokens_.peek();
  const std::int64_t value = number(what);
  if (value < INT16_MIN || value > INT16_MAX) fail(at, std::to_string(value) + " is out of range for " + what);
  return static_cast<std::int16_t>(value);
}

std::uint32_t Parser::dword(const char* what) {
  const Token at = tokens_.peek();
  const std::int64_t value = number(what);
  if (value < INT32_MIN || value > UINT32_MAX) fail(at, std::to_string(value) + " is out of range for " + what);
  return static_cast<std::uint32_t>(value);
}

std::pair<std::uint32_t, bool> Parser::data_number() {
  const Token at = tokens_.peek();
  const Value value = evaluate(tokens_);
  // A number is a WORD unless written with an L suffix, which makes it a DWORD.
  if (value.number < (value.is_long ? INT32_MIN : INT16_MIN) || value.number > (value.is_long ? UINT32_MAX : UINT16_MAX)) {
    fail(at, "number does not fit in a " + std::string(value.is_long ? "DWORD" : "WORD"));
  }
  return {static_cast<std::uint32_t>(value.number), value.is_long};
}

std::u16string Parser::string(const char* what) {
  const Token token = tokens_.next();
  if (token.kind != Token::Kind::string) fail(token, std::string("expected ") + what + ", found " + describe(token));
  return token.string;
}

}  // namespace rc
