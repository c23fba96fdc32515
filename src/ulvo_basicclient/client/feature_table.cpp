#include "feature_table.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace ulvo::client {
namespace {

struct UxFeatureRow {
  std::string_view name;
  std::int32_t number;
  const char* lowest;
  const char* highest;  // "*": no upper bound
};

constexpr std::array<UxFeatureRow, 5> kUxFeatureTable{{
    {"FoldableOnly", kFoldableOnly, "1.0", "1.0"},
    {"FoldableAndTDTable", kFoldableAndTdTable, "1.1", "*"},
    {"Parkbox", kParkbox, "1.1", "*"},
    {"StampSelection", kStampSelection, "1.2.5", "*"},
    {"FoldCApabilities", kFoldCapabilities, "1.3", "*"},
}};

constexpr bool rows_in_place() {
  for (std::size_t i = 0; i < kUxFeatureTable.size(); ++i)
    if (kUxFeatureTable[i].number != static_cast<std::int32_t>(i)) return false;
  return true;
}
static_assert(rows_in_place(), "a row's feature number is its position");

// The numbers of a version text as sscanf reads them: leading numbers separated by dots. Numbers the text does
// not hold keep what the previous text left in them, as the table's readers have always shared them.
struct VersionNumbers {
  int values[4] = {0, 0, 0, 0};

  int second_of(const char* text) {
    std::sscanf(text, "%d.%d.%d.%d", &values[0], &values[1], &values[2], &values[3]);
    return values[1];
  }
};

}  // namespace

bool feature_supported(std::int32_t feature, const std::string& server_version) {
  if (feature < 0 || static_cast<std::size_t>(feature) >= kUxFeatureTable.size()) return false;
  const UxFeatureRow& row = kUxFeatureTable[static_cast<std::size_t>(feature)];
  VersionNumbers numbers;
  const int server = numbers.second_of(server_version.c_str());
  const int lowest = numbers.second_of(row.lowest);
  const int highest = std::string_view(row.highest) == "*" ? server : numbers.second_of(row.highest);
  return lowest <= server && server <= highest;
}

}  // namespace ulvo::client
