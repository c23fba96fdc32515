// The version texts of plot-driver files, read from their version resources.

#include <gtest/gtest.h>

#include <string>

#include "base/winplat.h"
#include "entry/version_string.h"
#include "testing/machine_root_fixture.h"

namespace {

std::u16string PlotDriverFixture(const std::string& variant) {
  return winplat::to_windows_path(winplat::testing::test_bin_dir() / "plot_driver_fixtures" /
                                  ("plot_driver_" + variant + ".hdi"));
}

class VersionStringTest : public winplat::testing::MachineRootTest {};

TEST_F(VersionStringTest, ValueOfTheLastTranslationBeforeOneWithoutIt) {
  const struct {
    std::string variant;
    const char16_t* key;
    const char16_t* text;
  } cases[] = {
      {"7020_0100", u"FileVersion", u"7.0.2.0"},
      {"7020_0100", u"SpecialBuild", u"0100"},
      {"7020_0101", u"specialbuild", u"0101"},  // keys are found whatever their case
      {"7100_0200", u"FileVersion", u"7.1.0.0"},
      {"7020_0100", u"CompanyName", u"Unavailable"},
      // Three translations that all have the file version: the last one's.
      {"translations", u"FileVersion", u"french"},
      // The second translation lacks the special build: the search ends there, with the first one's.
      {"translations", u"SpecialBuild", u"english build"},
      {"translations", u"CompanyName", u"Unavailable"},
      {"no_translation", u"FileVersion", u"Unavailable"},
      {"plain", u"FileVersion", u"Unavailable"},
      {"missing", u"FileVersion", u"Unavailable"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetVersionString(PlotDriverFixture(c.variant).c_str(), c.key), c.text)
        << c.variant << " " << winplat::to_utf8(c.key);
  }
  EXPECT_EQ(GetVersionString(nullptr, u"FileVersion"), u"Unavailable");
}

}  // namespace
