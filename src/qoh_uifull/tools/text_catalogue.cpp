#include "text_catalogue.h"

#include <algorithm>
#include <set>
#include <utility>

#include "entry/language_table.h"

namespace textcat {
namespace {

constexpr std::string_view kEveryLanguage = "*";
constexpr std::string_view kDllOnly = "dll-only";

std::string Ascii(std::u16string_view code) { return std::string(code.begin(), code.end()); }

bool IsLanguageCode(std::string_view code) {
  return std::any_of(LanguageTable.begin(), LanguageTable.end(),
                     [&](const LanguageRow& row) { return Ascii(row.code) == code; });
}

[[noreturn]] void Fail(int line, const std::string& what) {
  throw CatalogueError("line " + std::to_string(line) + ": " + what);
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Length of the well-formed UTF-8 sequence at text[pos], 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  const std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
  if (length == 0 || pos + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

class RowReader {
 public:
  RowReader(std::string_view text, int line) : text_(text), line_(line) {}

  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  bool AtEnd() {
    SkipBlanks();
    return pos_ == text_.size();
  }
  std::string_view Word() {
    SkipBlanks();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != '\t') ++pos_;
    return text_.substr(start, pos_ - start);
  }

  int Id() {
    const std::string_view word = Word();
    if (word.empty() || word.size() > 5 ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      Fail(line_, "a string id (1 to 65535) must start the row");
    }
    const int id = std::stoi(std::string(word));
    if (id < 1 || id > 0xFFFF) Fail(line_, "string id " + std::string(word) + " is outside 1 to 65535");
    return id;
  }

  std::string QuotedText() {
    SkipBlanks();
    if (pos_ == text_.size() || text_[pos_] != '"') Fail(line_, "the text must stand in double quotes");
    ++pos_;
    std::string out;
    while (true) {
      if (pos_ == text_.size()) Fail(line_, "the text has no closing double quote");
      const char c = text_[pos_];
      if (c == '"') {
        ++pos_;
        return out;
      }
      if (c == '\\') {
        out += Escape();
        continue;
      }
      if (static_cast<unsigned char>(c) < 0x20) Fail(line_, "control characters must be written as escapes");
      const std::size_t length = Utf8SequenceLength(text_, pos_);
      if (length == 0) Fail(line_, "the text is not valid UTF-8");
      out += text_.substr(pos_, length);
      pos_ += length;
    }
  }

 private:
  std::string Escape() {
    ++pos_;
    if (pos_ == text_.size()) Fail(line_, "the text ends in a lone backslash");
    const char kind = text_[pos_++];
    switch (kind) {
      case '"':
        return "\"";
      case '\\':
        return "\\";
      case 'n':
        return "\n";
      case 't':
        return "\t";
      case 'u': {
        char32_t unit = HexUnit();
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          if (text_.substr(pos_, 2) != "\\u") Fail(line_, "a high surrogate must be followed by a low one");
          pos_ += 2;
          const char32_t low = HexUnit();
          if (low < 0xDC00 || low > 0xDFFF) Fail(line_, "a high surrogate must be followed by a low one");
          unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
          Fail(line_, "a low surrogate without a high one");
        }
        std::string out;
        AppendUtf8(out, unit);
        return out;
      }
      default:
        Fail(line_, std::string("unknown escape \\") + kind);
    }
  }

  char32_t HexUnit() {
    if (pos_ + 4 > text_.size()) Fail(line_, "\\u takes four hexadecimal digits");
    char32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_++];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) Fail(line_, "\\u takes four hexadecimal digits");
      value = value * 16 + static_cast<char32_t>(digit);
    }
    return value;
  }

  std::string_view text_;
  int line_;
  std::size_t pos_ = 0;
};

CatalogueRow ParseRow(std::string_view text, int line) {
  RowReader reader(text, line);
  CatalogueRow row;
  row.line = line;
  row.id = reader.Id();
  row.language = std::string(reader.Word());
  if (row.language != kEveryLanguage && !IsLanguageCode(row.language)) {
    Fail(line, "unknown language \"" + row.language + "\"");
  }
  row.text = reader.QuotedText();
  if (!reader.AtEnd()) {
    if (reader.Word() != kDllOnly || !reader.AtEnd()) Fail(line, "only \"dll-only\" may follow the text");
    if (row.language != "en") Fail(line, "\"dll-only\" is for English rows");
    row.dllOnly = true;
  }
  return row;
}

