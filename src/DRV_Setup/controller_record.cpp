/*
 * Allocates and frees the zero-filled, fixed-size text blocks of a controller record.
 */
#include "controller_record.h"

#include <algorithm>
#include <new>

WCHAR* NewControllerText(std::u16string_view text) {
  WCHAR* block = new (std::nothrow) WCHAR[kControllerTextBytes / sizeof(WCHAR)]();
  if (!block) return nullptr;
  std::copy_n(text.data(), std::min<std::size_t>(text.size(), kControllerTextChars), block);
  return block;
}

void FreeControllerTexts(ControllerRecord& record) {
  for (WCHAR*& text : record.texts) {
    delete[] text;
    // Nulling each pointer makes a second call free nothing.
    text = nullptr;
  }
}
