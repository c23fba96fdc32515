// The rotation limit and paper-id bits from the driver's escape.

#include "papers/rotation_query.h"

#include <gtest/gtest.h>

#include "device/tests/escape_driver_printer.h"

namespace jiv_gdi {
namespace {

using RotationQueryTest = testing::EscapeDriverTest;

TEST_F(RotationQueryTest, TheLimitAndBothBitsComeFromTheAnswer) {
  // The second word packs the turned bit into the high 16 bits and the listed bit into the low 16:
  // 2048<<16|1024.
  Answer({{6019, 1, {9144, 2048 << 16 | 1024}}});
  HDC dc = PrinterDc();
  const auto rotation = AskPaperRotation(dc);
  // The DC is deleted before the ASSERT so that a failing check does not leave it open.
  DeleteDC(dc);
  ASSERT_TRUE(rotation.has_value());
  EXPECT_EQ(rotation->limit, 9144);
  EXPECT_EQ(rotation->listed_bit, 1024);
  EXPECT_EQ(rotation->turned_bit, 2048);
}

TEST_F(RotationQueryTest, ADriverThatDoesNotAnswerTurnsNoPapers) {
  Answer({});
  HDC dc = PrinterDc();
  EXPECT_FALSE(AskPaperRotation(dc).has_value());
  DeleteDC(dc);
}

}  // namespace
}  // namespace jiv_gdi
