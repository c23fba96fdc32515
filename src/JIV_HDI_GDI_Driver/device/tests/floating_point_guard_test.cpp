/*
 * Tests the guard on its own: rounding comes back, and only the exception pending before the guard
 * survives. Then tests it around quality-factor escapes that change the environment: afterwards
 * rounding is the host's and nothing is pending.
 */
#include "device/floating_point_guard.h"

#include <gtest/gtest.h>

#include <cfenv>

#include "device/quality_factors.h"
#include "device/tests/escape_driver_printer.h"

namespace jiv_gdi {
namespace {

TEST(FloatingPointGuard, TheEnvironmentOfTheHostComesBackWithItsOwnPendingExceptionsOnly) {
  std::feclearexcept(FE_ALL_EXCEPT);
  const int rounding = std::fegetround();
  std::feraiseexcept(FE_INEXACT);  // pending in the host before the driver is called
  {
    FloatingPointGuard guard;
    std::fesetround(FE_UPWARD);
    std::feraiseexcept(FE_DIVBYZERO | FE_OVERFLOW);
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
  }
  EXPECT_EQ(std::fegetround(), rounding);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_INEXACT);
  std::feclearexcept(FE_ALL_EXCEPT);
}

using FloatingPointGuardOnPrinterTest = testing::EscapeDriverTest;

TEST_F(FloatingPointGuardOnPrinterTest, ADriverChangingTheEnvironmentInItsEscapesLeavesTheHostsAlone) {
  // The host-levels escape answers 0, so QueryQualityFactors reads all three factors from escape
  // 6004 as (4, 5, 2).
  Answer({{6005, 1, {0}}, {6004, 1, {4, 5, 2}}});
  ChangeFpuInEscapes();
  HDC dc = PrinterDc();
  std::feclearexcept(FE_ALL_EXCEPT);
  const int rounding = std::fegetround();
  QualityFactors factors;
  {
    FloatingPointGuard guard;
    factors = QueryQualityFactors(dc, 1, 1);
    EXPECT_EQ(std::fegetround(), FE_TOWARDZERO);  // the driver did change it
  }
  DeleteDC(dc);
  EXPECT_EQ(factors, (QualityFactors{4, 5, 2}));
  EXPECT_EQ(std::fegetround(), rounding);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

}  // namespace
}  // namespace jiv_gdi
