#pragma once
// Fills a caller's buffer the way the spooler does: an array of fixed records at the front, the strings
// and DEVMODEs they point to packed behind it. Every piece is placed only when it fits, and the packer
// counts the bytes the whole answer needs, so one pass serves both the size query and the real call.

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/devmode.h"
#include "base/wintypes.h"

namespace winplat::spooler {

class InfoPacker {
 public:
  // `records` fixed records of `record_size` bytes each start the buffer.
  InfoPacker(LPBYTE buffer, DWORD capacity, std::size_t record_size, std::size_t records);

  // Copies a text with its terminating NUL behind the records; null when it does not fit.
  LPWSTR text(std::u16string_view value);
  // A text that may be absent: absent stays a null pointer.
  LPWSTR optional_text(const std::optional<std::u16string>& value);
  // A list of texts, each NUL-terminated, closed by an empty one.
  LPWSTR text_list(const std::vector<std::u16string>& values);
  // A DEVMODE image (public part and driver extra); an empty image gives a null pointer.
  LPDEVMODEW devmode(const std::vector<BYTE>& image);

  // Stores record `index` when its slot lies inside the buffer.
  template <class Record>
  void record(std::size_t index, const Record& value) {
    static_assert(std::is_trivially_copyable_v<Record>);
    if (buffer_ && (index + 1) * sizeof(Record) <= capacity_) {
      std::memcpy(buffer_ + index * sizeof(Record), &value, sizeof(Record));
    }
  }

  std::size_t needed() const { return used_; }
  bool fits() const { return used_ <= capacity_; }

 private:
  BYTE* reserve(std::size_t size, std::size_t alignment);

  BYTE* buffer_;
  std::size_t capacity_;
  std::size_t used_;
};

// Ends a Get/Enum call: reports the size and sets ERROR_INSUFFICIENT_BUFFER when the answer did not fit.
BOOL finish_packing(const InfoPacker& packer, LPDWORD pcbNeeded);

}  // namespace winplat::spooler
