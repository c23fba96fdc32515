#include "sheet/standard_page_sizes.h"

#include <array>
#include <string>

namespace {

// Sizes are in thousandths of a millimetre, with width the shorter side. Keys 19 to 23 come before
// 15 to 18, so table order and key order differ and a key is never an index.
constexpr StandardPageSize kTable[] = {
    {u"A0 841x1189 mm", 841000, 1189000, kSeriesIsoA, 0},
    {u"A1 594x841 mm", 594000, 841000, kSeriesIsoA, 1},
    {u"A2 420x594 mm", 420000, 594000, kSeriesIsoA, 2},
    {u"A3 297x420 mm", 297000, 420000, kSeriesIsoA, 3},
    {u"A4 210x297 mm", 210000, 297000, kSeriesIsoA, 4},
    {u"E 34x44 in", 863600, 1117600, kSeriesAnsi, 5},
    {u"D 22x34 in", 558800, 863600, kSeriesAnsi, 6},
    {u"C 17x22 in", 431800, 558800, kSeriesAnsi, 7},
    {u"B 11x17 in", 279400, 431800, kSeriesAnsi, 8},
    {u"A 8.5x11 in", 215900, 279400, kSeriesAnsi, 9},
    {u"E+ 36x48 in", 914400, 1219200, kSeriesArchitectural, 10},
    {u"D+ 24x36 in", 609600, 914400, kSeriesArchitectural, 11},
    {u"C+ 18x24 in", 457200, 609600, kSeriesArchitectural, 12},
    {u"B+ 12x18 in", 304800, 457200, kSeriesArchitectural, 13},
    {u"A+  9x12 in", 228600, 304800, kSeriesArchitectural, 14},
    {u"B1 707x1000 mm", 707000, 1000000, kSeriesIsoB, 19},
    {u"B2 500x707 mm", 500000, 707000, kSeriesIsoB, 20},
    {u"B3 353x500 mm", 353000, 500000, kSeriesIsoB, 21},
    {u"B1-700 700x1000 mm", 700000, 1000000, kSeriesIsoB, 22},
    {u"B2-700 500x700 mm", 500000, 700000, kSeriesIsoB, 23},
    {u"42\" 42x60 in", 1066800, 1524000, kSeriesArchitectural, 15},
    {u"30\" 30x42 in", 762000, 1066800, kSeriesArchitectural, 16},
    {u"21\" 21x30 in", 533400, 762000, kSeriesArchitectural, 17},
    {u"15\" 15x21 in", 381000, 533400, kSeriesArchitectural, 18},
    {u"JIS B1 728x1030 mm", 728000, 1030000, kSeriesJis, 24},
    {u"JIS B2 515x728 mm", 515000, 728000, kSeriesJis, 25},
    {u"JIS B3 364x515 mm", 364000, 515000, kSeriesJis, 26},
    {u"JIS B4 257x364 mm", 257000, 364000, kSeriesJis, 27},
    {u"JIS B5 182x257 mm", 182000, 257000, kSeriesJis, 28},
    {u"880mm  880x1230 mm", 880000, 1230000, kSeriesJapan, 29},
    {u"800mm  800x1189 mm", 800000, 1189000, kSeriesJapan, 30},
    {u"660mm  660x841 mm", 660000, 841000, kSeriesJapan, 31},
    {u"440mm  440x594 mm", 440000, 594000, kSeriesJapan, 32},
};
// Guards the count the header promises: adding or removing a row stops the build here until the
// header is updated.
static_assert(std::size(kTable) == 33);

// The keys of the stand-in list, in its order.
constexpr std::int32_t kDefaultKeys[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                         12, 13, 14, 19, 20, 22, 23, 16, 24, 25, 26};
static_assert(std::size(kDefaultKeys) == 23);

std::array<PageSizeEntry, std::size(kDefaultKeys)> BuildDefaultList() {
  std::array<PageSizeEntry, std::size(kDefaultKeys)> list{};
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The optional is dereferenced without a check, so each key listed above must have a row.
    const StandardPageSize row = *FindStandardPageSize(kDefaultKeys[i]);
    // Key 4, for example, gives an entry named "Jiv A4 210x297 mm" with width 210000, length
    // 297000 and the ISO A series.
    list[i] = MakePageSizeEntry(std::u16string(kPageNamePrefix) + row.name, row.width, row.length, row.series);
  }
  return list;
}

}  // namespace

std::span<const StandardPageSize> StandardPageSizeTable() { return kTable; }

// A linear scan over 33 rows; the first match wins, so a duplicate key would hide the later row.
std::optional<StandardPageSize> FindStandardPageSize(std::int32_t key) {
  for (const StandardPageSize& row : kTable) {
    if (row.key == key) return row;
  }
  return std::nullopt;
}

std::span<const PageSizeEntry> DefaultStandardPageSizes() {
  // Built once, on the first call (function-local statics are initialised once even under
  // threads). The returned span stays valid for the rest of the program.
  static const auto list = BuildDefaultList();
  return list;
}
