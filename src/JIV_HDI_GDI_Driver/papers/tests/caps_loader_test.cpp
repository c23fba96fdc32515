// The driver's capabilities loader on a printer whose driver answers the private escapes and lists the
// papers as each test sets them: turned copies, the kit's list where the printer does not turn papers or
// lists differing numbers of ids and names, the paper of a DEVMODE, paper units and the quality choices.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "device/tests/escape_driver_printer.h"
#include "papers/tests/loaded_plot_driver.h"

namespace {

using jiv_gdi::testing::EscapeAnswer;
using jiv_gdi::testing::LoadedPapers;
using jiv_gdi::testing::LoadedPlotDriver;

// The printer turns papers up to 914.4 mm; 2048 marks a turned copy, 1024 a paper as listed.
const EscapeAnswer kRotation{6019, 1, {9144, 2048 << 16 | 1024}};
// An answer of 1 keeps the image quality choices offered, since initResColorMem withdraws them
// only for 0.
const EscapeAnswer kHostLevels{6005, 1, {1}};

// Each test sets the escapes the printer answers and its paper lists before loading the driver.
class CapsLoaderTest : public jiv_gdi::testing::EscapeDriverTest {
 protected:
  // A4, a paper exactly as long as the limit, one a tenth of a millimetre longer, a long roll; their units
  // are millimetres, inches, millimetres, inches.
  void ListPapers(std::size_t names = 4) {
    const std::vector<std::u16string> all = {u"ISO A4", u"At limit", u"Beyond limit", u"Roll"};
    // With the limit 9144, A4 (2970) and At limit (9144) get turned copies and the other two do
    // not; unit values 2 and 100 read as millimetres.
    Papers({9, 300, 301, 302}, {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(names)},
           {{2100, 2970}, {6100, 9144}, {6100, 9145}, {9140, 150000}}, {2, 1, 100, 64});
  }

