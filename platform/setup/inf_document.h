#pragma once
// An INF file read into sections and lines, with its string tokens already replaced. The grammar is the one
// setupapi.h describes; the Setup API calls work over this.

#include <optional>
#include <string>
#include <string_view>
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

class Document {
 public:
  explicit Document(std::vector<Section> sections) : sections_(std::move(sections)) {}

  // Index of the section of that name (ignoring case).
  std::optional<std::size_t> find_section(std::u16string_view name) const;
  const Section& section(std::size_t index) const { return sections_[index]; }
  std::size_t section_count() const { return sections_.size(); }
  // The first line of the section with that key (ignoring case); nothing when the section or key is absent.
  const Line* find_line(std::u16string_view section, std::u16string_view key) const;

 private:
  std::vector<Section> sections_;
};

struct ParseError {
  DWORD code;  // one of the INF parsing errors of setupapi.h
  UINT line;   // 1-based
};

// Parses INF text; sections of the same name are merged, as Windows does.
std::variant<Document, ParseError> parse(std::u16string_view text);

// The text of an INF file's bytes: UTF-16LE or UTF-8 after their byte-order marks, else Windows-1252.
std::u16string decode(std::string_view bytes);

}  // namespace winplat::inf
