#pragma once
// A version resource (VS_VERSIONINFO) as a tree of nodes that can be changed and written again, and the
// stamping of a four-part version into it.

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace version_stamp {

// Why a file could not be stamped; main prints it.
struct StampError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct VersionNode {
  std::u16string key;
  std::uint16_t type = 0;  // 1: the value is text, 0: binary
  std::vector<std::uint8_t> value;
  std::vector<VersionNode> children;
};

// Throws StampError when the bytes are no well-formed node tree.
VersionNode read_version_tree(std::span<const std::uint8_t> resource);
std::vector<std::uint8_t> write_version_tree(const VersionNode& root);

struct FourPartVersion {
  std::uint16_t parts[4];
  std::string text;  // as given, "5.2.0.17"
};

// "a.b.c.d" with numbers up to 65535; nothing for anything else.
std::optional<FourPartVersion> parse_version(std::string_view text);

// The text of the first string of that name (ASCII letters ignoring case) in the StringFileInfo tables, in
// ASCII; nothing when there is none.
std::optional<std::string> version_text(const VersionNode& root, std::u16string_view name);

// Sets the file and product version of the fixed part and every "FileVersion" and "ProductVersion" text.
void stamp_versions(VersionNode& root, const FourPartVersion& file, const FourPartVersion& product);

}  // namespace version_stamp
