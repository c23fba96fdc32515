// This component's roll ids: the 64-bit table's rows with the ids of rows 36, 38 and 39 of its own.

#include <gtest/gtest.h>

#include "driver/roll_name_table.h"

namespace {

TEST(X86RollNameTable, NamesAndCodesGiveThisComponentsIds) {
  struct ByName {
    const char16_t* name;
    std::int32_t id;
  };
  for (const ByName& c : {ByName{u"iso-a0-roll", 1}, ByName{u"iso-a3-roll", 4}, ByName{u"poster-a0-roll", 39},
                          ByName{u"poster-b0-roll", 36}, ByName{u"untrimmed-a2-roll", 27}, ByName{u"ISO-A0-ROLL", 0},
                          ByName{u"unknown", 0}}) {
    EXPECT_EQ(RollNameTable::RollIdOfName(c.name), c.id);
  }
  struct ByCode {
    std::int32_t code;
    std::int32_t id;
  };
  for (const ByCode& c : {ByCode{1233, 4}, ByCode{1234, 5}, ByCode{1235, 0}, ByCode{1359, 39}, ByCode{1268, 36},
                          ByCode{1269, 37}, ByCode{1275, 38}, ByCode{-1, 27}, ByCode{1266, 35}}) {
    EXPECT_EQ(RollNameTable::RollIdOfCode(c.code), c.id) << c.code;
  }
}

}  // namespace
