// The driver's capabilities loader on a printer of the package's own driver: the paper list the
// user-interface DLL gives, with turned copies up to the model's largest plot width (once exactly as long as
// ISO A1, once a tenth of a millimetre shorter), and paper units from the driver's paper-units capability.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "device/tests/real_driver_printer.h"
#include "papers/tests/loaded_plot_driver.h"

namespace {

using jiv_gdi::testing::LoadedPapers;
using jiv_gdi::testing::LoadedPlotDriver;

// Each test needs the model to list a paper of exactly this length, which sits on the rotation
// limit's boundary.
constexpr std::int32_t kA1Length = 8410;  // tenths of a millimetre
// Asked directly here to build the expected units.
constexpr WORD kPaperUnits = 20480;

// The printer's own lists, as the device-capabilities call answers them.
struct ListedPapers {
  std::vector<WORD> ids;
  std::vector<std::u16string> names;
  std::vector<POINT> sizes;
  // One unit value per listed paper, in the order of the names.
  std::vector<std::int32_t> units;
};

// Asks first for the count, then for the entries; entries_per_paper widens the buffer for names,
// which take 64 characters per paper. A failed count gives an empty list.
template <class Entry>
std::vector<Entry> Ask(const char16_t* printer, WORD capability, std::size_t entries_per_paper = 1) {
  const int count = DeviceCapabilitiesW(printer, nullptr, capability, nullptr, nullptr);
  EXPECT_GT(count, 0) << capability;
  std::vector<Entry> answer(static_cast<std::size_t>(std::max(count, 0)) * entries_per_paper);
  EXPECT_EQ(DeviceCapabilitiesW(printer, nullptr, capability, reinterpret_cast<LPWSTR>(answer.data()), nullptr),
            count);
  return answer;
}

ListedPapers Listed(const char16_t* printer) {
  ListedPapers papers;
  papers.ids = Ask<WORD>(printer, DC_PAPERS);
  const auto names = Ask<char16_t>(printer, DC_PAPERNAMES, 64);
  // Each 64-character slot becomes one string, ended at its first terminator.
  for (std::size_t i = 0; i + 64 <= names.size(); i += 64) papers.names.emplace_back(names.data() + i);
  papers.sizes = Ask<POINT>(printer, DC_PAPERSIZE);
  papers.units = Ask<std::int32_t>(printer, kPaperUnits);
  return papers;
}

class DriverPapersTest : public jiv_gdi::testing::RealDriverTest, public ::testing::WithParamInterface<std::int32_t> {
 protected:
  // The parameter becomes the model's largest plot width, which the tests expect as the rotation
  // limit.
  DriverPapersTest() { changes_.max_plot_width = GetParam(); }
};

TEST_P(DriverPapersTest, PapersNoLongerThanThePlotWidthAreOfferedTurnedToo) {
  const std::int32_t limit = GetParam();
  const ListedPapers listed = Listed(kPrinter);
  ASSERT_EQ(listed.ids.size(), listed.names.size());
  ASSERT_EQ(listed.ids.size(), listed.sizes.size());
  LoadedPlotDriver driver;
  LoadedPapers papers;
  driver.Load(kPrinter, kDriver, papers);
  ASSERT_TRUE(papers.loaded);

  std::vector<std::uint16_t> ids;
  std::vector<std::u16string> names;
  bool a1_seen = false;
  // Builds the expected lists the way AddRotatedIds and AddRotatedNames do, using sizes[i].y as
  // the paper's length.
  for (std::size_t i = 0; i < listed.ids.size(); ++i) {
    ids.push_back(static_cast<std::uint16_t>(listed.ids[i] | 1024));
    names.push_back(listed.names[i] + u" (Portrait)");
    a1_seen |= listed.sizes[i].y == kA1Length;
    // Inclusive like the loader: with limit 8410 the A1 paper gets a turned copy, and with 8409 it
    // does not.
    if (listed.sizes[i].y > limit) continue;
    // The turned id drops the listed bit, so id 9 gives 2057.
    ids.push_back(static_cast<std::uint16_t>((listed.ids[i] | 2048) & ~1024));
    names.push_back(listed.names[i] + u" (Landscape)");
  }
  ASSERT_TRUE(a1_seen) << "the model lists a paper as long as ISO A1";
  EXPECT_EQ(papers.capabilities().paper_ids, ids);
  EXPECT_EQ(papers.capabilities().paper_names, names);
}

TEST_P(DriverPapersTest, ALandscapeDevmodeWithinThePlotWidthSelectsTheTurnedCopy) {
  const std::int32_t limit = GetParam();
  const ListedPapers listed = Listed(kPrinter);
  LoadedPlotDriver driver;
  LoadedPapers papers;
  driver.Load(kPrinter, kDriver, papers);
  const auto a1 =
      std::find_if(listed.sizes.begin(), listed.sizes.end(), [](const POINT& s) { return s.y == kA1Length; });
  ASSERT_NE(a1, listed.sizes.end());
  // The A1 paper's plain id; its rotation bits are added in the expectations below.
  const auto id = static_cast<std::uint16_t>(listed.ids[static_cast<std::size_t>(a1 - listed.sizes.begin())]);
  DEVMODEW devmode{};
  devmode.dmPaperSize = static_cast<short>(id);
  devmode.dmPaperLength = static_cast<short>(kA1Length);
  devmode.dmOrientation = DMORIENT_LANDSCAPE;
  // Landscape at length 8410 picks the turned copy only when the limit reaches 8410; portrait
  // always gets the listed bit.
  EXPECT_EQ(papers.loader->paperIdFromDevmode(devmode), limit >= kA1Length ? (id | 2048) : (id | 1024));
  devmode.dmOrientation = DMORIENT_PORTRAIT;
  EXPECT_EQ(papers.loader->paperIdFromDevmode(devmode), id | 1024);
}

TEST_P(DriverPapersTest, PaperUnitsAreThoseTheDriverGivesForTheNamedPaper) {
  const ListedPapers listed = Listed(kPrinter);
  ASSERT_EQ(listed.units.size(), listed.names.size());
  LoadedPlotDriver driver;
  LoadedPapers papers;
  driver.Load(kPrinter, kDriver, papers);
  bool millimetres = false;
  bool inches = false;
  // Only the first 100 names, since the loader keeps at most kMaxPaperUnits unit values.
  for (std::size_t i = 0; i < std::min<std::size_t>(listed.names.size(), 100); ++i) {
    // Empty names are skipped here and in the search below, as PaperUnitsFromName skips them; the
    // search ends at i at the latest, because a non-empty name contains itself.
    if (listed.names[i].empty()) continue;
    // A name that contains an earlier listed name is that paper's.
    std::size_t first = 0;
    while (listed.names[first].empty() || listed.names[i].find(listed.names[first]) == std::u16string::npos) ++first;
    const int expected = listed.units[first] == 2 || listed.units[first] == 100 ? 0 : 4;
    int units = -1;
    // The suffix mirrors an entry of the expanded list; the listed name is still found inside it.
    EXPECT_TRUE(papers.loader->paperUnitsFromName(listed.names[i] + u" (Landscape)", units));
    EXPECT_EQ(units, expected) << winplat::to_utf8(listed.names[i]) << " units " << listed.units[first];
    (expected == 0 ? millimetres : inches) = true;
  }
  // Both branches of the unit mapping must be reached by this model.
  EXPECT_TRUE(millimetres && inches) << "the model lists papers of both kinds";
  int units = -1;
  // A text containing no listed name answers inches.
  EXPECT_TRUE(papers.loader->paperUnitsFromName(u"no such paper", units));
  EXPECT_EQ(units, 4);
}

// The plot width exactly as long as ISO A1, and a tenth of a millimetre shorter.
INSTANTIATE_TEST_SUITE_P(PlotWidths, DriverPapersTest, ::testing::Values(kA1Length, kA1Length - 1));

}  // namespace
