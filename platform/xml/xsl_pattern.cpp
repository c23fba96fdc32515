// Translating XSL Patterns into XPath: a tokenizer and a recursive-descent parser that write the XPath as
// they read, refusing everything outside the subset with the reason and where.

#include "xml/xsl_pattern.h"

#include <stdexcept>

#include "base/winplat.h"

namespace winplat::xml {
namespace {

// A name and a literal carry their text in text_, the literal without its quotes. A number carries
// its value in number_.
enum class Token { slash, double_slash, dot, at, open, close, equals, name, literal, number, end };

bool is_blank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }
// Any code unit from 0x80 up starts a name, surrogate halves included.
bool is_name_start(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0x80;
}
// A name is a local name or a prefix, ':' and a local name; ':' is no character of either.
bool is_name_char(char16_t c) { return is_name_start(c) || is_digit(c) || c == u'-' || c == u'.'; }

// Refusal of the pattern, carried out of the parser.
struct Refused : std::runtime_error {
  // The offset is token_start_, a UTF-16 index of the token where the refusal happened.
  Refused(std::u16string why, std::size_t at) : std::runtime_error("refused"), reason(std::move(why)), offset(at) {}
  std::u16string reason;
  std::size_t offset;
};

class Translator {
 public:
  // The first token is read here, so a lexical refusal can already throw from the constructor.
  explicit Translator(std::u16string_view pattern) : pattern_(pattern) { advance(); }

  // For example, "//a[0]/@b": "//" is written, then "a" and the predicate "[1]", then "/" and
  // "@b". The end token then ends the translation.
  std::string translate() {
    if (token_ == Token::double_slash) {
      xpath_ += "//";
      advance();
    } else if (token_ == Token::dot) {
      advance();
      expect(Token::slash, u"expected \"/\" after \".\"");
      xpath_ += "./";
    }
    for (;;) {
      if (token_ == Token::at) {
        attribute_step();
        break;  // an attribute is the last step
      }
      element_step();
      if (token_ != Token::slash && token_ != Token::double_slash) break;
      xpath_ += token_ == Token::slash ? "/" : "//";
      advance();
    }
    if (token_ != Token::end) refuse(u"unexpected text after the pattern");
    // The move empties xpath_, so translate is called once per Translator.
    return std::move(xpath_);
  }

 private:
  [[noreturn]] void refuse(std::u16string reason) const { throw Refused(std::move(reason), token_start_); }

  void expect(Token token, const char16_t* reason) {
    if (token_ != token) refuse(reason);
    advance();
  }

  std::string take_name() {
    if (token_ != Token::name) refuse(u"expected a name");
    std::string name = to_utf8(text_);
    advance();
    return name;
  }

  void attribute_step() {
    advance();
    xpath_ += '@';
    xpath_ += take_name();
  }

  void element_step() {
    xpath_ += take_name();
    while (token_ == Token::open) predicate();
  }

  void predicate() {
    advance();
    xpath_ += "[";
    if (token_ == Token::number) {
      // number_ has at most nine digits, so adding 1 cannot overflow long.
      xpath_ += std::to_string(number_ + 1);  // XPath counts from 1
      advance();
    } else {
      condition();
      // "and" reaches the parser as a name token and is told apart only by its text.
      while (token_ == Token::name && text_ == u"and") {
        advance();
        xpath_ += " and ";
        condition();
      }
    }
    expect(Token::close, u"expected \"]\"");
    xpath_ += "]";
  }

  void condition() {
    if (token_ == Token::at) {
      advance();
      xpath_ += '@';
      xpath_ += take_name();
    } else if (token_ == Token::dot) {
      advance();
      xpath_ += ".";
    } else {
      // A child path such as "a/b='x'" takes single slashes only.
      xpath_ += take_name();
      while (token_ == Token::slash) {
        advance();
        xpath_ += '/';
        xpath_ += take_name();
      }
    }
    expect(Token::equals, u"expected \"=\" and a quoted value");
    if (token_ != Token::literal) refuse(u"expected a quoted value");
    // The literal came in one kind of quote, so it holds at most the other kind.
    const std::string value = to_utf8(text_);
    // For the literal 'say "hi"', the value holds '"', so it is written back as ='say "hi"'.
    const char quote = value.find('"') == std::string::npos ? '"' : '\'';
    xpath_.append(1, '=').append(1, quote).append(value).append(1, quote);
    advance();
  }

