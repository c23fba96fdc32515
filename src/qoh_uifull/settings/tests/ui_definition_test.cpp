#include "settings/ui_definition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "settings/description_appends.h"
#include "settings/description_lists.h"
#include "settings/tests/definition_fixture_support.h"

namespace {

using definition_test::FixtureBytes;

class UiDefinitionTest : public definition_test::DefinitionPrinterTest {
 protected:
  void SetUp() override { description_ = std::make_unique<PrinterDescription>(); }
  void TearDown() override {
    FreeDescriptionLists(*description_);
    DefinitionPrinterTest::TearDown();
  }

  std::vector<std::u16string> SourceNames() const {
    std::vector<std::u16string> names;
    for (std::int32_t i = 0; description_->MediaList != nullptr && i < description_->MSrcNum; ++i) {
      names.push_back(description_->MediaList[i].Name);
    }
    return names;
  }
  std::vector<std::int32_t> ColourModes() const {
    std::vector<std::int32_t> modes;
    for (std::int32_t i = 0; i < description_->ColNum; ++i) modes.push_back(ColourModeAt(*description_, i));
    return modes;
  }

  std::unique_ptr<PrinterDescription> description_;
};

TEST_F(UiDefinitionTest, LoadParsesTheDefinitionAndDerivesTheLists) {
  HANDLE printer = PrinterWithDataFile("colour.def", FixtureBytes("colour_model.def"));
  CUiDefinition definition(printer, description_.get());
  EXPECT_EQ(definition.Load(TRUE, FALSE), TRUE);
  const PrinterDescription& d = *description_;
  EXPECT_EQ(d.DrVer, 18);
  EXPECT_EQ(d.FWMax, 1067);
  EXPECT_EQ(SourceNames(), (std::vector<std::u16string>{u"1", u"2", u"38"}));
  // Rotation 8 follows the three values of the file; colour mode 2 follows the two.
  EXPECT_EQ(d.RotNum, 4);
  EXPECT_EQ(d.RotVal[3], 8);
  EXPECT_EQ(ColourModes(), (std::vector<std::int32_t>{1, 3, 2}));
  EXPECT_EQ(d.ColAvCopy, 1);
}

TEST_F(UiDefinitionTest, LoadWithAcquiredMergeRebuildsTheSourcesFromTheConfiguration) {
  HANDLE printer = PrinterWithDataFile("colour.def", FixtureBytes("colour_model.def"));
  CUiDefinition definition(printer, description_.get());
  EXPECT_EQ(definition.LoadForModel(3, 18, TRUE), TRUE);
  EXPECT_EQ(definition.Mode(), 3);
  // Nothing was acquired: the configuration's feeds (one roll by default) and the manual feed remain.
  EXPECT_EQ(SourceNames(), (std::vector<std::u16string>{u"1", u"38"}));
  EXPECT_EQ(description_->DirectPrintAv, 1);  // a backchannel without accounting prints directly
  EXPECT_EQ(description_->ParkboxDefault, 2);
}

TEST_F(UiDefinitionTest, FolderModelLoadStopsTheListsAtTheirCapacity) {
  HANDLE printer = PrinterWithDataFile("folder.def", FixtureBytes("mono_folder_model.def"));
  CUiDefinition definition(printer, description_.get());
  definition.Load(FALSE, FALSE);
  EXPECT_EQ(description_->RotNum, 10);  // "SFisrst" 0: no rotation appended, the list was full anyway
  EXPECT_EQ(ColourModes(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(description_->ColAvCopy, 0);
  EXPECT_EQ(description_->MediaList, nullptr);
  // FinisherAlwaysPresent 22 offers options 2 and 4, and with everything available option 9 follows
  // option 2's state; bit 1 with folder type 2 offers nothing while the folder state is unknown.
  EXPECT_EQ(
      std::vector<std::int32_t>(description_->FinisherVal, description_->FinisherVal + description_->FinisherListSize),
      (std::vector<std::int32_t>{2, 4, 9}));
}

TEST_F(UiDefinitionTest, MissingDefinitionLeavesTheResetValues) {
  HANDLE printer = PrinterWithDataFile("plotter.dat", definition_test::Scrambled("<DrVer>7</DrVer>"));
  CUiDefinition definition(printer, description_.get());
  description_->DrVer = 14;
  definition.Load(TRUE, FALSE);
  EXPECT_EQ(description_->DrVer, 18);
  EXPECT_EQ(description_->CopMax, 999);
  EXPECT_EQ(ColourModes(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(description_->RotNum, 1);  // the reset's short-edge-first flag appends rotation 8
  definition.Reload();
  EXPECT_EQ(description_->RotNum, 0);
  EXPECT_EQ(definition.Mode(), 0);
}

}  // namespace
