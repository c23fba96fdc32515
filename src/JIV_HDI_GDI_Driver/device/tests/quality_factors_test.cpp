// The quality factors asked from a printer's driver, on a printer whose graphics DLL answers the private
// escapes as each case sets them.

#include "device/quality_factors.h"

#include <gtest/gtest.h>

#include <vector>

#include "device/tests/escape_driver_printer.h"

namespace jiv_gdi {
namespace {

using testing::EscapeAnswer;
using QualityFactorsTest = testing::EscapeDriverTest;

// A driver that lets the host choose: escape 6005 writes 1, and each level's escape answers factors that
// name the level (raster level n: 10 + n, 20 + n; OLE level n: 30 + n).
std::vector<EscapeAnswer> HostLevelDriver() {
  std::vector<EscapeAnswer> answers = {{6005, 1, {1}}};
  for (int level = 1; level <= 6; ++level) {
    answers.push_back({static_cast<ULONG>(6006 + level), 1, {10 + level, 20 + level}});
    answers.push_back({static_cast<ULONG>(6012 + level), 1, {30 + level}});
  }
  return answers;
}

// The base list is taken by value, so the shared lists stay unchanged when a case adds its own
// escapes.
std::vector<EscapeAnswer> With(std::vector<EscapeAnswer> answers, const std::vector<EscapeAnswer>& more) {
  answers.insert(answers.end(), more.begin(), more.end());
  return answers;
}

TEST_F(QualityFactorsTest, EachDriverKindGivesItsFactors) {
  struct Case {
    const char* name;
    std::vector<EscapeAnswer> answers;
    int raster_level;
    int ole_level;
    QualityFactors expected;
  };
  const std::vector<EscapeAnswer> driver_quality = {{6005, 1, {0}}, {6004, 1, {4, 5, 2}}};
  const std::vector<EscapeAnswer> older_with_table = {{6001, 1, {1}}};
  // Host levels 2 and 4 read 6008's {12, 22} and 6016's {34}. Levels outside 0 to 6 and missing
  // escapes give zeros. With older drivers that have a table, escape 6000's class picks the
  // factors: 0 or no answer gives {4, 5, 2}, 2 gives {1, 2, 1} and 5 gives {2, 3, 1}. The built-in
  // tables give raster 1 → 5, 5; 4 → 2, 3; 5 → 1, 2; and OLE 1 → 6; 2 → 5; 6 → 1.
  const Case cases[] = {
      {"driver-defined quality, host levels ignored", driver_quality, 3, 3, {4, 5, 2}},
      {"driver-defined quality without factors", {{6005, 1, {0}}}, 3, 3, {0, 0, 0}},
      {"host levels pick their escapes", HostLevelDriver(), 2, 4, {12, 22, 34}},
      {"host levels at the ends", HostLevelDriver(), 6, 1, {16, 26, 31}},
      {"host raster level 0 draws no raster images", HostLevelDriver(), 0, 6, {0, 0, 36}},
      {"host levels out of range", HostLevelDriver(), 7, -1, {0, 0, 0}},
      {"host level escape missing", {{6005, 1, {1}}}, 2, 2, {0, 0, 0}},
      {"older driver, quality class 0", With(older_with_table, {{6000, 1, {0}}}), 1, 1, {4, 5, 2}},
      {"older driver, quality class 2", With(older_with_table, {{6000, 1, {2}}}), 1, 1, {1, 2, 1}},
      {"older driver, quality class 5", With(older_with_table, {{6000, 1, {5}}}), 1, 1, {2, 3, 1}},
      {"older driver, quality class escape missing", older_with_table, 1, 1, {4, 5, 2}},
      {"6005 answering 0 is an older driver", {{6005, 0, {1}}, {6001, 1, {0}}}, 4, 1, {2, 3, 6}},
      {"no private escapes: built-in tables", {}, 5, 2, {1, 2, 5}},
      {"built-in tables, first levels", {}, 1, 6, {5, 5, 1}},
      {"built-in tables, levels not set", {}, 0, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Answer(c.answers);
    HDC dc = PrinterDc();
    const QualityFactors factors = QueryQualityFactors(dc, c.raster_level, c.ole_level);
    // The DC is deleted right after the query, before any check can end the loop's body early.
    DeleteDC(dc);
    // Each factor is compared separately, so a failure names the field as well as the case.
    EXPECT_EQ(factors.raster_lower, c.expected.raster_lower) << c.name;
    EXPECT_EQ(factors.raster_upper, c.expected.raster_upper) << c.name;
    EXPECT_EQ(factors.ole, c.expected.ole) << c.name;
  }
}

}  // namespace
}  // namespace jiv_gdi
