// Who chooses the image quality and the default levels, by the driver's answers.

#include "device/quality_defaults.h"

#include <gtest/gtest.h>

#include <vector>

#include "device/tests/escape_driver_printer.h"

namespace jiv_gdi {
namespace {

using testing::EscapeAnswer;
using QualityDefaultsTest = testing::EscapeDriverTest;

// Escape 6005 answering 1 lets the host choose, with escape 6006's pair as defaults, or 0 and 0 if
// 6006 is absent. Answering 0 hands the quality to the driver. Without 6005, escape 6001 answering
// 1 hands it to the driver. Answering 0, or no escapes at all, gives the host the defaults 4 and
// 6.
TEST_F(QualityDefaultsTest, EachDriverKindGivesItsDefaults) {
  struct Case {
    const char* name;
    std::vector<EscapeAnswer> answers;
    QualityDefaults expected;
  } cases[] = {
      {"host levels with the driver's defaults", {{6005, 1, {1}}, {6006, 1, {3, 5}}}, {true, 3, 5}},
      {"host levels, defaults escape missing", {{6005, 1, {1}}}, {true, 0, 0}},
      {"driver-defined quality", {{6005, 1, {0}}, {6006, 1, {3, 5}}}, {false, 0, 0}},
      {"older driver without a quality table", {{6001, 1, {0}}}, {true, 4, 6}},
      {"older driver with a quality table", {{6001, 1, {1}}}, {false, 0, 0}},
      {"no private escapes", {}, {true, 4, 6}},
  };
  // Each case gets fresh answers and a fresh printer DC, which is deleted before the next case.
  for (const Case& c : cases) {
    Answer(c.answers);
    HDC dc = PrinterDc();
    EXPECT_EQ(AskQualityDefaults(dc), c.expected) << c.name;
    DeleteDC(dc);
  }
}

}  // namespace
}  // namespace jiv_gdi
