/*
 * Turns a controller's media description into the result record's media code, either from one code
 * and a value or from an exact match of type, value and kind. Input that no case or row covers
 * gives 0. MediaCodeTable first settles four codes by their value, then searches the plain rows,
 * and searches the later rows only when the caller allows it.
 */
#include "rpc/media_code_tables.h"

namespace {

struct CodeRow {
  std::int32_t code;
  std::int32_t mediaCode;
};

// Codes with one media code whatever the value.
constexpr CodeRow kPlainCodes[] = {
    {1303, 13}, {1304, 25}, {1306, 30}, {1307, 31}, {1308, 32}, {2431, 1},  {2432, 2},  {2433, 3},  {2434, 4},
    {2435, 5},  {2436, 6},  {2437, 7},  {2438, 8},  {2439, 9},  {2440, 10}, {2443, 14}, {2444, 15}, {2445, 26},
    {2446, 27}, {2447, 28}, {2448, 29},
};

constexpr CodeRow kLaterCodes[] = {
    {1315, 54}, {1316, 57}, {1317, 58}, {1318, 56}, {1319, 55}, {1320, 59},
    {1321, 62}, {1322, 63}, {1323, 61}, {1324, 60}, {1325, 35},
};

struct TripleRow {
  std::int32_t mediaType;
  std::int32_t mediaValue;
  std::int32_t mediaKind;
  std::int32_t mediaCode;
};

constexpr TripleRow kTriples[] = {
    {1300, 80, 2431, 34},  {1300, 80, 2445, 35},  {1300, 90, 2432, 36},  {1300, 64, 2450, 38},
    {1300, 56, 2432, 37},  {1300, 20, 2433, 3},   {1300, 20, 2451, 39},  {1300, 24, 2434, 4},
    {1300, 90, 2435, 41},  {1300, 170, 2452, 43}, {1300, 24, 2436, 6},   {1300, 81, 2447, 28},
    {1300, 81, 2435, 42},  {1300, 195, 2438, 44}, {1300, 170, 2453, 45}, {1300, 195, 2437, 7},
    {1300, 170, 2454, 46}, {1300, 195, 2455, 47}, {1300, 75, 2446, 27},  {1306, 0, 2430, 40},
    {1307, 0, 2430, 31},   {1308, 0, 2430, 48},   {1309, 0, 2430, 53},   {1304, 112, 2439, 49},
    {1304, 18, 2439, 50},  {1305, 95, 2440, 10},  {1305, 40, 2456, 51},  {1305, 40, 2457, 52},
};

// A linear search that answers the first matching row's media code, or 0 when no row has the code.
template <std::size_t N>
std::int32_t Lookup(const CodeRow (&rows)[N], std::int32_t code) {
  for (const CodeRow& row : rows) {
    if (row.code == code) return row.mediaCode;
  }
  return 0;
}

}  // namespace

// Example: code 1301 with value 90 gives 21, and with any value other than 75, 90 or 110 gives 18.
std::int32_t MediaCodeTable(std::int32_t code, std::int32_t value, bool laterRows) {
  switch (code) {
    case 1300:
      return value == 75 ? 17 : value == 110 ? 18 : 16;
    case 1301:
      return value == 75 ? 20 : value == 90 ? 21 : value == 110 ? 22 : 18;
    case 1302:
    case 1305:
      return value == 35 ? 23 : value == 45 ? 24 : 13;
    case 2442:
      return value == 55 ? 12 : 11;
    default:
      break;
  }
  const std::int32_t plain = Lookup(kPlainCodes, code);
  // Example: code 1315 is in no plain row, so it gives 54 when laterRows is set and 0 otherwise.
  return plain != 0 || !laterRows ? plain : Lookup(kLaterCodes, code);
}

// All three values must match, and the first such row wins; for example, (1300, 20, 2433) gives 3.
std::int32_t MediaTripleTable(std::int32_t mediaType, std::int32_t mediaValue, std::int32_t mediaKind) {
  for (const TripleRow& row : kTriples) {
    if (row.mediaType == mediaType && row.mediaValue == mediaValue && row.mediaKind == mediaKind) {
      return row.mediaCode;
    }
  }
  return 0;
}