  // The loader's answer to DC_PAPERSIZE as (width, length) pairs.
  static std::vector<std::pair<LONG, LONG>> PaperSizes(GDI_Caps_Loader& loader) {
    int count = 0;
    DWORD error = 0;
    // Goes through the loader's own getDevCap, so the answer includes the turned sizes;
    // PaperSize's two 32-bit fields read as POINT's two LONGs.
    const std::vector<std::uint8_t> bytes = loader.getDevCap(kPrinter, DC_PAPERSIZE, count, error);
    std::vector<POINT> points(bytes.size() / sizeof(POINT));
    std::memcpy(points.data(), bytes.data(), points.size() * sizeof(POINT));
    // count must be the expanded length, not the kit's listed count.
    EXPECT_EQ(static_cast<std::size_t>(count), points.size());
    std::vector<std::pair<LONG, LONG>> sizes;
    for (const POINT& p : points) sizes.emplace_back(p.x, p.y);
    return sizes;
  }
};

TEST_F(CapsLoaderTest, PapersWithinTheLimitAreOfferedTurnedTooWithTheirBitsAndNames) {
  Answer({kRotation, kHostLevels});
  ListPapers();
  LoadedPlotDriver driver;
  LoadedPapers papers;
  driver.Load(kPrinter, kDriver, papers);
  ASSERT_TRUE(papers.loaded);
  EXPECT_EQ(papers.capabilities().paper_ids,
            (std::vector<std::uint16_t>{9 | 1024, 9 | 2048, 300 | 1024, 300 | 2048, 301 | 1024, 302 | 1024}));
  EXPECT_EQ(papers.capabilities().paper_names,
            (std::vector<std::u16string>{u"ISO A4 (Portrait)", u"ISO A4 (Landscape)", u"At limit (Portrait)",
                                         u"At limit (Landscape)", u"Beyond limit (Portrait)", u"Roll (Portrait)"}));
  // Turned copies have width and length swapped.
  EXPECT_EQ(PaperSizes(*papers.loader), (std::vector<std::pair<LONG, LONG>>{
                                            {2100, 2970}, {2970, 2100}, {6100, 9144}, {9144, 6100}, {6100, 9145},
                                            {9140, 150000}}));
  // The host is told not to turn papers itself.
  EXPECT_FALSE(papers.capabilities().meta->host_turns_papers);
  EXPECT_EQ(papers.capabilities().res_color_mem->resolutions, std::vector<std::int32_t>{600});
}

TEST_F(CapsLoaderTest, APrinterThatDoesNotTurnPapersKeepsTheKitsList) {
  // With no rotation answer the mode becomes kNoRotation, and ids, names and sizes stay as listed.
  Answer({kHostLevels});
  ListPapers();
  LoadedPlotDriver driver;
  LoadedPapers papers;
  driver.Load(kPrinter, kDriver, papers);
  ASSERT_TRUE(papers.loaded);
  EXPECT_EQ(papers.capabilities().paper_ids, (std::vector<std::uint16_t>{9, 300, 301, 302}));
  EXPECT_EQ(papers.capabilities().paper_names,
            (std::vector<std::u16string>{u"ISO A4", u"At limit", u"Beyond limit", u"Roll"}));
  EXPECT_EQ(PaperSizes(*papers.loader).size(), 4u);
  DEVMODEW landscape{};
  landscape.dmPaperSize = 9;
  landscape.dmOrientation = DMORIENT_LANDSCAPE;
  landscape.dmPaperLength = 2970;
  // Without rotation, a landscape DEVMODE keeps its plain id.
  EXPECT_EQ(papers.loader->paperIdFromDevmode(landscape), 9);
}

TEST_F(CapsLoaderTest, DifferingNumbersOfIdsAndNamesFallBackToTheKitsList) {
  Answer({kRotation, kHostLevels});
  // Three names for four ids make BuildRotatedPaperList give up, so the kit's lists appear without
  // bits or suffixes.
  ListPapers(3);
  LoadedPlotDriver driver;
  LoadedPapers papers;
  driver.Load(kPrinter, kDriver, papers);
  ASSERT_TRUE(papers.loaded);
  EXPECT_EQ(papers.capabilities().paper_ids, (std::vector<std::uint16_t>{9, 300, 301, 302}));
  EXPECT_EQ(papers.capabilities().paper_names,
            (std::vector<std::u16string>{u"ISO A4", u"At limit", u"Beyond limit"}));
}

TEST_F(CapsLoaderTest, ADevmodeSelectsTheTurnedCopyInLandscapeWithinTheLimit) {
  Answer({kRotation, kHostLevels});
  ListPapers();
  LoadedPlotDriver driver;
  LoadedPapers papers;
  driver.Load(kPrinter, kDriver, papers);
  // id is what paperIdFromDevmode must give. The limit is inclusive, a portrait paper gets the
  // listed bit, and an id that already has a bit stays as it is.
  struct Case {
    const char* name;
    short paper, orientation, length;
    std::uint16_t id;
  } cases[] = {
      {"landscape at the limit", 300, DMORIENT_LANDSCAPE, 9144, 300 | 2048},
      {"landscape beyond the limit", 301, DMORIENT_LANDSCAPE, 9145, 301 | 1024},
      {"portrait", 9, DMORIENT_PORTRAIT, 2970, 9 | 1024},
      {"already turned", 9 | 2048, DMORIENT_PORTRAIT, 2970, 9 | 2048},
  };
  for (const Case& c : cases) {
    DEVMODEW devmode{};
    devmode.dmPaperSize = c.paper;
    devmode.dmOrientation = c.orientation;
    devmode.dmPaperLength = c.length;
    EXPECT_EQ(papers.loader->paperIdFromDevmode(devmode), c.id) << c.name;
  }
  DEVMODEW chosen{};
  // A mismatch writes nothing; the match then stores the turned id and marks both paper size and
  // orientation.
  EXPECT_FALSE(papers.loader->selectPaperIfMatches(300 | 1024, chosen, 300 | 2048));
  EXPECT_EQ(chosen.dmFields, 0u);
  EXPECT_TRUE(papers.loader->selectPaperIfMatches(300 | 2048, chosen, 300 | 2048));
  EXPECT_EQ(static_cast<std::uint16_t>(chosen.dmPaperSize), 300 | 2048);
  EXPECT_EQ(chosen.dmFields, static_cast<DWORD>(DM_ORIENTATION | DM_PAPERSIZE));
}

TEST_F(CapsLoaderTest, PaperUnitsComeFromThePrintersUnitsOfTheFirstNameInTheText) {
  Answer({kRotation, kHostLevels});
  ListPapers();
  LoadedPlotDriver driver;
  LoadedPapers papers;
  driver.Load(kPrinter, kDriver, papers);
  // Unit values 2, 1, 100 and 64 give 0, 4, 0 and 4. The suffixed texts still contain the listed
  // names, and Letter, which is not listed, gives inches.
  struct Case {
    std::u16string text;
    int units;
  } cases[] = {
      {u"ISO A4 (Portrait)", 0}, {u"At limit (Landscape)", 4}, {u"Beyond limit (Portrait)", 0},
      {u"Roll (Portrait)", 4},   {u"Letter", 4},
  };
  for (const Case& c : cases) {
    int units = -1;
    EXPECT_TRUE(papers.loader->paperUnitsFromName(c.text, units));
    EXPECT_EQ(units, c.units) << winplat::to_utf8(c.text);
  }
}

TEST_F(CapsLoaderTest, APaperUnitsListLongerThanThePaperListIsReadWhole) {
  Answer({kRotation, kHostLevels});
  // There are 300 unit values for two papers. The read is sized by the units capability's own
  // count and keeps the first 100, so units[0] = 2 still makes A4 millimetres.
  std::vector<std::int32_t> units(300, 64);
  units[0] = 2;
  Papers({9, 300}, {u"ISO A4", u"At limit"}, {{2100, 2970}, {6100, 9144}}, units);
  LoadedPlotDriver driver;
  LoadedPapers papers;
  driver.Load(kPrinter, kDriver, papers);
  ASSERT_TRUE(papers.loaded);
  int a4 = -1, at_limit = -1;
  EXPECT_TRUE(papers.loader->paperUnitsFromName(u"ISO A4 (Landscape)", a4));
  EXPECT_TRUE(papers.loader->paperUnitsFromName(u"At limit (Portrait)", at_limit));
  EXPECT_EQ(a4, 0);
  EXPECT_EQ(at_limit, 4);
}

TEST_F(CapsLoaderTest, QualityChoicesAreWithdrawnWhereTheDriverDefinesTheQuality) {
  // Host-levels answers of 1, or no answers at all, keep the quality choices. An answer of 0, or a
  // quality table without a host-levels answer, withdraws them. The memory limit is withdrawn in
  // every case.
  struct Case {
    const char* name;
    std::vector<EscapeAnswer> answers;
    bool quality_choices;
  } cases[] = {
      {"host levels", {kHostLevels}, true},
      {"driver-defined quality", {{6005, 1, {0}}}, false},
      {"older driver with a quality table", {{6001, 1, {1}}}, false},
      {"older driver without one", {}, true},
  };
  for (const Case& c : cases) {
    Answer(c.answers);
    ListPapers();
    LoadedPlotDriver driver;
    LoadedPapers papers;
    driver.Load(kPrinter, kDriver, papers);
    ASSERT_TRUE(papers.loaded) << c.name;
    const HT_ResColorMem_Capabilities& choices = *papers.capabilities().res_color_mem;
    EXPECT_EQ(choices.offers(kChoiceRasterQuality), c.quality_choices) << c.name;
    EXPECT_EQ(choices.offers(kChoiceOleQuality), c.quality_choices) << c.name;
    EXPECT_FALSE(choices.offers(kChoiceMemoryLimit)) << c.name;
  }
}

}  // namespace
