#pragma once
// The general media-type table: every media type the driver can name, with the string id of its display
// name and, for the media of the printer's media catalogue, the key the printer names it by.

#include <array>
#include <string_view>

struct MediaTypeEntry {
  int mediaId;
  int textId;
  const char16_t* printerKey;  // null for the general media kinds and a few catalogue media
};

inline constexpr int kMediaTypeRows = 114;
extern const std::array<MediaTypeEntry, kMediaTypeRows> MediaTypeTable;

// The first row with the media id, or null.
const MediaTypeEntry* FindMediaTypeById(int mediaId);
// The first row with the printer key (exact comparison), or null; an empty key finds nothing.
const MediaTypeEntry* FindMediaTypeByKey(std::u16string_view printerKey);
