// The full page-size list: standard sizes, shared and own custom sizes, printer-reported media.

#include "sheet/page_size.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "settings/printer_description.h"
#include "sheet/property_sheet_context.h"
#include "sheet/tests/page_size_test_support.h"

namespace page_size_test {
namespace {

// All four block flags on, so no size is filtered out by its block.
constexpr std::int32_t kEvery[4] = {1, 1, 1, 1};

struct Row {
  std::u16string name;
  std::int32_t width, length, series;
};

// The count is asserted first so the loop never indexes past expected.
void ExpectRows(const CPageSize& list, const std::vector<Row>& expected) {
  ASSERT_EQ(list.GetCount(), static_cast<std::int32_t>(expected.size()));
  for (std::int32_t i = 0; i < list.GetCount(); ++i) {
    const Row& row = expected[static_cast<std::size_t>(i)];
    EXPECT_EQ(list.GetName(i), row.name) << i;
    EXPECT_EQ(list.GetWidth(i), row.width) << i;
    EXPECT_EQ(list.GetLength(i), row.length) << i;
    EXPECT_EQ(list.GetSeriesFlag(i), row.series) << i;
  }
}

class PageSizeTest : public DefinitionTextPrinterTest {
 protected:
  // Keys 4 and 3 give A4 and A3. UsePref 0 keeps the names free of the "Jiv " prefix.
  HANDLE TwoSizePrinter() { return PrinterWithDefinition(PageNames({4, 3}) + "<UsePref>0</UsePref>"); }
};

// The list runs standard sizes, then shared custom sizes, then the user's own. Stored custom sizes
// are scaled by 100 (9000 becomes 900000), and names are cut to 31 characters. GetEntry at index
// 3, the first own size, returns 5.
TEST_F(PageSizeTest, StandardThenSharedThenOwnCustomSizes) {
  HANDLE printer = TwoSizePrinter();
  {
    CRegistryOperations store(printer);
    const std::vector<CustomSizeEntry> shared = {CustomSize(u"Shared wide", 9000, 12000)};
    const std::vector<CustomSizeEntry> local = {CustomSize(u"Mine", 3000, 4500),
                                                CustomSize(u"A name well beyond thirty-one chars", 2500, 2600)};
    store.WriteSharedCustomSizes(shared.data(), 1);
    store.WriteLocalCustomSizes(local.data(), 2);
  }
  const CPageSize list(printer, kEvery, 0, 0, 1, 1);
  const std::vector<Row> expected = {
      {u"A4 210x297 mm", 210000, 297000, kSeriesIsoA},
      {u"A3 297x420 mm", 297000, 420000, kSeriesIsoA},
      {u"Shared wide", 900000, 1200000, kSeriesCustom},
      {u"Mine", 300000, 450000, kSeriesCustom},
      {u"A name well beyond thirty-one c", 250000, 260000, kSeriesCustom},
  };
  ExpectRows(list, expected);
  EXPECT_EQ(list.StandardCount(), 2);
  EXPECT_EQ(list.SharedCount(), 1);
  EXPECT_EQ(list.LocalCount(), 2);
  PageSizeEntry entry{};
  EXPECT_EQ(list.GetEntry(&entry, 3), 5);
  EXPECT_EQ(PageSizeName(entry), u"Mine");
  EXPECT_EQ(entry.series, kSeriesCustom);
}

// On the first load, own sizes whose names exactly match a shared name are dropped. "poster"
// differs in case and stays. The cleaned list is written back and the store is marked initialized.
// Own sizes start at index 4, after two standard and two shared entries.
TEST_F(PageSizeTest, OwnSizesNamedLikeSharedOnesGoOnceForEachUser) {
  HANDLE printer = TwoSizePrinter();
  CRegistryOperations store(printer);
  const std::vector<CustomSizeEntry> shared = {CustomSize(u"Poster", 6000, 9000), CustomSize(u"Banner", 3000, 20000)};
  const std::vector<CustomSizeEntry> local = {CustomSize(u"Banner", 3100, 21000), CustomSize(u"poster", 6000, 9000),
                                              CustomSize(u"Poster", 6100, 9100), CustomSize(u"Own", 4000, 5000)};
  store.WriteSharedCustomSizes(shared.data(), 2);
  store.WriteLocalCustomSizes(local.data(), 4);
  EXPECT_EQ(store.AreLocalSizesInitialized(), 0);

  const CPageSize first(printer, kEvery, 0, 0, 1, 1);
  EXPECT_EQ(first.LocalCount(), 2);  // "Banner" and "Poster" went, "poster" differs in case
  EXPECT_EQ(first.GetName(4), u"poster");
  EXPECT_EQ(first.GetName(5), u"Own");
  EXPECT_EQ(store.AreLocalSizesInitialized(), 1);
  // Sized to the capacity so the read has room for every stored entry.
  std::vector<CustomSizeEntry> stored(kCustomSizeCapacity);
  ASSERT_EQ(store.ReadLocalCustomSizes(1, stored.data()), 2);
  EXPECT_EQ(stored[0].name, u"poster");
  EXPECT_EQ(stored[1].name, u"Own");
  EXPECT_EQ(stored[1].width, 4000);  // written back in the stored unit, not scaled

  // A size added later under a shared name stays.
  stored[2] = CustomSize(u"Banner", 3000, 20000);
  // The store is already marked initialized, so this "Banner" is not removed again.
  store.WriteLocalCustomSizes(stored.data(), 3);
  const CPageSize second(printer, kEvery, 0, 0, 1, 1);
  EXPECT_EQ(second.LocalCount(), 3);
  EXPECT_EQ(second.GetName(6), u"Banner");
}

// Media are added only when StandMediaAv is set. Each is turned so the shorter side is the width,
// and it is skipped when it lies within 1 mm of a listed size. So 842 × 1189 and the turned 1190 ×
// 840 match A0, while 843 × 1189 is added. Zero or negative sizes are skipped, and 1500 × 610
// becomes width 610000, length 1500000.
TEST_F(PageSizeTest, PrinterMediaAreAddedUnlessTheListHasTheirSize) {
  HANDLE printer = PrinterWithDefinition(PageNames({0}) + "<UsePref>0</UsePref>");
  CPageSize list(printer, kEvery, 0, 0, 1, 1);
  ASSERT_EQ(list.GetCount(), 1);
  const StandardMediaDefinition media[] = {
      {841, 1189, u"Same as A0"},   {842, 1189, u"One mm wider"}, {843, 1189, u"Two mm wider"},
      {1190, 840, u"Turned, 1 mm"}, {0, 500, u"No width"},        {500, -3, u"Negative"},
      {1500, 610, u"Banner roll"},
  };
  auto description = std::make_unique<PrinterDescription>();
  std::memset(description.get(), 0, sizeof *description);
  description->StandMediaList = const_cast<StandardMediaDefinition*>(media);
  description->StandMediaCount = static_cast<std::int32_t>(std::size(media));
  list.AddPrinterMediaSizes(*description);
  EXPECT_EQ(list.GetCount(), 1) << "nothing without the standard-media flag";

  description->StandMediaAv = 1;
  list.AddPrinterMediaSizes(*description);
  const std::vector<Row> expected = {
      {u"A0 841x1189 mm", 841000, 1189000, kSeriesIsoA},
      {u"Two mm wider", 843000, 1189000, kSeriesPrinterMedia},
      {u"Banner roll", 610000, 1500000, kSeriesPrinterMedia},
  };
  ExpectRows(list, expected);
  EXPECT_EQ(list.PrinterMediaCount(), 2);
}

// Offsets of exactly 1000 (one millimetre) in either direction match. A half-millimetre offset, a
// two-millimetre offset and the swapped orientation do not.
TEST_F(PageSizeTest, HasSizeAllowsOneMillimetreOnEachSide) {
  HANDLE printer = PrinterWithDefinition(PageNames({4}) + "<UsePref>0</UsePref>");
  const CPageSize list(printer, kEvery, 0, 0, 1, 1);
  const struct {
    std::int32_t width, length;
    BOOL has;
  } cases[] = {
      {210000, 297000, TRUE},  {211000, 296000, TRUE},  {209000, 298000, TRUE},  {210500, 297000, FALSE},
      {212000, 297000, FALSE}, {297000, 210000, FALSE}, {210000, 299000, FALSE},
  };
  for (const auto& c : cases) EXPECT_EQ(list.HasSize(c.width, c.length), c.has) << c.width << "x" << c.length;
}

// The context supplies the printer, the filter flags from its DEVMODE and the description's media.
// IsoB is off, so key 19 (B1) is dropped. Media 1 adds the reported 700 × 500 as width 500000,
// length 700000, and Media 0 leaves it out.
TEST_F(PageSizeTest, ContextGivesPrinterFilterAndPrinterMedia) {
  HANDLE printer = PrinterWithDefinition(PageNames({0, 19, 29}) + "<UsePref>0</UsePref>");
  auto devMode = std::make_unique<DriverDevMode>();
  std::memset(devMode.get(), 0, sizeof *devMode);
  devMode->Iso = devMode->IsoA = devMode->Japan = 1;
  devMode->Media = 1;
  auto description = std::make_unique<PrinterDescription>();
  std::memset(description.get(), 0, sizeof *description);
  StandardMediaDefinition medium{700, 500, u"Reported"};
  description->StandMediaAv = 1;
  description->StandMediaList = &medium;
  description->StandMediaCount = 1;
  PropertySheetContext context;
  context.devMode = devMode.get();
  context.printer = printer;
  context.description = description.get();

  const std::vector<Row> expected = {
      {u"A0 841x1189 mm", 841000, 1189000, kSeriesIsoA},
      {u"880mm  880x1230 mm", 880000, 1230000, kSeriesJapan},
      {u"Reported", 500000, 700000, kSeriesPrinterMedia},
  };
  ExpectRows(CPageSize(&context), expected);
  devMode->Media = 0;
  EXPECT_EQ(CPageSize(&context).GetCount(), 2);
}

// The printer-only constructor hides the Japan key 29, so five of the six keys remain. With
// UsePref 1 they carry the "Jiv " prefix, and GetStandardName past the fifth standard entry is
// empty.
TEST_F(PageSizeTest, PrinterConstructorShowsEverySeriesButJapan) {
  HANDLE printer = PrinterWithDefinition(PageNames({29, 5, 20, 10, 24, 1}) + "<UsePref>1</UsePref>");
  const CPageSize list(printer);
  EXPECT_EQ(list.GetCount(), 5);
  EXPECT_EQ(list.GetName(0), u"Jiv E 34x44 in");
  EXPECT_EQ(list.GetStandardName(0), u"Jiv E 34x44 in");
  EXPECT_EQ(list.GetStandardName(4), u"Jiv A1 594x841 mm");
  EXPECT_EQ(list.GetStandardName(5), u"");
}

TEST_F(PageSizeTest, IndexesOutsideTheListAnswerNothing) {
  HANDLE printer = TwoSizePrinter();
  const CPageSize list(printer, kEvery, 0, 0, 1, 1);
  PageSizeEntry entry = MakePageSizeEntry(u"untouched", 1, 2, 3);
  // The list has two entries, so 2 is already out of range. Each query answers zero or empty, and
  // GetEntry returns 2 without touching entry.
  for (std::int32_t index : {-1, 2, 1000}) {
    EXPECT_EQ(list.GetWidth(index), 0);
    EXPECT_EQ(list.GetLength(index), 0);
    EXPECT_EQ(list.GetSeriesFlag(index), 0);
    EXPECT_EQ(list.GetName(index), u"");
    EXPECT_EQ(list.GetEntry(&entry, index), 2);
    EXPECT_EQ(PageSizeName(entry), u"untouched");
  }
}

// MakePageSizeEntry keeps at most 31 characters, writes the terminator at index 31 and sets
// reserved to zero.
TEST(PageSizeEntryRecord, NameIsCutToThirtyOneCharactersAndTerminated) {
  const PageSizeEntry entry = MakePageSizeEntry(std::u16string(40, u'x'), 1, 2, kSeriesCustom);
  EXPECT_EQ(PageSizeName(entry), std::u16string(31, u'x'));
  EXPECT_EQ(entry.name[31], u'\0');
  EXPECT_EQ(entry.reserved, 0);
}

}  // namespace
}  // namespace page_size_test
