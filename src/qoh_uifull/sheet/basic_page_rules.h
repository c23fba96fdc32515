#pragma once
// The Basic page's decisions that need no window: which pictures illustrate the copies and the
// orientation, whether the printer turns the page, how the copies number is kept in range and how the
// chosen page size is written into the DEVMODE. The page applies them to its controls.

#include <cstdint>
#include <optional>

#include "settings/driver_devmode.h"
#include "settings/printer_description.h"

class CPageSize;

// Models whose icons are a set of their own.
inline constexpr std::int32_t kSecondIconSetModel = 21;

// The three pictures of the copies illustration; the third is hidden when 0.
struct CopiesPictures {
  std::int32_t first;   // picture 1060
  std::int32_t second;  // picture 1061
  std::int32_t third;   // picture 3522
};

// pageOrder: the page order combo's selection (1 back to front).
CopiesPictures ChooseCopiesPictures(std::int32_t pageOrder, std::int64_t copies, bool collated,
                                    std::int32_t modelCode);

struct RotationPreview {
  bool turned;
  std::int32_t variant;  // 1 the picture turned right, 2 turned left; 0 when not turned
};

// Whether the printer turns a page of width x length (tenths of a millimetre) with the job's settings.
RotationPreview GetRotationPreview(std::int32_t width, std::int32_t length, const DriverDevMode& devMode,
                                   const PrinterDescription& description);

// The icon of the orientation picture. With `fixed` the page counts as not turned.
std::int32_t ChooseOrientationIcon(std::int32_t width, std::int32_t length, bool fixed,
                                   const DriverDevMode& devMode, const PrinterDescription& description);

// The orientation icon for entry `index` of `list`, whose micrometres are cut to tenths of a millimetre.
// None for an index outside the list (no selection, the filter item): the picture stays as it is.
std::optional<std::int32_t> ChooseOrientationIconForEntry(const CPageSize& list, std::int32_t index, bool fixed,
                                                          const DriverDevMode& devMode,
                                                          const PrinterDescription& description);

// The copies number as the field must show it: at least 1, at most `maxCopies` (an unusable maximum
// below 1 allows 1).
std::uint32_t KeepCopiesInRange(std::int64_t typed, std::int32_t maxCopies);

// A size in micrometres as the DEVMODE's public fields hold it: tenths of a millimetre, rounded half up.
SHORT RoundToTenthsOfMillimetre(std::int32_t micrometres);

// Writes the page-size fields of the DEVMODE from entry `index` of `list`. An index outside the list
// (no selection, the filter item) changes nothing and answers false.
bool SavePageSizeToDevMode(const CPageSize& list, std::int32_t index, DriverDevMode& devMode);