// One id has at most one row per language, and a "*" row is the only row of its id.
void CheckUnique(const std::vector<CatalogueRow>& rows) {
  std::map<std::pair<int, std::string>, int> seen;
  std::map<int, int> everyLanguage;
  for (const CatalogueRow& row : rows) {
    const auto [at, fresh] = seen.emplace(std::pair(row.id, row.language), row.line);
    if (!fresh)
      Fail(row.line,
           "string " + std::to_string(row.id) + " " + row.language + " repeats line " + std::to_string(at->second));
    if (row.language == kEveryLanguage) everyLanguage.emplace(row.id, row.line);
  }
  for (const CatalogueRow& row : rows) {
    const auto every = everyLanguage.find(row.id);
    if (every != everyLanguage.end() && every->second != row.line) {
      Fail(std::max(row.line, every->second), "string " + std::to_string(row.id) + " has a \"*\" row and another row");
    }
  }
}

}  // namespace

std::string ConversionsOf(std::string_view text) {
  std::string conversions;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '%' || (text[i + 1] != 's' && text[i + 1] != 'd')) continue;
    if (!conversions.empty()) conversions += ' ';
    conversions += text.substr(i, 2);
    ++i;
  }
  return conversions;
}

namespace {

// A translation fills the same values as its English text: a conversion more or of another kind would show
// a value where the text does not want it, or leave a "%s" standing.
void CheckConversions(const std::vector<CatalogueRow>& rows) {
  std::map<int, std::string> english;
  for (const CatalogueRow& row : rows) {
    if (row.language == "en") english.emplace(row.id, ConversionsOf(row.text));
  }
  for (const CatalogueRow& row : rows) {
    const auto base = english.find(row.id);
    if (row.language == "en" || base == english.end()) continue;
    const std::string own = ConversionsOf(row.text);
    if (own != base->second) {
      Fail(row.line, "string " + std::to_string(row.id) + " " + row.language + " has the conversions \"" + own +
                         "\", English \"" + base->second + "\"");
    }
  }
}

}  // namespace

std::vector<CatalogueRow> ParseCatalogue(std::string_view content) {
  std::vector<CatalogueRow> rows;
  int line = 0;
  while (!content.empty()) {
    ++line;
    const std::size_t end = content.find('\n');
    std::string_view text = content.substr(0, end);
    content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos || text[first] == '#') continue;
    rows.push_back(ParseRow(text, line));
  }
  CheckUnique(rows);
  CheckConversions(rows);
  return rows;
}

std::map<int, std::string> TextsFor(const std::vector<CatalogueRow>& rows, std::string_view target) {
  const bool ownTable = target == "ui";
  if (!ownTable && !IsLanguageCode(target)) throw CatalogueError("unknown target \"" + std::string(target) + "\"");
  const bool english = target == "en" || target == "us";
  std::map<int, std::string> texts;
  // The language's own rows first, so that English stand-ins only fill what is left.
  for (const CatalogueRow& row : rows) {
    if (row.language == kEveryLanguage || (!ownTable && row.language == target)) texts[row.id] = row.text;
  }
  for (const CatalogueRow& row : rows) {
    if (row.language != "en") continue;
    const bool wanted = ownTable ? !row.dllOnly : english || row.dllOnly;
    if (wanted) texts.emplace(row.id, row.text);
  }
  return texts;
}

std::set<int> ParseIdList(std::string_view content) {
  std::set<int> ids;
  int line = 0;
  while (!content.empty()) {
    ++line;
    const std::size_t end = content.find('\n');
    std::string_view text = content.substr(0, std::min(end, content.find('#')));
    content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
    RowReader reader(text, line);
    while (!reader.AtEnd()) ids.insert(reader.Id());
  }
  return ids;
}

std::map<int, std::string> OnlyListed(const std::map<int, std::string>& texts, const std::set<int>& ids) {
  std::map<int, std::string> listed;
  for (const int id : ids) {
    const auto text = texts.find(id);
    if (text == texts.end()) throw CatalogueError("string " + std::to_string(id) + " is listed but has no text here");
    listed.emplace(id, text->second);
  }
  return listed;
}

std::map<int, std::string> AllButListed(const std::map<int, std::string>& texts, const std::set<int>& ids) {
  std::map<int, std::string> kept = texts;
  for (const int id : ids) kept.erase(id);
  return kept;
}

}  // namespace textcat
