#pragma once
// An INF file read into sections and lines, with its string tokens already replaced. The grammar is the one
// setupapi.h describes; the Setup API calls work over this.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "base/wintypes.h"

namespace winplat::inf {

struct Line {
  std::optional<std::u16string> key;
  std::vector<std::u16string> fields;  // after "=", or the whole line when it has no "="

  // The fields joined by ",".
  std::u16string text() const;
};

struct Section {
  std::u16string name;
  std::vector<Line> lines;
};

// Sections and keys are found through indexes of their folded names, so that reading every key of a large
// file costs time in proportion to its size.
class Document {
 public:
  explicit Document(std::vector<Section> sections);

  // Index of the section of that name (ignoring case).
  std::optional<std::size_t> find_section(std::u16string_view name) const;
  const Section& section(std::size_t index) const { return sections_[index]; }
  std::size_t section_count() const { return sections_.size(); }
  // Index of the first line of the section with that key (ignoring case; an empty key: the first line).
  std::optional<std::size_t> find_line_index(std::size_t section, std::u16string_view key) const;
  // The first line of the section with that key (ignoring case); nothing when the section or key is absent.
  const Line* find_line(std::u16string_view section, std::u16string_view key) const;

 private:
  std::vector<Section> sections_;
  std::unordered_map<std::u16string, std::size_t> section_index_;           // folded name -> section
  std::vector<std::unordered_map<std::u16string, std::size_t>> key_index_;  // per section: folded key -> line
};

// String tokens can make a small file's text many times larger; all keys and fields of a document after
// substitution hold at most this many characters, as many as the largest file read holds bytes.
inline constexpr std::size_t kMaxDocumentText = 16 * 1024 * 1024;

struct ParseError {
  DWORD code;  // one of the INF parsing errors of setupapi.h, or ERROR_NOT_ENOUGH_MEMORY
  UINT line;   // 1-based; 0 for ERROR_NOT_ENOUGH_MEMORY
};

// Parses INF text; sections of the same name are merged, as Windows does. A key, field or line text longer
// than MAX_INF_STRING_LENGTH - 1 after substitution is a syntax error of its line; a document over
// kMaxDocumentText is ERROR_NOT_ENOUGH_MEMORY.
std::variant<Document, ParseError> parse(std::u16string_view text);

// The text of an INF file's bytes: UTF-16LE or UTF-8 after their byte-order marks, else Windows-1252.
std::u16string decode(std::string_view bytes);

}  // namespace winplat::inf
