/*
 * Turns a version resource into a tree of VersionNode, writes the tree back in the same layout,
 * and parses and stamps four-part versions. Each node is a head (length, value length, type), a
 * zero-terminated UTF-16 little-endian key, padding to 4 bytes, the value, and then 4-aligned
 * children. read_node recurses through the children within each parent's length. write_node
 * recomputes every length, so a value that grows or shrinks resizes all of its ancestors.
 * Malformed input throws StampError instead of answering a partial tree.
 */
#include "version_tree.h"

#include <cstring>

#include "base/resource_format.h"
#include "base/version.h"

namespace version_stamp {
namespace {

constexpr int kMaxDepth = 8;  // VS_VERSIONINFO, StringFileInfo, StringTable, String: deeper is no version resource

std::size_t align4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

// Reads the node at `start` (an offset from the resource's start, where alignment counts from); answers its end.
std::size_t read_node(std::span<const std::uint8_t> resource, std::size_t start, std::size_t limit, int depth,
                      VersionNode& node) {
  winplat::rsrc::VersionNodeHead head;
  // The depth cap bounds recursion on crafted input. The head must fit before it is copied.
  if (depth > kMaxDepth || start > limit || limit - start < sizeof head) throw StampError("malformed version resource");
  std::memcpy(&head, resource.data() + start, sizeof head);
  const std::size_t end = start + head.wLength;
  // wLength counts the head itself, so anything shorter is malformed. `end` bounds the key, the
  // value and the children.
  if (head.wLength < sizeof head || end > limit) throw StampError("malformed version resource");
  std::size_t at = start + sizeof head;
  for (;; at += 2) {
    // The key's terminator must lie inside the node.
    if (at + 2 > end) throw StampError("malformed version resource");
    const auto unit = static_cast<char16_t>(resource[at] | (resource[at + 1] << 8));
    if (unit == u'\0') break;
    node.key += unit;
  }
  // Alignment counts from the resource's start, which is why `start` offsets are absolute.
  at = align4(at + 2);
  node.type = head.wType;
  const std::size_t value_size = head.wType == 1 ? std::size_t{head.wValueLength} * 2 : head.wValueLength;
  if (at > end || value_size > end - at) throw StampError("malformed version resource");
  node.value.assign(resource.begin() + static_cast<std::ptrdiff_t>(at),
                    resource.begin() + static_cast<std::ptrdiff_t>(at + value_size));
  // Children fill the rest of the node, and each starts on a 4-byte boundary after the previous
  // child's end.
  for (at = align4(at + value_size); at < end; at = align4(at)) {
    node.children.emplace_back();
    at = read_node(resource, at, end, depth + 1, node.children.back());
  }
  // Answers the end given by wLength, not where reading stopped.
  return end;
}

void put_u16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void write_node(const VersionNode& node, std::vector<std::uint8_t>& out) {
  // Zero padding puts the node on the same 4-byte boundary that read_node expects.
  out.resize(align4(out.size()));
  const std::size_t start = out.size();
  // This is the inverse of the unit count in read_node.
  const std::size_t value_length = node.type == 1 ? node.value.size() / 2 : node.value.size();
  put_u16(out, 0);  // length, patched below
  put_u16(out, static_cast<std::uint16_t>(value_length));
  put_u16(out, node.type);
  for (const char16_t unit : node.key) put_u16(out, unit);
  put_u16(out, 0);
  out.resize(align4(out.size()));
  out.insert(out.end(), node.value.begin(), node.value.end());
  for (const VersionNode& child : node.children) write_node(child, out);
  // The length runs through the last child but not the padding after it; the next node's alignment
  // adds that padding.
  const std::size_t length = out.size() - start;
  if (length > 0xFFFF || value_length > 0xFFFF) throw StampError("version resource too large");
  out[start] = static_cast<std::uint8_t>(length);
  out[start + 1] = static_cast<std::uint8_t>(length >> 8);
}

bool same_key(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only ASCII letters fold, so any other character must match exactly.
    const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::vector<std::uint8_t> text_value(std::string_view ascii) {
  std::vector<std::uint8_t> value;
  for (const char c : ascii) put_u16(value, static_cast<unsigned char>(c));
  put_u16(value, 0);
  return value;
}

std::uint32_t high_low(const FourPartVersion& version, int first) {
  return (std::uint32_t{version.parts[first]} << 16) | version.parts[first + 1];
}

}  // namespace

VersionNode read_version_tree(std::span<const std::uint8_t> resource) {
  VersionNode root;
  // Bytes after the root's wLength are ignored.
  read_node(resource, 0, resource.size(), 0, root);
  return root;
}

std::vector<std::uint8_t> write_version_tree(const VersionNode& root) {
  std::vector<std::uint8_t> out;
  write_node(root, out);
  return out;
}

std::optional<FourPartVersion> parse_version(std::string_view text) {
  FourPartVersion version{{0, 0, 0, 0}, std::string(text)};
  std::size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (at >= text.size() || text[at] != '.') return std::nullopt;
      ++at;
    }
    std::uint32_t number = 0;
    const std::size_t first = at;
    // Five digits at most keep `number` at or below 99999. For "5.2.0.000017", the fourth part
    // reads "00001", and the leftover "7" then fails the end check.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - first < 5) {
      number = number * 10 + static_cast<std::uint32_t>(text[at++] - '0');
    }
    // This rejects an empty part such as "5..0.1", as well as 65536 and above.
    if (at == first || number > 0xFFFF) return std::nullopt;
    version.parts[part] = static_cast<std::uint16_t>(number);
  }
  if (at != text.size()) return std::nullopt;
  return version;
}

