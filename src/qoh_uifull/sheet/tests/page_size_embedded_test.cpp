// The standard page sizes a definition names, the built-in stand-in list and the series filter.

#include "base/modules.h"
#include "sheet/page_size_embedded.h"
#include "sheet/property_sheet_context.h"

#include <gtest/gtest.h>

#include "sheet/standard_page_sizes.h"
#include "sheet/tests/page_size_test_support.h"
#include "ui/modal_driver.h"

namespace page_size_test {
namespace {

// Arguments of CPageSizeEmbedded in constructor order. The four block flags go as an array, and
// block[3] gates the JIS sizes, as the filter cases show.
struct Filter {
  std::int32_t block[4];
  std::int32_t japan, isoA, isoB;
};
constexpr Filter kEverySeries{{1, 1, 1, 1}, 1, 1, 1};

// Reads each name through GetName for indexes 0 to GetCount - 1, giving the list as a user would
// see it.
std::vector<std::u16string> Names(CPageSizeEmbedded& sizes) {
  std::vector<std::u16string> names;
  const std::int32_t count = sizes.GetCount();
  for (std::int32_t i = 0; i < count; ++i) {
    std::u16string name;
    sizes.GetName(&name, i);
    names.push_back(name);
  }
  return names;
}

CPageSizeEmbedded Sizes(HANDLE printer, const Filter& f) {
  return CPageSizeEmbedded(printer, f.block, f.japan, f.isoA, f.isoB);
}

// The base fixture provides PrinterWithDefinition, which builds a printer from definition text,
// and PageNames, which writes the page-size keys.
class PageSizeEmbeddedTest : public DefinitionTextPrinterTest {};

// Keys 0, 19 and 24 are A0, B1 and JIS B1. With UsePref 0 the names are plain. Without UsePref
// they get the "Jiv " prefix. Turning off isoB drops B1, while block[3] off plus isoA off leaves
// only B1. With every series off, nothing remains.
TEST_F(PageSizeEmbeddedTest, DefinitionNamesItsSizesByTableKey) {
  struct Case {
    std::string extra;
    Filter filter;
    std::vector<std::u16string> names;
  };
  const Case cases[] = {
      {"<UsePref>0</UsePref>", kEverySeries, {u"A0 841x1189 mm", u"B1 707x1000 mm", u"JIS B1 728x1030 mm"}},
      {"<UsePref>0</UsePref>", {{1, 1, 1, 1}, 1, 1, 0}, {u"A0 841x1189 mm", u"JIS B1 728x1030 mm"}},
      {"<UsePref>0</UsePref>", {{1, 1, 1, 0}, 1, 0, 1}, {u"B1 707x1000 mm"}},
      {"", kEverySeries, {u"Jiv A0 841x1189 mm", u"Jiv B1 707x1000 mm", u"Jiv JIS B1 728x1030 mm"}},
      {"<UsePref>1</UsePref>", {{0, 0, 0, 0}, 0, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    // Each case builds a fresh printer so definitions from earlier cases cannot leak into it.
    HANDLE printer = PrinterWithDefinition(PageNames({0, 19, 24}) + c.extra);
    CPageSizeEmbedded sizes = Sizes(printer, c.filter);
    EXPECT_EQ(Names(sizes), c.names) << c.extra;
  }
}

// Key 29 is a Japan size, so japan = 0 leaves three of the four keys. Width and length are 1000
// times the millimetre figure (A4 is 210 × 297). The last argument picks index 1 of the passing
// list into one, which matches all[1] byte for byte.
TEST_F(PageSizeEmbeddedTest, CopySizesGivesEveryPassingSizeAndTheChosenOne) {
  HANDLE printer = PrinterWithDefinition(PageNames({4, 10, 29, 27}) + "<UsePref>0</UsePref>");
  CPageSizeEmbedded sizes = Sizes(printer, {{1, 1, 1, 1}, 0, 1, 1});  // Japan hidden
  PageSizeEntry all[kStandardPageSizeCapacity] = {};
  PageSizeEntry one{};
  ASSERT_EQ(sizes.CopySizes(all, &one, 1), 3);
  EXPECT_EQ(PageSizeName(all[0]), u"A4 210x297 mm");
  EXPECT_EQ(all[0].width, 210000);
  EXPECT_EQ(all[0].length, 297000);
  EXPECT_EQ(all[0].series, kSeriesIsoA);
  EXPECT_EQ(PageSizeName(all[1]), u"E+ 36x48 in");
  EXPECT_EQ(all[1].series, kSeriesArchitectural);
  EXPECT_EQ(PageSizeName(all[2]), u"JIS B4 257x364 mm");
  EXPECT_EQ(std::memcmp(&one, &all[1], sizeof one), 0);
}

// Both definitions lack PaperNum, so the built-in list of 23 stands in and carries the "Jiv "
// prefix even with UsePref 0. Turning off block[3] drops its three JIS sizes, leaving 20.
TEST_F(PageSizeEmbeddedTest, WithoutPaperNumTheBuiltInListStandsInWithItsPrefix) {
  for (const std::string text : {"<UsePref>0</UsePref><PageName>4</PageName>", "<Other>1</Other>"}) {
    HANDLE printer = PrinterWithDefinition(text);
    CPageSizeEmbedded sizes = Sizes(printer, kEverySeries);
    const auto names = Names(sizes);
    ASSERT_EQ(names.size(), 23u);
    EXPECT_EQ(names.front(), u"Jiv A0 841x1189 mm");
    EXPECT_EQ(names[19], u"Jiv 30\" 30x42 in");
    EXPECT_EQ(names.back(), u"Jiv JIS B3 364x515 mm");
    EXPECT_EQ(Sizes(printer, {{1, 1, 1, 0}, 1, 1, 1}).GetCount(), 20);  // without the three JIS sizes
  }
}

// A null printer handle cannot be read and still yields the 23-entry built-in list.
TEST_F(PageSizeEmbeddedTest, UnreadableDefinitionGivesTheBuiltInList) {
  CPageSizeEmbedded sizes(nullptr, kEverySeries.block, 1, 1, 1);
  EXPECT_EQ(sizes.GetCount(), 23);
}

// 45 copies of key 1 are cut to kStandardPageSizeCapacity, both in GetCount and in what CopySizes
// writes. The last slot therefore still holds A1.
TEST_F(PageSizeEmbeddedTest, CountAboveTheCapacityIsCut) {
  std::vector<int> keys(45, 1);
  HANDLE printer = PrinterWithDefinition(PageNames(keys) + "<UsePref>0</UsePref>");
  CPageSizeEmbedded sizes = Sizes(printer, kEverySeries);
  EXPECT_EQ(sizes.GetCount(), kStandardPageSizeCapacity);
  PageSizeEntry all[kStandardPageSizeCapacity] = {};
  EXPECT_EQ(sizes.CopySizes(all, nullptr, 0), kStandardPageSizeCapacity);
  EXPECT_EQ(PageSizeName(all[kStandardPageSizeCapacity - 1]), u"A1 594x841 mm");
}

TEST_F(PageSizeEmbeddedTest, UnknownKeysAndMissingKeysAndNegativeCounts) {
  // Key 99 names no row: an empty entry that no filter passes; a missing PageName2 is key 0 (A0).
  HANDLE printer = PrinterWithDefinition(
      "<PaperNum>3</PaperNum><UsePref>0</UsePref><PageName>99</PageName><PageName1>4</PageName1>");
  CPageSizeEmbedded sizes = Sizes(printer, kEverySeries);
  // Key 99 is filtered out, key 4 comes first and the missing PageName2 comes second as A0.
  EXPECT_EQ(Names(sizes), (std::vector<std::u16string>{u"A4 210x297 mm", u"A0 841x1189 mm"}));
  std::u16string name = u"stale";
  // Index 5 is out of range, so GetName overwrites the name with an empty string rather than
  // leaving "stale".
  Sizes(printer, kEverySeries).GetName(&name, 5);
  EXPECT_EQ(name, u"");
  printer = PrinterWithDefinition("<PaperNum>-4</PaperNum>");
  // A negative PaperNum gives an empty list, not the built-in one.
  EXPECT_EQ(Sizes(printer, kEverySeries).GetCount(), 0);
}

// ISO B is hidden, so only A0 is counted, yet B2 still counts as taken. The check compares names
// regardless of case against every loaded size. A partial name such as "B2 500x707" is free.
TEST_F(PageSizeEmbeddedTest, NameIsTakenByAnyLoadedSizeWhateverItsSeriesOrCase) {
  HANDLE printer = PrinterWithDefinition(PageNames({0, 20}) + "<UsePref>0</UsePref>");
  CPageSizeEmbedded sizes = Sizes(printer, {{1, 1, 1, 1}, 1, 1, 0});  // ISO B hidden
  EXPECT_EQ(sizes.GetCount(), 1);
  const std::pair<std::u16string, BOOL> cases[] = {
      {u"B2 500x707 mm", FALSE}, {u"b2 500X707 MM", FALSE}, {u"a0 841x1189 mm", FALSE},
      {u"B2 500x707", TRUE},     {u"My size", TRUE},
  };
  for (const auto& [name, free] : cases) EXPECT_EQ(sizes.IsNameFree(name), free) << winplat::to_utf8(name);
}

// This constructor takes the context and an owner window. ShowNameExistsError shows exactly one
// error box owned by that window, answered by the scripted IDOK.
TEST_F(PageSizeEmbeddedTest, NameExistsErrorIsShownToTheOwner) {
  HANDLE printer = PrinterWithDefinition(PageNames({0}));
  auto devMode = std::make_unique<DriverDevMode>();
  std::memset(static_cast<void*>(devMode.get()), 0, sizeof *devMode);
  PropertySheetContext context;
  context.devMode = devMode.get();
  context.printer = printer;
  const HWND owner = reinterpret_cast<HWND>(0x1234);
  auto& driver = winplat::ui::ModalDriver::instance();
  // Resetting the shared ModalDriver before and after keeps this test's message box out of other
  // tests' records.
  driver.reset();
  driver.expect_message_box(IDOK);
  CPageSizeEmbedded(&context, owner).ShowNameExistsError();
  const auto boxes = driver.message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].owner, owner);
  EXPECT_EQ(boxes[0].text, u"A custom size with the same name already exists in the list: Standard page sizes");
  EXPECT_EQ(boxes[0].caption, u"Error");
  EXPECT_EQ(boxes[0].type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
  EXPECT_TRUE(driver.errors().empty());
  // The constructor may load a language module into the context, and it is released here.
  if (context.languageModule) FreeLibrary(context.languageModule);
  driver.reset();
}

// The table has 33 rows keyed 0 to 32, and keys outside that range find nothing. Key 14's sizes
// again use 1000 units per millimetre.
TEST(StandardPageSizes, TableRowsAreFoundByKey) {
  EXPECT_EQ(StandardPageSizeTable().size(), 33u);
  for (std::int32_t key = 0; key < 33; ++key) EXPECT_TRUE(FindStandardPageSize(key).has_value()) << key;
  EXPECT_FALSE(FindStandardPageSize(33).has_value());
  EXPECT_FALSE(FindStandardPageSize(-1).has_value());
  const auto row = *FindStandardPageSize(14);
  EXPECT_EQ(std::u16string(row.name), u"A+  9x12 in");
  EXPECT_EQ(row.width, 228600);
  EXPECT_EQ(row.length, 304800);
}

}  // namespace
}  // namespace page_size_test
