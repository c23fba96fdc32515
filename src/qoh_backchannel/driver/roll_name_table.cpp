/*
 * Maps a roll-size name or a media-size code to a roll id by scanning one table in row order and
 * answering the entry of kRollIds at the matching row's index. Both lookups share this scan and
 * differ only in what they compare, and the static_assert keeps the two arrays the same length.
 */
#include "driver/roll_name_table.h"

#include <iterator>

#include "profile/component_profile.h"

namespace {

struct RollRow {
  std::int32_t code;
  std::u16string_view name;
};

// In lookup order: the first match wins, so a name or code that appears twice gives its first row's id.
constexpr RollRow kRows[] = {
    {1230, u"iso-a0-roll"},      {1231, u"iso-a1-roll"},       {1232, u"iso-a2-roll"},
    {1233, u"iso-a3-roll"},      {1234, u"iso-a3-roll"},       {1236, u"ansi-e-roll"},
    {1237, u"ansi-d-roll"},      {1238, u"ansi-c-roll"},       {1239, u"ansi-b-roll"},
    {1240, u"ansi-a-roll"},      {1241, u"arch-e-roll"},       {1242, u"arch-d-roll"},
    {1243, u"arch-c-roll"},      {1244, u"arch-b-roll"},       {1245, u"arch-a-roll"},
    {1357, u"iso-b0-roll"},      {1246, u"iso-b1-roll"},       {1247, u"iso-b2-roll"},
    {1358, u"iso-b3-roll"},      {1248, u"carto-b2-roll"},     {1249, u"carto-b1-roll"},
    {1250, u"arch-e1-roll"},     {1352, u"arch-f1-roll"},      {1355, u"iso-sra0-roll"},
    {1350, u"untrimmed-a0-roll"}, {1351, u"untrimmed-a1-roll"}, {-1, u"untrimmed-a2-roll"},
    {1353, u"arch-d1-roll"},     {1356, u"iso-sra2-roll"},     {1354, u"arch-c1-roll"},
    {1262, u""},                 {1263, u""},                  {1264, u""},
    {1265, u""},                 {1266, u""},                  {1359, u"poster-a0-roll"},
    {1268, u"poster-b0-roll"},   {1269, u""},                  {1275, u""},
};
static_assert(std::size(kRows) == std::size(kRollIds), "one roll id per row");

// The scan stops at the first match: RollIdOfName(u"iso-a3-roll") stops at row 3 and answers
// kRollIds[3] = 4, so the id 5 of row 4 is reached only through code 1234.
template <class Matches>
std::int32_t FirstRollId(Matches matches) {
  for (std::size_t row = 0; row < std::size(kRows); ++row) {
    if (matches(kRows[row])) return kRollIds[row];
  }
  // kRollIds holds no 0, so 0 always means that no row matched.
  return 0;
}

}  // namespace

std::int32_t RollNameTable::RollIdOfName(std::u16string_view name) {
  return FirstRollId([name](const RollRow& row) { return row.name == name; });
}

std::int32_t RollNameTable::RollIdOfCode(std::int32_t code) {
  // Code -1 matches row 26, the untrimmed-a2 row, and so answers kRollIds[26] = 27.
  return FirstRollId([code](const RollRow& row) { return row.code == code; });
}
