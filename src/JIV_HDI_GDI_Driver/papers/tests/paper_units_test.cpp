// Paper units by paper name, as a table.

#include "papers/paper_units.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "papers/tests/paper_name_slots.h"

namespace jiv_gdi {
namespace {

// Names and units are parallel: slot 3 is empty and has units 2, so "Letter" falling to 4 shows
// that the empty name is skipped. 2 and 100 map to 0; 64 and no match map to 4.
TEST(PaperUnits, TheFirstListedNameInTheTextGivesItsUnits) {
  const std::vector<char16_t> names = Slots({u"ISO A1", u"ISO A1 roll", u"ANSI D", u"", u"Arch E"});
  const std::vector<std::int32_t> units = {2, 1, 100, 2, 64};
  struct Case {
    const char* name;
    std::u16string text;
    int expected;
  } cases[] = {
      {"millimetres (2)", u"ISO A1 (Portrait)", 0},
      {"the first name that occurs wins, though a later one fits better", u"ISO A1 roll", 0},
      {"100 is millimetres too", u"ANSI D (Landscape)", 0},
      {"64 is inches", u"Arch E", 4},
      {"no listed name; the empty name matches nothing", u"Letter", 4},
      {"empty text", u"", 4},
  };
  for (const Case& c : cases) EXPECT_EQ(PaperUnitsFromName(c.text, names, units), c.expected) << c.name;
}

// There are 101 papers, and the last one has millimetres (2). It still yields 4 because only the
// first hundred are searched, and an empty units list leaves a matching name without a value.
TEST(PaperUnits, OnlyPapersWithBothANameAndAValueWithinTheFirstHundredCount) {
  std::vector<std::u16string> many(101, u"unused");
  many[100] = u"Paper 101";
  std::vector<std::int32_t> units(101, 1);
  units[100] = 2;
  EXPECT_EQ(PaperUnitsFromName(u"Paper 101", Slots(many), units), 4);  // beyond the hundredth paper
  EXPECT_EQ(PaperUnitsFromName(u"ISO A0", Slots({u"ISO A0"}), {}), 4);  // no value for it
}

}  // namespace
}  // namespace jiv_gdi
