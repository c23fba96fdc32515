#pragma once
// A parsed resource script: each resource with its type, name, language and content.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "diagnostics.h"

namespace rc {

// A resource type or name: an integer id, or a name (stored upper-case).
struct ResourceId {
  bool is_name = false;
  std::uint16_t id = 0;
  std::u16string name;

  static ResourceId number(std::uint16_t id) { return {false, id, {}}; }
  static ResourceId text(std::u16string name) { return {true, 0, std::move(name)}; }
  auto operator<=>(const ResourceId&) const = default;
};

inline constexpr std::uint16_t kBitmapType = 2;
inline constexpr std::uint16_t kIconType = 3;
inline constexpr std::uint16_t kDialogType = 5;
inline constexpr std::uint16_t kStringType = 6;
inline constexpr std::uint16_t kRcdataType = 10;
inline constexpr std::uint16_t kGroupIconType = 14;
inline constexpr std::uint16_t kVersionType = 16;
inline constexpr std::uint16_t kHtmlType = 23;

// A dialog or control field that is either a string or an ordinal (sz_Or_Ord); empty text means none.
struct TextOrOrdinal {
  bool is_ordinal = false;
  std::uint16_t ordinal = 0;
  std::u16string text;
};

struct Control {
  TextOrOrdinal window_class;
  TextOrOrdinal text;
  std::uint32_t id = 0;
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  std::uint32_t help_id = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogFont {
  std::uint16_t point_size = 0;
  std::uint16_t weight = 0;
  std::uint8_t italic = 0;
  std::uint8_t charset = 1;  // DEFAULT_CHARSET
  std::u16string face;
};

struct Dialog {
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::uint32_t help_id = 0;
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  TextOrOrdinal menu;
  TextOrOrdinal window_class;
  std::u16string caption;
  std::optional<DialogFont> font;
  std::vector<Control> controls;
};

// A VALUE of version information: one text, or a list of WORDs and (with an L suffix) DWORDs.
struct VersionValue {
  bool is_text = false;
  std::u16string text;
  std::vector<std::pair<std::uint32_t, bool>> numbers;  // value, is DWORD
};

struct VersionNode {
  std::u16string key;
  std::optional<VersionValue> value;  // none for a BLOCK
  std::vector<VersionNode> children;
};

struct VersionInfo {
  std::uint16_t file_version[4] = {};
  std::uint16_t product_version[4] = {};
  std::uint32_t file_flags_mask = 0;
  std::uint32_t file_flags = 0;
  std::uint32_t file_os = 0;
  std::uint32_t file_type = 0;
  std::uint32_t file_subtype = 0;
  std::vector<VersionNode> blocks;
};

// Inline raw data: WORD and DWORD numbers, narrow strings (Windows-1252 bytes) and wide strings.
struct DataItem {
  enum class Kind { word, dword, narrow_text, wide_text } kind = Kind::word;
  std::uint32_t number = 0;
  std::u16string text;
};

struct FileContent {
  std::filesystem::path file;
};

struct IconFile {
  std::filesystem::path file;
};

using ResourceContent = std::variant<FileContent, IconFile, std::vector<DataItem>, Dialog, VersionInfo>;

struct Resource {
  ResourceId type;
  ResourceId name;
  std::uint16_t language = 0;
  Location where;
  ResourceContent content;
};

struct StringEntry {
  std::uint16_t id = 0;
  std::uint16_t language = 0;
  std::u16string text;
  Location where;
};

struct Script {
  std::vector<Resource> resources;
  std::vector<StringEntry> strings;
};

}  // namespace rc
