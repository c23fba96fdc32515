// Version information as the documented VS_VERSIONINFO tree: every node is a head (wLength, wValueLength,
// wType), a zero-terminated key, its value and its children, each 32-bit aligned from the resource start.

#include <functional>

#include "base/resource_format.h"
#include "base/version.h"
#include "byte_buffer.h"
#include "writers.h"

namespace rc {
namespace {

class VersionWriter {
 public:
  explicit VersionWriter(const Location& where) : where_(where) {}

  // value: the bytes; value_length: units for text (type 1), bytes for binary (type 0).
  void node(std::u16string_view key, const std::vector<std::uint8_t>& value, std::uint16_t value_length,
            std::uint16_t type, const std::function<void()>& children) {
    out_.align(4);
    const std::size_t start = out_.size();
    const winplat::rsrc::VersionNodeHead head{0, value_length, type};
    out_.bytes(&head, sizeof head);
    out_.utf16(key, true);
    out_.align(4);
    out_.bytes(value.data(), value.size());
    children();
    const std::size_t length = out_.size() - start;
    if (length > 0xFFFF) throw CompileError(where_, "version information is too large");
    out_.patch_u16(start, static_cast<std::uint16_t>(length));
  }

  void tree(const VersionNode& item) {
    if (!item.value) {
      node(item.key, {}, 0, 1, [&] {
        for (const VersionNode& child : item.children) tree(child);
      });
      return;
    }
    ByteBuffer value;
    if (item.value->is_text) {
      value.utf16(item.value->text, true);
      node(item.key, value.take(), static_cast<std::uint16_t>(item.value->text.size() + 1), 1, [] {});
      return;
    }
    for (const auto& [number, is_dword] : item.value->numbers) {
      if (is_dword) value.u32(number);
      else value.u16(static_cast<std::uint16_t>(number));
    }
    const std::vector<std::uint8_t> bytes = value.take();
    node(item.key, bytes, static_cast<std::uint16_t>(bytes.size()), 0, [] {});
  }

  std::vector<std::uint8_t> take() { return out_.take(); }

 private:
  ByteBuffer out_;
  Location where_;
};

DWORD high_low(const std::uint16_t (&parts)[4], int first) {
  return (static_cast<DWORD>(parts[first]) << 16) | parts[first + 1];
}

}  // namespace

std::vector<std::uint8_t> write_version_info(const VersionInfo& info, const Location& where) {
  VS_FIXEDFILEINFO fixed{};
  fixed.dwSignature = VS_FFI_SIGNATURE;
  fixed.dwStrucVersion = VS_FFI_STRUCVERSION;
  fixed.dwFileVersionMS = high_low(info.file_version, 0);
  fixed.dwFileVersionLS = high_low(info.file_version, 2);
  fixed.dwProductVersionMS = high_low(info.product_version, 0);
  fixed.dwProductVersionLS = high_low(info.product_version, 2);
  fixed.dwFileFlagsMask = info.file_flags_mask;
  fixed.dwFileFlags = info.file_flags;
  fixed.dwFileOS = info.file_os;
  fixed.dwFileType = info.file_type;
  fixed.dwFileSubtype = info.file_subtype;
  ByteBuffer value;
  value.bytes(&fixed, sizeof fixed);

  VersionWriter writer(where);
  writer.node(u"VS_VERSION_INFO", value.take(), sizeof fixed, 0, [&] {
    for (const VersionNode& block : info.blocks) writer.tree(block);
  });
  return writer.take();
}

}  // namespace rc
