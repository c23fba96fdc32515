/*
 * Turns the text of an INF file into a Document of sections and lines, and turns file bytes into
 * text. read_sections cuts the text into physical lines at comments, joins backslash
 * continuations, and gathers raw sections of key and field lines. parse then builds a string table
 * from the Strings sections and replaces %name% tokens in each key and field, keeping each line
 * and the whole document within length bounds. Document indexes sections and keys by folded name
 * so lookups ignore case, and the first of duplicate keys wins.
 */
#include "setup/inf_document.h"

#include <algorithm>
#include <map>

#include "base/winplat.h"
#include "setup/setupapi.h"

namespace winplat::inf {
namespace {

constexpr std::size_t kMaxSectionName = 255;  // MAX_SECT_NAME_LEN
constexpr std::size_t kMaxText = MAX_INF_STRING_LENGTH - 1;  // a key, field or line text, without its zero

bool is_blank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view trim(std::u16string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// A line as written, before its string tokens are replaced.
struct RawLine {
  UINT number = 0;  // of its first physical line, 1-based
  bool has_equals = false;
  std::u16string key;
  std::vector<std::u16string> fields;
};

struct RawSection {
  std::u16string name;
  std::vector<RawLine> lines;
};

// One field: blanks outside quotes trimmed from both ends, quotes stripped, a doubled quote inside quotes one
// quote. Blanks inside the field and inside quotes stay.
std::u16string unquote(std::u16string_view raw) {
  std::u16string out;
  // The output is cut back to kept at the end, so trailing unquoted blanks go while inner blanks
  // stay. For example, `  a "b c"  ` gives `a b c`.
  std::size_t kept = 0;  // length up to the last character that is not an unquoted blank
  bool quoted = false;
  bool started = false;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char16_t c = raw[i];
    if (quoted) {
      if (c != u'"') {
        out += c;
      } else if (i + 1 < raw.size() && raw[i + 1] == u'"') {
        out += u'"';
        ++i;
      } else {
        quoted = false;
      }
      kept = out.size();
    } else if (c == u'"') {
      // A quote marks the field as started, so later unquoted blanks are kept: `"" a` gives ` a`.
      quoted = true;
      started = true;
    } else if (!is_blank(c)) {
      out += c;
      started = true;
      kept = out.size();
    } else if (started) {
      out += c;
    }
  }
  out.resize(kept);
  return out;
}

// The positions of `separator` outside quotes (a doubled quote toggles twice, so it needs no care here).
std::vector<std::size_t> unquoted_positions(std::u16string_view text, char16_t separator, bool first_only) {
  std::vector<std::size_t> positions;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'"') quoted = !quoted;
    else if (text[i] == separator && !quoted) {
      positions.push_back(i);
      if (first_only) break;
    }
  }
  return positions;
}

// n unquoted commas give n+1 fields. So an empty text gives one empty field, and `a,,b` gives a,
// an empty field, and b.
std::vector<std::u16string> split_fields(std::u16string_view text) {
  std::vector<std::u16string> fields;
  std::size_t start = 0;
  for (const std::size_t comma : unquoted_positions(text, u',', false)) {
    fields.push_back(unquote(text.substr(start, comma - start)));
    start = comma + 1;
  }
  fields.push_back(unquote(text.substr(start)));
  return fields;
}

// Physical lines, each cut at its comment; `open_quote` tells a quote left open at the line's end.
struct PhysicalLine {
  std::u16string text;
  bool open_quote = false;
};

std::vector<PhysicalLine> physical_lines(std::u16string_view text) {
  std::vector<PhysicalLine> lines;
  std::size_t start = 0;
  // The <= lets empty text, or text ending in a break, yield a final empty line, keeping one entry
  // per physical line for line numbers.
  while (start <= text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') ++end;
    PhysicalLine line;
    bool quoted = false;
    // The cut falls at the first semicolon outside quotes. Quotes after it are not counted, so
    // open_quote reflects only the kept text.
    std::size_t cut = start;
    for (; cut < end; ++cut) {
      if (text[cut] == u'"') quoted = !quoted;
      else if (text[cut] == u';' && !quoted) break;
    }
    line.text = std::u16string(text.substr(start, cut - start));
    line.open_quote = quoted;
    lines.push_back(std::move(line));
    // A CR LF pair is one break; a lone CR or a lone LF is a break of its own.
    if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ++end;
    start = end + 1;
  }
  return lines;
}

using StringTable = std::map<std::u16string, std::u16string>;  // folded name -> value

