#pragma once
// The stamp record that every profile stores beside its settings: the printer's stamp definition as a
// user last chose it. A little-endian byte image of 1040 bytes.

#include <cstddef>
#include <cstdint>

#include "base/wintypes.h"

inline constexpr std::size_t kStampTextChars = 512;
inline constexpr std::int32_t kDefaultStampFontSize = 14;  // points

struct StampSettings {
  std::int32_t StPosDef;     // position index
  std::int32_t StDefDef;     // 0 no stamp, 1 mandatory for all users, 2 optional
  std::int32_t StFontNList;  // font value: list position + the description's StFontIndex
  std::int32_t StFontDef;    // font size in points
  char16_t StText[kStampTextChars];  // with field placeholders, NUL-terminated
};
static_assert(offsetof(StampSettings, StPosDef) == 0);
static_assert(offsetof(StampSettings, StDefDef) == 4);
static_assert(offsetof(StampSettings, StFontNList) == 8);
static_assert(offsetof(StampSettings, StFontDef) == 12);
static_assert(offsetof(StampSettings, StText) == 16);
static_assert(sizeof(StampSettings) == 1040);

// Empties the text and sets position, selection and font 0 and the size 14; then, when the printer's
// description can be read (without its media list), takes the description's stamp defaults. Nothing for
// a null record.
void InitStampSettings(HANDLE printer, StampSettings* settings);
