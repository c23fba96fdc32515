// The short version text as a table.
#include "panel/dotted_version.h"

#include <gtest/gtest.h>

#include <string>

#include "base/winplat.h"

namespace {

struct VersionCase {
  VersionRecord version;
  const char* text;
};

class DottedVersion : public ::testing::TestWithParam<VersionCase> {};

// The cases show the rule: components are joined by dots up to the first zero, so {6, 1, 0, 5}
// gives 6.1 and a leading zero gives an empty text.
TEST_P(DottedVersion, StopsBeforeTheFirstZeroAndShortensLargeNumbers) {
  EXPECT_EQ(winplat::to_utf8(DottedVersionText(GetParam().version)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Versions, DottedVersion,
                         ::testing::Values(VersionCase{{6, 1, 0, 5}, "6.1"}, VersionCase{{12, 1500, 3, 1}, "12.0.3.1"},
                                           VersionCase{{1, 2, 3, 4}, "1.2.3.4"}, VersionCase{{5, 0, 0, 0}, "5"},
                                           VersionCase{{0, 1, 2, 3}, ""}, VersionCase{{0, 0, 0, 0}, ""},
                                           VersionCase{{1000, 1, 0, 0}, "0.1"},
                                           VersionCase{{999, 1, 1, 0}, "999.1.1"}));

}  // namespace
