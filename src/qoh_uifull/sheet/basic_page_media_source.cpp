/*
 * Looks up the DEVMODE's chosen media name in the description's media list, skipping manual feed
 * entries and cutting each entry's name to the capacity of the DEVMODE field before comparing.
 */
#include "sheet/basic_page_media_source.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

constexpr std::int32_t kManualFeed = 2;

template <std::size_t N>
std::u16string_view TextOf(const char16_t (&field)[N]) {
  // Stops at the first NUL, or at the field's end when there is none.
  return std::u16string_view(field, static_cast<std::size_t>(std::find(field, field + N, u'\0') - field));
}

}  // namespace

bool MediaSourceStillOffered(const DriverDevMode& devMode, const PrinterDescription& description) {
  if (devMode.CurPaperSource == 0) return true;
  // A chosen source with no media list counts as not offered.
  if (description.MediaList == nullptr) return false;
  const std::u16string_view chosen = TextOf(devMode.CurMediaName);
  constexpr std::size_t kStoredChars = std::size(DriverDevMode{}.CurMediaName) - 1;
  for (std::int32_t i = 0; i < description.MSrcNum; ++i) {
    const MediaDefinition& entry = description.MediaList[i];
    if (entry.MSrcType == kManualFeed) continue;
    if (TextOf(entry.Name).substr(0, kStoredChars) == chosen) return true;
  }
  return false;
}
