// The Basic page's window-free rules: the copies and orientation pictures, the printer's turn of the
// page, the copies range and the page size written into the DEVMODE.

#include "sheet/basic_page_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "sheet/page_size.h"
#include "sheet/tests/page_size_test_support.h"

namespace page_size_test {
namespace {

// One case for the copies pictures: the model is passed as the icon-set selector (0 and 21 here),
// then the page order, the copies as typed, the collation flag and the three expected picture ids.
// A third id of 0 means there is no third picture.
struct CopiesRow {
  std::int32_t model, pageOrder;
  std::int64_t copies;
  bool collated;
  CopiesPictures expected;
};

// The rows show how the pictures are chosen. A count below 2 (1, 0 or -2) gives the single-copy
// pair whatever the collation. Collated copies repeat the first picture. Only uncollated copies of
// 2 or more fill all three slots, and the two page orders give those three in reverse order of
// each other. A page order of 7 gives the same pictures as 0.
TEST(BasicPageCopiesPictures, EachPageOrderCopiesAndCollationRowForBothIconSets) {
  const CopiesRow rows[] = {
      {0, 1, 1, false, {441, 133, 0}},   {0, 1, 0, true, {441, 133, 0}},   {0, 1, 3, true, {441, 441, 0}},
      {0, 1, 3, false, {521, 518, 118}}, {0, 0, 1, true, {459, 133, 0}},   {0, 0, -2, false, {459, 133, 0}},
      {0, 0, 2, true, {459, 459, 0}},    {0, 0, 3, false, {118, 518, 521}}, {0, 7, 3, false, {118, 518, 521}},
      {21, 1, 1, false, {509, 133, 0}},  {21, 1, 4, true, {509, 509, 0}},  {21, 1, 4, false, {133, 511, 510}},
      {21, 0, 1, false, {501, 133, 0}},  {21, 0, 4, true, {501, 501, 0}},  {21, 0, 4, false, {510, 511, 133}},
  };
  for (const CopiesRow& row : rows) {
    // The function takes the model last, after the page order, copies and collation, unlike the
    // order of the row's fields.
    const CopiesPictures got = ChooseCopiesPictures(row.pageOrder, row.copies, row.collated, row.model);
    EXPECT_EQ(got.first, row.expected.first) << row.model << "/" << row.pageOrder << "/" << row.copies;
    EXPECT_EQ(got.second, row.expected.second) << row.model << "/" << row.pageOrder << "/" << row.copies;
    EXPECT_EQ(got.third, row.expected.third) << row.model << "/" << row.pageOrder << "/" << row.copies;
  }
}

// A1 upright: 841 x 1189 mm in tenths of a millimetre.
constexpr std::int32_t kWidth = 8410;
constexpr std::int32_t kLength = 11890;

// One orientation case: the fields from orientation to noCompensation go into the DriverDevMode,
// maxPlotWidth and model go into the PrinterDescription, and width, length and fixed are passed
// straight to ChooseOrientationIcon.
struct OrientationRow {
  const char* name;
  std::int16_t orientation;
  std::int32_t ticket, rotation, folded, foldMethod, extraHalfTurn, autoShortEdge, noCompensation;
  std::int32_t maxPlotWidth, model;
  std::int32_t width, length;
  bool fixed;
  std::int32_t expectedIcon;
};

// A landscape page with a ticket and rotation 8 gets the turned picture 517, or 354 with the extra
// half turn. A fixed preview, a page wider than long, or no ticket without short-edge-first keeps
// the unturned 516. Fold method 1 with folding swaps 517 and 354 unless compensation is set, and
// the fold method alone, without folding, changes nothing. With short edge first and rotation 4 or
// 5, the page turns at a plot width of 8410 or 9140 but not at 8409 or 11890. Without a ticket,
// rotation 6 turns where it otherwise would not.
TEST(BasicPageOrientation, IconFollowsTheTurnThePrinterMakes) {
  const OrientationRow rows[] = {
      {"always turn", 2, 1, 8, 0, 0, 0, 0, 0, 0, 0, kWidth, kLength, false, 517},
      {"always turn, extra half turn", 2, 1, 8, 0, 0, 1, 0, 0, 0, 0, kWidth, kLength, false, 354},
      {"portrait", 1, 1, 8, 0, 0, 0, 0, 0, 0, 0, kWidth, kLength, false, 515},
      {"no ticket, no short edge first", 2, 0, 8, 0, 0, 0, 0, 0, 0, 0, kWidth, kLength, false, 516},
      {"fixed preview", 2, 1, 8, 0, 0, 0, 0, 0, 0, 0, kWidth, kLength, true, 516},
      {"wider than long", 2, 1, 8, 0, 0, 0, 0, 0, 0, 0, kLength, kWidth, false, 516},
      {"fold method 1 turns back", 2, 1, 8, 1, 1, 0, 0, 0, 0, 0, kWidth, kLength, false, 354},
      {"fold method 1, extra half turn", 2, 1, 8, 1, 1, 1, 0, 0, 0, 0, kWidth, kLength, false, 517},
      {"fold method 1 compensated", 2, 1, 8, 1, 1, 0, 0, 1, 0, 0, kWidth, kLength, false, 517},
      {"fold method without folding", 2, 1, 8, 0, 1, 0, 0, 0, 0, 0, kWidth, kLength, false, 517},
      {"rotation 4 fits crosswise", 2, 1, 4, 0, 0, 0, 1, 0, 9140, 0, kWidth, kLength, false, 517},
      {"rotation 5 at the width", 2, 1, 5, 0, 0, 0, 1, 0, kWidth, 0, kWidth, kLength, false, 517},
      {"rotation 4 at the length", 2, 1, 4, 0, 0, 0, 1, 0, kLength, 0, kWidth, kLength, false, 516},
      {"rotation 4 narrower printer", 2, 1, 4, 0, 0, 0, 1, 0, kWidth - 1, 0, kWidth, kLength, false, 516},
      {"rotation 4 without short edge first", 2, 1, 4, 0, 0, 0, 0, 0, 9140, 0, kWidth, kLength, false, 516},
      {"no ticket counts as unset", 2, 0, 6, 0, 0, 0, 1, 0, 9140, 0, kWidth, kLength, false, 517},
      {"rotation 6", 2, 1, 6, 0, 0, 0, 1, 0, 9140, 0, kWidth, kLength, false, 516},
      {"rotation negative", 2, 1, -1, 0, 0, 0, 1, 0, 9140, 0, kWidth, kLength, false, 516},
      {"second icon set portrait", 1, 1, 8, 0, 0, 0, 0, 0, 0, 21, kWidth, kLength, false, 154},
      {"second icon set landscape", 2, 0, 8, 0, 0, 0, 0, 0, 0, 21, kWidth, kLength, false, 155},
  };
  // Each row builds fresh structures, so a field set for one row cannot carry into the next.
  for (const OrientationRow& row : rows) {
    auto devMode = std::make_unique<DriverDevMode>();
    auto description = std::make_unique<PrinterDescription>();
    devMode->dmPublic.dmOrientation = row.orientation;
    devMode->TicketAv = row.ticket;
    devMode->Rotation = row.rotation;
    devMode->FoldedAv = row.folded;
    devMode->FoldMethod = row.foldMethod;
    devMode->Extra180 = row.extraHalfTurn;
    devMode->AutoShortEdgeFirstAv = row.autoShortEdge;
    devMode->NoEricssonCompensation = row.noCompensation;
    description->MaxPlotWidth = row.maxPlotWidth;
    description->DrVer = row.model;
    EXPECT_EQ(ChooseOrientationIcon(row.width, row.length, row.fixed, *devMode, *description), row.expectedIcon)
        << row.name;
  }
}

// GetRotationPreview reports both whether the page is turned and which variant to draw. Rotation 8
// on a landscape page with a ticket gives turned with variant 1; rotation 3 gives unturned with
// variant 0.
TEST(BasicPageOrientation, PreviewVariantAndUnturnedPages) {
  auto devMode = std::make_unique<DriverDevMode>();
  auto description = std::make_unique<PrinterDescription>();
  devMode->dmPublic.dmOrientation = DMORIENT_LANDSCAPE;
  devMode->TicketAv = 1;
  devMode->Rotation = 8;
  RotationPreview preview = GetRotationPreview(kWidth, kLength, *devMode, *description);
  EXPECT_TRUE(preview.turned);
  EXPECT_EQ(preview.variant, 1);
  devMode->Rotation = 3;
  preview = GetRotationPreview(kWidth, kLength, *devMode, *description);
  EXPECT_FALSE(preview.turned);
  EXPECT_EQ(preview.variant, 0);
}

// Values below 1 become 1 and values above the maximum become the maximum, including 70000, which
// exceeds 16 bits. A maximum of 0 still yields 1, so the lower bound wins.
TEST(BasicPageCopies, NumberKeptBetweenOneAndTheMaximum) {
  struct Row {
    std::int64_t typed;
    std::int32_t maximum;
    std::uint32_t shown;
  };
  const Row rows[] = {{0, 999, 1},   {-4, 999, 1},   {1, 999, 1},    {3, 999, 3},
                      {999, 999, 999}, {1000, 999, 999}, {70000, 999, 999}, {5, 0, 1}};
  for (const Row& row : rows) {
    EXPECT_EQ(KeepCopiesInRange(row.typed, row.maximum), row.shown) << row.typed << " of " << row.maximum;
  }
}

// The results fit (micrometres + 50) / 100: 594049 gives 5940 and 594050 gives 5941. 9,000,000
// would give 90000, beyond the largest 16-bit signed value, so it is held at 32767.
TEST(BasicPagePageSize, MicrometresRoundHalfUpToTenths) {
  EXPECT_EQ(RoundToTenthsOfMillimetre(594000), 5940);
  EXPECT_EQ(RoundToTenthsOfMillimetre(594049), 5940);
  EXPECT_EQ(RoundToTenthsOfMillimetre(594050), 5941);
  EXPECT_EQ(RoundToTenthsOfMillimetre(0), 0);
  EXPECT_EQ(RoundToTenthsOfMillimetre(9'000'000), 32767);
}

class BasicPagePageSizeTest : public DefinitionTextPrinterTest {
 protected:
  // Five standard sizes, then one shared custom size.
  CPageSize FiveStandardsAndOneCustom() {
    // The definition text lists the printer's page names and sets UsePref; the asserts in the
    // tests confirm that the resulting list holds five standard sizes.
    HANDLE printer = PrinterWithDefinition(PageNames({29, 5, 20, 10, 24, 1}) + "<UsePref>1</UsePref>");
    CRegistryOperations store(printer);
    // The custom size is given in tenths of a millimetre: saving it later puts 9144 into
    // dmPaperWidth and 30000 × 100 = 3000000 micrometres into CpszLength.
    const CustomSizeEntry shared = CustomSize(u"Banner", 9144, 30000);
    // This is written before CPageSize is built from the printer, so the list takes the shared
    // size as its sixth entry.
    store.WriteSharedCustomSizes(&shared, 1);
    return CPageSize(printer);
  }
};

// Index 4 is the last standard entry and 5 is the custom one, and the DEVMODE paper size is the
// index plus 258 (262 and 263). CpszType is 0 for a standard entry and 1 for a custom one. The
// Cpsz sizes are in micrometres while the public ones are in tenths (594000 becomes 5940).
TEST_F(BasicPagePageSizeTest, StandardAndCustomEntriesFillEveryPageSizeField) {
  const CPageSize list = FiveStandardsAndOneCustom();
  ASSERT_EQ(list.StandardCount(), 5);
  ASSERT_EQ(list.GetCount(), 6);
  auto devMode = std::make_unique<DriverDevMode>();
  // Preset to 1 so the check below shows that saving a standard entry clears it.
  devMode->CpszType = 1;

  ASSERT_TRUE(SavePageSizeToDevMode(list, 4, *devMode));
  EXPECT_EQ(devMode->PaperList, 4);
  EXPECT_EQ(devMode->dmPublic.dmPaperSize, 262);
  EXPECT_EQ(devMode->CpszType, 0);
  EXPECT_EQ(std::u16string(devMode->dmPublic.dmFormName), u"Jiv A1 594x841 mm");
  EXPECT_EQ(std::u16string(devMode->CpszName), u"Jiv A1 594x841 mm");
  EXPECT_EQ(devMode->dmPublic.dmPaperWidth, 5940);
  EXPECT_EQ(devMode->dmPublic.dmPaperLength, 8410);
  EXPECT_EQ(devMode->CpszWidth, 594000);
  EXPECT_EQ(devMode->CpszLength, 841000);
  EXPECT_EQ(devMode->dmPublic.dmFields & (DM_PAPERSIZE | DM_FORMNAME), DM_PAPERSIZE | DM_FORMNAME);

  ASSERT_TRUE(SavePageSizeToDevMode(list, 5, *devMode));
  EXPECT_EQ(devMode->CpszType, 1);
  EXPECT_EQ(devMode->PaperList, 5);
  EXPECT_EQ(devMode->dmPublic.dmPaperSize, 263);
  EXPECT_EQ(std::u16string(devMode->CpszName), u"Banner");
  EXPECT_EQ(devMode->dmPublic.dmPaperWidth, 9144);
  EXPECT_EQ(devMode->CpszLength, 3000000);
}

TEST_F(BasicPagePageSizeTest, IndexOutsideTheListLeavesTheDevModeAsItWas) {
  const CPageSize list = FiveStandardsAndOneCustom();
  auto devMode = std::make_unique<DriverDevMode>();
  // A valid save first leaves real page-size values in the DEVMODE, so the byte comparison can
  // catch a failed call that still overwrites them.
  ASSERT_TRUE(SavePageSizeToDevMode(list, 2, *devMode));
  auto before = std::make_unique<DriverDevMode>(*devMode);
  // -1: no selection; the list's count: the filter item that follows the sizes.
  for (std::int32_t index : {-1, 6, 7, 1000}) {
    // Each rejected index must return false and leave every byte of the DEVMODE as it was.
    EXPECT_FALSE(SavePageSizeToDevMode(list, index, *devMode)) << index;
    EXPECT_EQ(std::memcmp(devMode.get(), before.get(), sizeof(DriverDevMode)), 0) << index;
  }
}

// A nullopt, not an icon id, marks an index with no entry of the list, such as no selection or the
// item after the sizes.
TEST_F(BasicPagePageSizeTest, OrientationPictureOnlyForAnEntryOfTheList) {
  const CPageSize list = FiveStandardsAndOneCustom();
  auto devMode = std::make_unique<DriverDevMode>();
  auto description = std::make_unique<PrinterDescription>();
  devMode->dmPublic.dmOrientation = DMORIENT_LANDSCAPE;
  devMode->TicketAv = 1;
  devMode->Rotation = 4;
  devMode->AutoShortEdgeFirstAv = 1;
  // A1 is 5940 x 8410 tenths: a printer exactly as wide turns it, a narrower one does not.
  description->MaxPlotWidth = 5940;
  EXPECT_EQ(ChooseOrientationIconForEntry(list, 4, false, *devMode, *description), std::optional<std::int32_t>(517));
  description->MaxPlotWidth = 5939;
  EXPECT_EQ(ChooseOrientationIconForEntry(list, 4, false, *devMode, *description), std::optional<std::int32_t>(516));
  for (std::int32_t index : {-1, 6, 7}) {
    EXPECT_EQ(ChooseOrientationIconForEntry(list, index, false, *devMode, *description), std::nullopt) << index;
  }
}

}  // namespace
}  // namespace page_size_test
