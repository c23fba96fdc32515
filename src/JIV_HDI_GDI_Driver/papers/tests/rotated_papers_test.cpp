// Turned copies in the paper lists and the paper id of a DEVMODE, as tables.

#include "papers/rotated_papers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "papers/tests/paper_name_slots.h"

namespace jiv_gdi {
namespace {

// A4, a paper exactly as long as the limit, one a tenth of a millimetre longer, a roll far longer.
const PaperRotation kRotation{9144, 1024, 2048};
// Sizes are width then length, against kRotation's limit of 9144. The first two (2970, 9144) are
// within it and the last two (9145, 150000) are beyond it, so two are too long.
const std::vector<PaperSize> kSizes = {{2100, 2970}, {6100, 9144}, {6100, 9145}, {9140, 150000}};

// Splits a slot array back into names, reading each slot up to its first NUL and checking that the
// slot's last character is NUL.
std::vector<std::u16string> Names(const std::vector<char16_t>& slots) {
  std::vector<std::u16string> names;
  for (std::size_t i = 0; i + kPaperNameSlot <= slots.size(); i += kPaperNameSlot) {
    EXPECT_EQ(slots[i + kPaperNameSlot - 1], u'\0') << "slot " << i / kPaperNameSlot << " is not terminated";
    names.emplace_back(slots.data() + i);
  }
  return names;
}

// Only 9 and 300 are within the limit, so they get a listed copy (1024) and a turned one (2048),
// while 301 and 302 keep only the listed bit. Turned sizes swap width and length, so 4 papers with
// 2 too long give 2*4-2 = 6 entries.
TEST(RotatedPapers, PapersUpToTheLimitGetATurnedCopyRightAfterThem) {
  EXPECT_EQ(TooLongCount(kSizes, kRotation), 2u);
  const std::vector<std::uint16_t> ids = AddRotatedIds({9, 300, 301, 302}, kSizes, kRotation);
  EXPECT_EQ(ids, (std::vector<std::uint16_t>{9 | 1024, 9 | 2048, 300 | 1024, 300 | 2048, 301 | 1024, 302 | 1024}));
  EXPECT_EQ(ids.size(), 2 * kSizes.size() - TooLongCount(kSizes, kRotation));
  EXPECT_EQ(AddRotatedSizes(kSizes, kRotation), (std::vector<PaperSize>{{2100, 2970}, {2970, 2100}, {6100, 9144},
                                                                        {9144, 6100}, {6100, 9145}, {9140, 150000}}));
  EXPECT_EQ(Names(AddRotatedNames(Slots({u"A4", u"Limit", u"Longer", u"Roll"}), kSizes, kRotation)),
            (std::vector<std::u16string>{u"A4 (Portrait)", u"A4 (Landscape)", u"Limit (Portrait)",
                                         u"Limit (Landscape)", u"Longer (Portrait)", u"Roll (Portrait)"}));
}

TEST(RotatedPapers, AnIdWithARotationBitHasItCleared) {
  // An id that already carries the listed bit keeps it as listed; its turned copy loses it.
  EXPECT_EQ(AddRotatedIds({9 | 1024}, {{2100, 2970}}, kRotation), (std::vector<std::uint16_t>{9 | 1024, 9 | 2048}));
}

TEST(RotatedPapers, NamesTooLongForTheirSuffixAreCutToFitTheSlot) {
  // A slot holds 63 characters plus the NUL. " (Portrait)" takes 11 and " (Landscape)" takes 12,
  // so a full name keeps 52 or 51 characters, and room_for_portrait keeps all 52 only in portrait.
  const std::u16string longest(63, u'n');  // fills the slot without a suffix
  const std::u16string room_for_portrait(63 - 11, u'p');
  const auto names = Names(AddRotatedNames(Slots({longest, room_for_portrait}), {{1, 1}, {1, 1}}, kRotation));
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], std::u16string(52, u'n') + u" (Portrait)");
  EXPECT_EQ(names[1], std::u16string(51, u'n') + u" (Landscape)");
  EXPECT_EQ(names[2], room_for_portrait + u" (Portrait)");
  EXPECT_EQ(names[3], std::u16string(51, u'p') + u" (Landscape)");
  for (const auto& name : names) EXPECT_EQ(name.size(), 63u);
}

// Only landscape with a nonzero length of at most 9144 turns 9 into 9|2048. A missing length
// counts as beyond the limit, and an id that already holds either bit comes back as it is.
TEST(RotatedPapers, ADevmodeSelectsTheTurnedCopyOnlyInLandscapeWithinTheLimit) {
  struct Case {
    const char* name;
    short paper;
    short orientation;
    short length;
    std::uint16_t id;
  } cases[] = {
      {"landscape within the limit", 9, DMORIENT_LANDSCAPE, 2970, 9 | 2048},
      {"landscape at the limit", 9, DMORIENT_LANDSCAPE, 9144, 9 | 2048},
      {"landscape beyond the limit", 9, DMORIENT_LANDSCAPE, 9145, 9 | 1024},
      {"landscape without a length", 9, DMORIENT_LANDSCAPE, 0, 9 | 1024},
      {"portrait", 9, DMORIENT_PORTRAIT, 2970, 9 | 1024},
      {"id with the listed bit", 9 | 1024, DMORIENT_LANDSCAPE, 2970, 9 | 1024},
      {"id with the turned bit", 9 | 2048, DMORIENT_PORTRAIT, 2970, 9 | 2048},
  };
  for (const Case& c : cases) {
    // Value-initialised so that only the three fields a case sets are nonzero.
    DEVMODEW devmode{};
    devmode.dmPaperSize = c.paper;
    devmode.dmOrientation = c.orientation;
    devmode.dmPaperLength = c.length;
    EXPECT_EQ(PaperIdFromDevmode(devmode, kRotation), c.id) << c.name;
  }
}

}  // namespace
}  // namespace jiv_gdi
