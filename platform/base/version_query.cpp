// VerQueryValueW: walks the VS_VERSIONINFO tree by a path of case-insensitive keys.

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "base/resource_format.h"
#include "base/version.h"
#include "base/winplat.h"

namespace {

using winplat::rsrc::VersionNodeHead;

std::size_t align4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

// One node of the tree, checked against the bytes that hold it. Offsets count from the resource's start.
struct Node {
  std::size_t start = 0;
  std::size_t end = 0;  // start + wLength
  std::u16string_view key;
  std::size_t value_offset = 0;
  std::size_t value_size = 0;  // bytes
  UINT value_length = 0;       // as VerQueryValueW answers it: units for text, bytes for binary
  std::size_t children = 0;    // offset of the first child
};

std::optional<Node> read_node(const std::uint8_t* block, std::size_t start, std::size_t limit) {
  VersionNodeHead head;
  if (start + sizeof head > limit) return std::nullopt;
  std::memcpy(&head, block + start, sizeof head);
  Node node;
  node.start = start;
  node.end = start + head.wLength;
  if (head.wLength < sizeof head || node.end > limit) return std::nullopt;
  const auto* key = reinterpret_cast<const char16_t*>(block + start + sizeof head);
  const std::size_t room = (node.end - start - sizeof head) / 2;
  std::size_t length = 0;
  while (length < room && key[length]) ++length;
  if (length == room) return std::nullopt;
  node.key = std::u16string_view(key, length);
  node.value_offset = align4(start + sizeof head + (length + 1) * 2);
  node.value_size = head.wType == 1 ? std::size_t{head.wValueLength} * 2 : head.wValueLength;
  node.value_length = head.wValueLength;
  if (node.value_offset + node.value_size > node.end) {
    // A node without value may end right after its key.
    if (node.value_size != 0) return std::nullopt;
    node.value_offset = node.end;
  }
  node.children = align4(node.value_offset + node.value_size);
  return node;
}

std::optional<Node> find_child(const std::uint8_t* block, const Node& parent, std::u16string_view key) {
  for (std::size_t at = parent.children; at < parent.end;) {
    const auto child = read_node(block, at, parent.end);
    if (!child) return std::nullopt;
    if (winplat::equal_ignoring_case(child->key, key)) return child;
    at = align4(child->end);
  }
  return std::nullopt;
}

}  // namespace

WINBASEAPI BOOL WINAPI VerQueryValueW(LPCVOID pBlock, LPCWSTR lpSubBlock, LPVOID* lplpBuffer, UINT* puLen) {
  if (!pBlock || !lpSubBlock || !lplpBuffer) return FALSE;
  const auto* block = static_cast<const std::uint8_t*>(pBlock);
  WORD root_length;
  std::memcpy(&root_length, block, sizeof root_length);
  auto node = read_node(block, 0, root_length);
  std::u16string_view path(lpSubBlock, winplat::wide_length(lpSubBlock));
  while (node && !path.empty()) {
    const std::size_t end = std::min(path.find(u'\\'), path.size());
    const std::u16string_view key = path.substr(0, end);
    path.remove_prefix(std::min(end + 1, path.size()));
    if (!key.empty()) node = find_child(block, *node, key);
  }
  if (!node) return FALSE;
  *lplpBuffer = const_cast<std::uint8_t*>(block + node->value_offset);
  if (puLen) *puLen = node->value_length;
  return TRUE;
}
