/*
 * Fills the older models' position-to-value lists. The record is zeroed, and the counts and
 * quality list shared by every model type are set. The model type then picks one of five groups,
 * which decides the colours, the content list, the media-type list and the source numbers. Each
 * list is written from runs of values into its fixed 40 entries, and entries no run reaches stay
 * zero. Group A's media-type list also serves as the tail of groups B, C and E.
 */
#include "sheet/legacy_model_lists.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <span>

namespace {

enum class LegacyGroup { A, B, C, D, E };

// Every type not named here, including 0 and negative values, falls into E.
LegacyGroup GroupOf(std::int32_t modelType) {
  switch (modelType) {
    case 1:
    case 8:
      return LegacyGroup::A;
    case 4:
      return LegacyGroup::B;
    case 5:
    case 6:
      return LegacyGroup::C;
    case 25:
      return LegacyGroup::D;
    default:
      return LegacyGroup::E;
  }
}

// A run of consecutive values first..last; a single value is a run of one.
struct Run {
  std::int32_t first;
  std::int32_t last;
  // This constructor is implicit so a run list can mix ranges such as {0, 8} with lone values.
  constexpr Run(std::int32_t value) : first(value), last(value) {}  // NOLINT(google-explicit-constructor)
  constexpr Run(std::int32_t from, std::int32_t to) : first(from), last(to) {}
};

// Writes the runs from position `start` on; whatever would fall beyond the list is dropped.
void WriteRuns(std::span<std::int32_t, kLegacyListLength> list, std::size_t start, std::initializer_list<Run> runs) {
  // Example: {{0, 2}, 10} written from 0 puts 0, 1, 2, 10 at positions 0 to 3. A run whose first
  // value exceeds its last writes nothing.
  std::size_t position = start;
  for (const Run& run : runs) {
    for (std::int32_t value = run.first; value <= run.last && position < list.size(); ++value) list[position++] = value;
  }
}

// Group A's media types; the other groups keep its tail from a position of their own.
void WriteMediaTypesOfA(std::span<std::int32_t, kLegacyListLength> list, std::size_t from) {
  // Builds A's full list (21 entries, the rest zero) locally and copies positions from..39 over
  // the target, so the caller's own values must lie before from.
  std::int32_t groupA[kLegacyListLength] = {};
  WriteRuns(groupA, 0, {{0, 8}, 10, 13, 14, 15, {29, 35}, -9999});
  std::copy(std::begin(groupA) + static_cast<std::ptrdiff_t>(from), std::end(groupA),
            list.begin() + static_cast<std::ptrdiff_t>(from));
}

void SetColours(LegacyModelLists& lists, std::initializer_list<std::int16_t> colours) {
  std::copy(colours.begin(), colours.end(), std::begin(lists.colourValues));
}

}  // namespace

void FillLegacyModelLists(std::int32_t modelType, LegacyModelLists* lists) {
  if (lists == nullptr) return;
  // Zeroing leaves every field not written below at 0, such as cutUnsetPosition and the list
  // tails.
  std::memset(lists, 0, sizeof *lists);
  LegacyModelLists& l = *lists;
  l.mirrorCount = 3;
  l.rotationUnsetPosition = 6;
  l.alignmentUnsetPosition = 9;
  l.qualityCount = 3;
  WriteRuns(l.qualityValues, 0, {{0, 2}});

  const LegacyGroup group = GroupOf(modelType);
  if (group == LegacyGroup::A) {
    SetColours(l, {0, 1, 2, 0});
    l.contentCount = 6;
    WriteRuns(l.contentValues, 0, {{0, 5}});
  } else {
    SetColours(l, {1, 2, 0, 0});
    l.contentCount = 3;
    WriteRuns(l.contentValues, 0, {2, 3, 0});
  }

  switch (group) {
    case LegacyGroup::A:
      WriteMediaTypesOfA(l.mediaTypeValues, 0);
      WriteRuns(l.sourceNumbers, 0, {0, 1, 2, {10, 13}, {15, 18}, {20, 23}, {25, 29}});
      break;
    case LegacyGroup::B:
      WriteRuns(l.mediaTypeValues, 0, {23, 17, 26, 24, 18, 19, 20, 21, 22});
      // B keeps its nine own values at positions 0..8 and takes A's entries from position 9 on; E
      // likewise takes them from 10, after ten values of its own.
      WriteMediaTypesOfA(l.mediaTypeValues, 9);
      WriteRuns(l.sourceNumbers, 0, {{0, 29}, 38});
      break;
    case LegacyGroup::C:
      WriteRuns(l.mediaTypeValues, 0, {23, 17, 26, 28, 20, 27, 9999, 21, 22});
      WriteMediaTypesOfA(l.mediaTypeValues, 9);
      WriteRuns(l.sourceNumbers, 0, {{0, 6}, {10, 29}, 27, 28, 29, 38});
      break;
    case LegacyGroup::D:
      WriteRuns(l.mediaTypeValues, 0, {{135, 155}});
      // D has no tail from A: it has 21 media types and 34 source numbers.
      WriteRuns(l.sourceNumbers, 0, {{0, 6}, {10, 29}, 35, 36, 33, 67, 68, 69, 38});
      break;
    case LegacyGroup::E:
      WriteRuns(l.mediaTypeValues, 0, {23, 17, 24, 18, 19, 20, 21, 22, 25, 9999});
      WriteMediaTypesOfA(l.mediaTypeValues, 10);
      WriteRuns(l.sourceNumbers, 0, {0, 1, 2, {10, 29}, 38});
      break;
  }
}
