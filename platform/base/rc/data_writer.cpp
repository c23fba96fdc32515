// Inline raw data (RCDATA and custom types): WORDs, DWORDs (L suffix), narrow strings as Windows-1252
// bytes and wide strings as UTF-16, none of them terminated unless the script writes "\0".

#include "byte_buffer.h"
#include "base/winplat.h"
#include "writers.h"

namespace rc {

std::vector<std::uint8_t> write_data(const std::vector<DataItem>& items, const Location& where) {
  ByteBuffer out;
  for (const DataItem& item : items) {
    switch (item.kind) {
      case DataItem::Kind::word:
        out.u16(static_cast<std::uint16_t>(item.number));
        break;
      case DataItem::Kind::dword:
        out.u32(item.number);
        break;
      case DataItem::Kind::wide_text:
        out.utf16(item.text, false);
        break;
      case DataItem::Kind::narrow_text: {
        bool lossy = false;
        const std::string bytes = winplat::to_cp1252(item.text, &lossy);
        if (lossy) throw CompileError(where, "narrow string has characters outside Windows-1252; use L\"...\"");
        out.bytes(bytes.data(), bytes.size());
        break;
      }
    }
  }
  return out.take();
}

}  // namespace rc
