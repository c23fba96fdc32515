#pragma once
// The option lists of the older printer models, by position: profile files of the older driver
// generation keep most choices as positions in these lists, and the profile conversion turns them
// back into option values.

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kLegacyListLength = 40;

struct LegacyModelLists {
  std::int16_t colourValues[4];          // Color value per colour position
  std::int16_t qualityCount;             // quality positions (3)
  std::int16_t contentCount;             // print-content positions; the position equal to it means unset
  std::int16_t cutUnsetPosition;         // cutting-method position meaning unset (0)
  std::int16_t mirrorCount;              // mirror positions (3); higher ones mean unset
  std::int16_t alignmentUnsetPosition;   // 9
  std::int16_t rotationUnsetPosition;    // 6
  std::int32_t sourceNumbers[kLegacyListLength];     // media entry number per paper-source position
  std::int32_t mediaTypeValues[kLegacyListLength];   // MediaType per media-type position
  std::int32_t qualityValues[kLegacyListLength];     // Quality per quality position
  std::int32_t contentValues[kLegacyListLength];     // PrintContent per print-content position
};
static_assert(offsetof(LegacyModelLists, colourValues) == 0);
static_assert(offsetof(LegacyModelLists, qualityCount) == 8);
static_assert(offsetof(LegacyModelLists, contentCount) == 10);
static_assert(offsetof(LegacyModelLists, cutUnsetPosition) == 12);
static_assert(offsetof(LegacyModelLists, mirrorCount) == 14);
static_assert(offsetof(LegacyModelLists, alignmentUnsetPosition) == 16);
static_assert(offsetof(LegacyModelLists, rotationUnsetPosition) == 18);
static_assert(offsetof(LegacyModelLists, sourceNumbers) == 20);
static_assert(offsetof(LegacyModelLists, mediaTypeValues) == 180);
static_assert(offsetof(LegacyModelLists, qualityValues) == 340);
static_assert(offsetof(LegacyModelLists, contentValues) == 500);
static_assert(sizeof(LegacyModelLists) == 660);

// Zeroes the record and fills it with the lists of the older model type (any 32-bit value; types
// without lists of their own get those of the common group).
void FillLegacyModelLists(std::int32_t modelType, LegacyModelLists* lists);
