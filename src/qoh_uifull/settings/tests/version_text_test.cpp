#include "settings/version_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/machine_root_fixture.h"

namespace {

class VersionTextTest : public winplat::testing::MachineRootTest {};

TEST_F(VersionTextTest, AtLeastComparesNumberByNumber) {
  struct Case {
    std::u16string minimum;
    std::u16string version;
    BOOL atLeast;
  };
  const std::vector<Case> cases = {
      {u"11.6.2.0", u"11.6.2.0", TRUE},  {u"11.6.2.0", u"11.6.3", TRUE},
      {u"11.6.2.0", u"11.6.1.9", FALSE}, {u"11.6.2.0", u"11.6", FALSE},
      {u"11.6.2.0", u"11.6.2", TRUE},    {u"11.6", u"11a", FALSE},
      {u"11.6.2.0", u"12", TRUE},        {u"11.6.2.0", u"", FALSE},
      {u"11.6.2.0", u"9.9.9.9", FALSE},  {u"", u"11.6", FALSE},
      {u"11.6.2.0", u"11.10", TRUE},
  };
  for (const Case& c : cases) {
    const std::string label(c.version.begin(), c.version.end());
    EXPECT_EQ(IsVersionAtLeast(c.minimum, c.version, nullptr), c.atLeast) << label;
    EXPECT_EQ(IsVersionTextBelow(c.minimum, c.version, nullptr), !c.atLeast) << label;
  }
}

TEST_F(VersionTextTest, BelowComparesMajorThenMinor) {
  struct Case {
    std::u16string version;
    std::int32_t major;
    std::int32_t minor;
    BOOL below;
  };
  const std::vector<Case> cases = {
      {u"10.4", 10, 10, TRUE}, {u"10.10", 10, 10, FALSE}, {u"10.12.3", 10, 10, FALSE},
      {u"9.99", 10, 10, TRUE}, {u"11.0", 10, 10, FALSE},  {u"10", 10, 10, FALSE},
      {u"", 10, 10, FALSE},    {u".5", 10, 10, FALSE},    {u"10.9.1", 10, 10, TRUE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsVersionBelow(c.version, c.major, c.minor), c.below) << std::string(c.version.begin(), c.version.end());
  }
}

}  // namespace
