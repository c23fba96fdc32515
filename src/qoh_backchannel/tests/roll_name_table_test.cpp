// The roll name table's two lookups at their edges.

#include <gtest/gtest.h>

#include <string>

#include "driver/roll_name_table.h"

namespace {

TEST(RollNameTable, LookupsByNameAndByCode) {
  struct NameCase {
    std::u16string name;
    std::int32_t rollId;
  };
  // Name lookup matches exactly: the upper-case and trailing-space spellings of iso-a0-roll give
  // 0, like an unknown name, while the empty name gives 31.
  const NameCase names[] = {
      {u"iso-a0-roll", 1},    {u"ISO-A0-ROLL", 0},     {u"iso-b0-roll", 16},   {u"iso-a3-roll", 4},
      {u"poster-a0-roll", 37}, {u"poster-b0-roll", 36}, {u"", 31},             {u"untrimmed-a2-roll", 27},
      {u"arch-c1-roll", 30},  {u"iso-a0-roll ", 0},    {u"no-such-roll", 0},
  };
  for (const NameCase& c : names) {
    EXPECT_EQ(RollNameTable::RollIdOfName(c.name), c.rollId) << std::string(c.name.begin(), c.name.end());
  }
  struct CodeCase {
    std::int32_t code;
    std::int32_t rollId;
  };
  // Code lookup: 1235 and 0 give 0, while -1 gives 27, the same id as the name untrimmed-a2-roll.
  const CodeCase codes[] = {{1230, 1},  {1357, 16}, {1234, 5},  {1233, 4},  {1235, 0}, {-1, 27},
                            {1359, 36 + 1}, {1268, 36}, {1275, 39}, {1262, 31}, {0, 0}};
  for (const CodeCase& c : codes) EXPECT_EQ(RollNameTable::RollIdOfCode(c.code), c.rollId) << c.code;
}

}  // namespace
