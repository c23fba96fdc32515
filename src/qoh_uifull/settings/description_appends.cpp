#include "settings/description_appends.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace {

// The two-entry colour list is followed directly by 8 reserved bytes; together they hold 4 values.
constexpr std::size_t kColourListOffset = offsetof(PrinterDescription, ColVal);
static_assert(offsetof(PrinterDescription, Reserved3808) == kColourListOffset + sizeof(PrinterDescription::ColVal));
static_assert(sizeof(PrinterDescription::ColVal) + sizeof(PrinterDescription::Reserved3808) ==
              kColourModeRoom * sizeof(std::int32_t));

void SetColourModeAt(PrinterDescription& d, std::int32_t index, std::int32_t value) {
  std::memcpy(reinterpret_cast<unsigned char*>(&d) + kColourListOffset + index * sizeof value, &value, sizeof value);
}

}  // namespace

std::int32_t ColourModeAt(const PrinterDescription& d, std::int32_t index) {
  std::int32_t value = 0;
  std::memcpy(&value, reinterpret_cast<const unsigned char*>(&d) + kColourListOffset + index * sizeof value,
              sizeof value);
  return value;
}

void AppendShortEdgeRotation(PrinterDescription& d, BOOL flag) {
  if (!flag) return;
  d.RotNum = std::max(d.RotNum, 0);
  if (d.RotNum < static_cast<std::int32_t>(std::size(d.RotVal))) d.RotVal[d.RotNum++] = 8;
}

void CompleteColourModes(PrinterDescription& d) {
  d.ColAvCopy = d.ColNum > 1 ? 1 : 0;
  d.ColNum = std::max(d.ColNum, 0);
  if (d.ColNum == 0) {
    d.ColVal[0] = 1;
    d.ColNum = 1;
  }
  if (d.ColNum < kColourModeRoom) SetColourModeAt(d, d.ColNum++, 2);
}