const std::u16string* lookup(const StringTable* strings, std::u16string_view name) {
  if (!strings) return nullptr;
  const auto found = strings->find(fold_case(name));
  return found == strings->end() ? nullptr : &found->second;
}

// "%%" becomes "%" and "%name%" the string's value; an unknown name or a lone "%" stays as written. Nothing
// when the result would be longer than `bound`: the text is never built past it.
std::optional<std::u16string> resolve(std::u16string_view text, const StringTable* strings, std::size_t bound) {
  std::u16string out;
  const auto append = [&](std::u16string_view part) {
    // The room check uses bound minus the current length, which never goes below zero because
    // every append is checked, so it cannot overflow.
    if (part.size() > bound - out.size()) return false;
    out += part;
    return true;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::u16string_view part;
    if (text[i] != u'%') {
      part = text.substr(i, 1);
    } else if (const std::size_t close = text.find(u'%', i + 1); close == std::u16string_view::npos) {
      part = text.substr(i);
      i = text.size();
    } else {
      const std::u16string_view name = text.substr(i + 1, close - i - 1);
      if (name.empty()) {
        // The empty name between two '%' signs makes '%%' give one '%'.
        part = u"%";
      } else if (const std::u16string* value = lookup(strings, name)) {
        part = *value;
      } else {
        // An unknown name keeps both of its signs: '%x%' stays '%x%'.
        part = text.substr(i, close - i + 1);
      }
      i = close;
    }
    if (!append(part)) return std::nullopt;
  }
  return out;
}

std::u16string join(const std::vector<std::u16string>& fields) {
  std::u16string text;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) text += u',';
    text += fields[i];
  }
  return text;
}

std::variant<std::vector<RawSection>, ParseError> read_sections(std::u16string_view text) {
  const std::vector<PhysicalLine> lines = physical_lines(text);
  std::vector<RawSection> sections;
  std::map<std::u16string, std::size_t> section_index;  // folded name -> position
  std::optional<std::size_t> current;  // the section that lines go to
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // number is the first physical line of the logical line. An open quote inside a continuation
    // reports its own physical line, i + 1.
    const auto number = static_cast<UINT>(i + 1);
    std::u16string logical;
    // A final backslash (outside quotes, after the comment is cut) joins the next line.
    for (;; ++i) {
      if (lines[i].open_quote) return ParseError{static_cast<DWORD>(ERROR_GENERAL_SYNTAX), static_cast<UINT>(i + 1)};
      const std::u16string_view part = trim(lines[i].text);
      // A continued line adds its trimmed text without the backslash. The line that ends it is
      // added as written, and a backslash on the file's last line stays.
      if (part.empty() || part.back() != u'\\' || i + 1 == lines.size()) {
        logical += lines[i].text;
        break;
      }
      logical += part.substr(0, part.size() - 1);
    }
    const std::u16string_view line = trim(logical);
    if (line.empty()) continue;
    if (line.front() == u'[') {
      const std::size_t close = line.find(u']');
      // The closing bracket may be followed only by blanks.
      if (close == std::u16string_view::npos || !trim(line.substr(close + 1)).empty()) {
        return ParseError{static_cast<DWORD>(ERROR_BAD_SECTION_NAME_LINE), number};
      }
      const std::u16string_view name = trim(line.substr(1, close - 1));
      if (name.empty()) return ParseError{static_cast<DWORD>(ERROR_BAD_SECTION_NAME_LINE), number};
      if (name.size() > kMaxSectionName) return ParseError{static_cast<DWORD>(ERROR_SECTION_NAME_TOO_LONG), number};
      // A repeated section name, in any case, continues the first section of that name, and the
      // first spelling is kept.
      const auto [at, added] = section_index.try_emplace(fold_case(name), sections.size());
      if (added) sections.push_back({std::u16string(name), {}});
      current = at->second;
      continue;
    }
    // Lines before the first header are an error.
    if (!current) return ParseError{static_cast<DWORD>(ERROR_EXPECTED_SECTION_NAME), number};
    RawLine raw;
    raw.number = number;
    // Only the first unquoted '=' splits key from fields; any later '=' stays in the fields.
    const std::vector<std::size_t> equals = unquoted_positions(line, u'=', true);
    if (!equals.empty()) {
      raw.has_equals = true;
      raw.key = unquote(line.substr(0, equals.front()));
      // An empty key, as in `=a`, is a syntax error.
      if (raw.key.empty()) return ParseError{static_cast<DWORD>(ERROR_GENERAL_SYNTAX), number};
      raw.fields = split_fields(line.substr(equals.front() + 1));
    } else {
      raw.fields = split_fields(line);
    }
    sections[*current].lines.push_back(std::move(raw));
  }
  return sections;
}

}  // namespace

