#include "settings/media_list.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "base/memory.h"
#include "settings/description_parse.h"
#include "settings/number_text.h"

namespace {

constexpr std::int32_t kUnknownRollSize = 9999;
constexpr std::int32_t kFirstTrayNumber = 7;
constexpr std::size_t kKeptNameLength = 47;
constexpr char16_t kManualFeedName[] = u"38";

enum MediaSourceType : std::int32_t { kNumberedSource = 0, kRoll = 1, kManualFeed = 2, kFromDefinition = 3 };

// Identifier -> media-source number; the first matching identifier wins.
constexpr std::array<std::pair<std::int32_t, std::int32_t>, 32> kRollSizeNumbers{{
    {1, 10},  {2, 11},  {3, 12},  {4, 13},  {5, 13},  {6, 15},  {7, 16},  {8, 17},  {9, 18},  {10, 18}, {11, 20},
    {12, 21}, {13, 22}, {14, 23}, {15, 23}, {16, 73}, {17, 25}, {18, 26}, {19, 30}, {20, 28}, {21, 27}, {22, 29},
    {23, 31}, {24, 32}, {25, 33}, {26, 34}, {27, 37}, {28, 35}, {29, 37}, {30, 36}, {37, 74}, {36, 67},
}};

void SetName(MediaDefinition& entry, std::u16string_view name) {
  const std::size_t length = std::min({name.size(), kKeptNameLength, std::size(entry.Name) - 1});
  std::fill(std::begin(entry.Name), std::end(entry.Name), u'\0');
  std::copy_n(name.begin(), length, entry.Name);
}

std::u16string_view NameOf(const MediaDefinition& entry) {
  // A stored copy need not hold a NUL: the name ends at the field's end then.
  const auto* end = std::find(std::begin(entry.Name), std::end(entry.Name), u'\0');
  return {entry.Name, static_cast<std::size_t>(end - std::begin(entry.Name))};
}

bool IsReportedRollSize(const MediaDefinition& entry, std::span<const std::int32_t> identifiers) {
  const std::int32_t number = TextToInt(NameOf(entry), 10);
  return std::any_of(identifiers.begin(), identifiers.end(),
                     [number](std::int32_t id) { return MediaNumberForRollSize(id) == number; });
}

}  // namespace

std::int32_t MediaNumberForRollSize(std::int32_t identifier) {
  for (const auto& [id, number] : kRollSizeNumbers) {
    if (id == identifier) return number;
  }
  return kUnknownRollSize;
}

void BuildMediaList(PrinterDescription& d, std::int32_t rolls, std::int32_t trays,
                    std::span<const std::int32_t> rollSizeIdentifiers, BOOL filter) {
  rolls = std::clamp(rolls, 0, kMaxMediaSources);
  trays = std::clamp(trays, 0, kMaxMediaSources);
  const std::int32_t oldCount = d.MediaList != nullptr ? std::max(d.MSrcNum, 0) : 0;
  const bool filtered = filter && d.HasPaperSeriesCatalog != 0;
  std::vector<const MediaDefinition*> survivors;
  bool hadManualFeed = false;
  for (std::int32_t i = 0; i < oldCount; ++i) {
    const MediaDefinition& entry = d.MediaList[i];
    if (entry.MSrcType == kManualFeed) hadManualFeed = true;
    if (entry.MSrcType == kFromDefinition && (!filtered || IsReportedRollSize(entry, rollSizeIdentifiers))) {
      survivors.push_back(&entry);
    }
  }
  const std::size_t count = static_cast<std::size_t>(rolls + trays) + survivors.size() + (hadManualFeed ? 1 : 0);
  if (count == 0) return;
  auto* list = static_cast<MediaDefinition*>(LocalAlloc(LPTR, count * sizeof(MediaDefinition)));
  std::size_t next = 0;
  if (list != nullptr) {
    for (std::int32_t roll = 1; roll <= rolls; ++roll) {
      SetName(list[next], IntToDecimalText(roll));
      list[next++].MSrcType = kRoll;
    }
    for (std::int32_t tray = 0; tray < trays; ++tray) {
      SetName(list[next], IntToDecimalText(kFirstTrayNumber + tray));
      list[next++].MSrcType = kNumberedSource;
    }
    for (const MediaDefinition* survivor : survivors) {
      SetName(list[next], NameOf(*survivor));
      list[next].MSrcType = survivor->MSrcType;
      list[next++].MSrcConstraint = survivor->MSrcConstraint;
    }
    if (hadManualFeed) {
      SetName(list[next], kManualFeedName);
      list[next++].MSrcType = kManualFeed;
    }
  }
  LocalFree(d.MediaList);
  d.MediaList = list;
  d.MSrcNum = static_cast<std::int32_t>(next);
}