std::optional<std::string> version_text(const VersionNode& root, std::u16string_view name) {
  for (const VersionNode& block : root.children) {
    if (!same_key(block.key, u"StringFileInfo")) continue;
    for (const VersionNode& table : block.children) {
      for (const VersionNode& text : table.children) {
        if (!same_key(text.key, name) || text.type != 1) continue;
        std::string ascii;
        // Stops at the first zero unit or at the value's end, keeping only the low byte of each
        // unit.
        for (std::size_t at = 0; at + 1 < text.value.size() && (text.value[at] || text.value[at + 1]); at += 2) {
          ascii += static_cast<char>(text.value[at]);
        }
        return ascii;
      }
    }
  }
  return std::nullopt;
}

void stamp_versions(VersionNode& root, const FourPartVersion& file, const FourPartVersion& product) {
  VS_FIXEDFILEINFO fixed;
  // The root key is compared exactly, unlike the case-folded keys below.
  if (root.key != u"VS_VERSION_INFO" || root.value.size() < sizeof fixed) {
    throw StampError("the version resource has no fixed file information");
  }
  std::memcpy(&fixed, root.value.data(), sizeof fixed);
  if (fixed.dwSignature != VS_FFI_SIGNATURE) throw StampError("the version resource has no fixed file information");
  fixed.dwFileVersionMS = high_low(file, 0);
  fixed.dwFileVersionLS = high_low(file, 2);
  fixed.dwProductVersionMS = high_low(product, 0);
  fixed.dwProductVersionLS = high_low(product, 2);
  // Only the four version words change; the rest of the fixed part is kept.
  std::memcpy(root.value.data(), &fixed, sizeof fixed);

  for (VersionNode& block : root.children) {
    if (!same_key(block.key, u"StringFileInfo")) continue;
    for (VersionNode& table : block.children) {
      for (VersionNode& text : table.children) {
        const bool is_file = same_key(text.key, u"FileVersion");
        if (!is_file && !same_key(text.key, u"ProductVersion")) continue;
        // The type is forced to text, so write_node counts the new value in units.
        text.type = 1;
        text.value = text_value(is_file ? file.text : product.text);
      }
    }
  }
}

}  // namespace version_stamp
