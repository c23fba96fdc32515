#pragma once
// One page size of the driver's lists: a name, the size in thousandths of a millimetre (the width the
// shorter side of a standard size) and the series it belongs to.

#include <cstddef>
#include <cstdint>
#include <string_view>

// The series flag of an entry; exactly one is set.
inline constexpr std::uint16_t kSeriesIsoA = 1;
inline constexpr std::uint16_t kSeriesAnsi = 2;
inline constexpr std::uint16_t kSeriesJis = 4;
inline constexpr std::uint16_t kSeriesArchitectural = 8;
inline constexpr std::uint16_t kSeriesCustom = 16;
inline constexpr std::uint16_t kSeriesPrinterMedia = 32;
inline constexpr std::uint16_t kSeriesJapan = 64;
inline constexpr std::uint16_t kSeriesIsoB = 128;

inline constexpr std::size_t kPageSizeNameChars = 32;  // 31 characters and the terminator

struct PageSizeEntry {
  char16_t name[kPageSizeNameChars];
  std::int32_t width;
  std::int32_t length;
  std::uint16_t series;
  std::uint16_t reserved;
};
static_assert(offsetof(PageSizeEntry, name) == 0);
static_assert(offsetof(PageSizeEntry, width) == 64);
static_assert(offsetof(PageSizeEntry, length) == 68);
static_assert(offsetof(PageSizeEntry, series) == 72);
static_assert(offsetof(PageSizeEntry, reserved) == 74);
static_assert(sizeof(PageSizeEntry) == 76);

// An entry with the name cut to 31 characters and the rest of the name zeroed.
PageSizeEntry MakePageSizeEntry(std::u16string_view name, std::int32_t width, std::int32_t length,
                                std::uint16_t series);
// The name up to its terminator (or the whole field when it has none).
std::u16string_view PageSizeName(const PageSizeEntry& entry);