// The text is the fields rejoined with commas. The key and '=' are not part of it, and quotes
// stripped while parsing do not come back.
std::u16string Line::text() const { return join(fields); }

Document::Document(std::vector<Section> sections) : sections_(std::move(sections)) {
  key_index_.resize(sections_.size());
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    section_index_.try_emplace(fold_case(sections_[s].name), s);
    const std::vector<Line>& lines = sections_[s].lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // try_emplace keeps the first index, so with duplicate keys a lookup finds the first line.
      if (lines[i].key) key_index_[s].try_emplace(fold_case(*lines[i].key), i);
    }
  }
}

std::optional<std::size_t> Document::find_section(std::u16string_view name) const {
  const auto found = section_index_.find(fold_case(name));
  if (found == section_index_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::size_t> Document::find_line_index(std::size_t section, std::u16string_view key) const {
  // An empty key means the section's first line, or nothing when the section has no lines.
  if (key.empty()) return sections_[section].lines.empty() ? std::nullopt : std::optional<std::size_t>(0);
  const auto found = key_index_[section].find(fold_case(key));
  if (found == key_index_[section].end()) return std::nullopt;
  return found->second;
}

const Line* Document::find_line(std::u16string_view section, std::u16string_view key) const {
  const auto index = find_section(section);
  if (!index) return nullptr;
  const auto line = find_line_index(*index, key);
  return line ? &sections_[*index].lines[*line] : nullptr;
}

std::variant<Document, ParseError> parse(std::u16string_view text) {
  auto read = read_sections(text);
  if (const ParseError* error = std::get_if<ParseError>(&read)) return *error;
  const auto& raw_sections = std::get<std::vector<RawSection>>(read);

  // String values are taken as written, but for "%%"; they are no longer than the file's text.
  StringTable strings;
  for (const RawSection& section : raw_sections) {
    if (!equal_ignoring_case(section.name, u"Strings")) continue;
    for (const RawLine& line : section.lines) {
      // The first definition of a name across all Strings sections wins. Values are not resolved
      // against each other, only '%%' changes.
      if (line.has_equals) strings.try_emplace(fold_case(line.key), *resolve(join(line.fields), nullptr, text.size()));
    }
  }

  // Each key and line text within kMaxText, the whole document within kMaxDocumentText.
  std::size_t document_left = kMaxDocumentText;
  std::vector<Section> sections;
  for (const RawSection& raw : raw_sections) {
    Section section{raw.name, {}};
    for (const RawLine& raw_line : raw.lines) {
      const ParseError too_long{static_cast<DWORD>(ERROR_GENERAL_SYNTAX), raw_line.number};
      const ParseError too_much{static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY), 0};
      Line line;
      // The commas between the fields count towards the line text.
      std::size_t line_left = kMaxText + 1;
      for (const std::u16string& field : raw_line.fields) {
        // Once earlier fields use up the room, not even an empty field fits after another comma.
        if (line_left == 0) return too_long;
        auto resolved = resolve(field, &strings, std::min(line_left - 1, document_left));
        if (!resolved) return line_left - 1 <= document_left ? too_long : too_much;
        line_left -= resolved->size() + 1;
        document_left -= resolved->size();
        line.fields.push_back(std::move(*resolved));
      }
      if (raw_line.has_equals) {
        auto key = resolve(raw_line.key, &strings, std::min(kMaxText, document_left));
        // The key has its own kMaxText bound, apart from the line text, and is charged only to the
        // document.
        if (!key) return kMaxText <= document_left ? too_long : too_much;
        document_left -= key->size();
        line.key = std::move(*key);
      } else if (line.fields.size() == 1) {
        line.key = line.fields.front();
      }
      section.lines.push_back(std::move(line));
    }
    sections.push_back(std::move(section));
  }
  return Document(std::move(sections));
}

std::u16string decode(std::string_view bytes) {
  // The leading bytes 0xFF 0xFE select little-endian 16-bit units; an odd trailing byte is
  // dropped.
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    std::u16string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                    (static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return text;
  }
  // A three-byte prefix sends the rest to from_utf8; any other bytes go to from_cp1252.
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return from_utf8(bytes.substr(3));
  return from_cp1252(bytes);
}

}  // namespace winplat::inf