  void advance() {
    while (pos_ < pattern_.size() && is_blank(pattern_[pos_])) ++pos_;
    // Blanks are skipped first, so refusals point at the token and not at the blanks before it. At
    // the end of the pattern this offset is pattern_.size().
    token_start_ = pos_;
    if (pos_ == pattern_.size()) {
      token_ = Token::end;
      return;
    }
    const char16_t c = pattern_[pos_];
    if (c == u'/') {
      const bool twice = pos_ + 1 < pattern_.size() && pattern_[pos_ + 1] == u'/';
      pos_ += twice ? 2 : 1;
      token_ = twice ? Token::double_slash : Token::slash;
    } else if (c == u'"' || c == u'\'') {
      const std::size_t end = pattern_.find(c, pos_ + 1);
      // An unterminated literal is reported at its opening quote.
      if (end == std::u16string_view::npos) refuse(u"unterminated quoted value");
      text_ = pattern_.substr(pos_ + 1, end - pos_ - 1);
      pos_ = end + 1;
      token_ = Token::literal;
    } else if (is_digit(c)) {
      const std::size_t start = pos_;
      while (pos_ < pattern_.size() && is_digit(pattern_[pos_])) ++pos_;
      if (pos_ - start > 9) refuse(u"position too large");
      number_ = 0;
      for (std::size_t i = start; i < pos_; ++i) number_ = number_ * 10 + (pattern_[i] - u'0');
      token_ = Token::number;
    } else if (is_name_start(c)) {
      const std::size_t start = pos_;
      skip_name_chars();
      // In "x:y" the parts form one name. "x::y" is refused as an axis, "x:" with no local name is
      // refused, and "x:y:z" is refused.
      if (at(u':')) {
        ++pos_;
        if (at(u':')) refuse(u"axes are not supported");
        if (pos_ == pattern_.size() || !is_name_start(pattern_[pos_])) refuse(u"expected a local name after \":\"");
        skip_name_chars();
        if (at(u':')) refuse(u"a name holds at most one \":\"");
      }
      text_ = pattern_.substr(start, pos_ - start);
      token_ = Token::name;
    } else {
      constexpr std::u16string_view kSingles = u".@[]=";
      const std::size_t single = kSingles.find(c);
      // This refuses characters such as '*' or '|'.
      if (single == std::u16string_view::npos) refuse(std::u16string(u"unexpected character \"").append(1, c) + u"\"");
      // Each entry must stay at the same index as its character in kSingles.
      constexpr Token kTokens[] = {Token::dot, Token::at, Token::open, Token::close, Token::equals};
      token_ = kTokens[single];
      ++pos_;
    }
  }

  bool at(char16_t c) const { return pos_ < pattern_.size() && pattern_[pos_] == c; }
  void skip_name_chars() {
    while (pos_ < pattern_.size() && is_name_char(pattern_[pos_])) ++pos_;
  }

  // pattern_ and text_ are views, so the pattern must outlive the Translator, as it does within
  // translate_pattern.
  std::u16string_view pattern_;
  std::size_t pos_ = 0;
  std::size_t token_start_ = 0;
  Token token_ = Token::end;
  std::u16string_view text_;
  long number_ = 0;
  std::string xpath_;
};

}  // namespace

// A success returns the XPath with an empty error. A refusal returns an empty XPath and a message.
// For example, "a b" fails at "b": "unexpected text after the pattern at offset 2".
PatternTranslation translate_pattern(std::u16string_view pattern) {
  try {
    return {Translator(pattern).translate(), {}};
  } catch (const Refused& refused) {
    std::u16string error = u"The pattern \"";
    error.append(pattern).append(u"\" is not supported: ").append(refused.reason).append(u" at offset ");
    return {{}, error.append(from_utf8(std::to_string(refused.offset))).append(u".")};
  }
}

}  // namespace winplat::xml
