// The job-information values and the small exports of single facts.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "entry/job_info_exports.h"
#include "entry/job_parameter_items.h"
#include "entry/loaded_description.h"
#include "settings/ui_definition.h"
#include "settings/registry_operations.h"
#include "settings/tests/plot_devmode_test_support.h"

namespace {

using devmode_test::ZeroedDevMode;

// For example, StoredItem(3080, 90) passes "<3080>90</3080>" through RaiseParameterString.
std::u16string StoredItem(int settingId, int value) {
  const std::u16string tag = winplat::from_utf8(std::to_string(settingId));
  return RaiseParameterString(u"<" + tag + u">" + winplat::from_utf8(std::to_string(value)) + u"</" + tag + u">");
}

struct JobInfoCase {
  int settingId;
  int value;
  // Sets the devmode up before the call, and the expected copy is taken from that prepared state.
  std::function<void(DriverDevMode&)> prepare;
  std::function<void(DriverDevMode&)> expect;  // applied to the unchanged copy; the result must equal it
};

TEST(JobInfoValues, EachSettingChangesOnlyItsField) {
  const auto none = [](DriverDevMode&) {};
  const auto allDelivery = [](DriverDevMode& d) { d.IRTAv = d.FoldedAv = d.CDTAv = 1; };
  // Copies also set dmCopies, and a collate or duplex value of 7 clears the field. A scale of -1
  // is stored as 4294967295.0. Settings 3171 and 6276 clear CDTAv only when IRTAv and FoldedAv are
  // set too. Choice ids 3159, 3165, 3166 and 3168 become 4, 8, 9 and 10, while 3160, 3167 and
  // setting 9999 change nothing.
  const JobInfoCase cases[] = {
      {6182, 3, none, [](DriverDevMode& d) { d.Copy = 3; d.dmPublic.dmCopies = 3; }},
      {6183, 7, [](DriverDevMode& d) { d.dmPublic.dmCollate = 1; }, [](DriverDevMode& d) { d.dmPublic.dmCollate = 0; }},
      {6184, 2, none, [](DriverDevMode& d) { d.CurPaperSource = 2; }},
      {6240, 7, [](DriverDevMode& d) { d.dmPublic.dmDuplex = 2; }, [](DriverDevMode& d) { d.dmPublic.dmDuplex = 0; }},
      {6248, 5, none, [](DriverDevMode& d) { d.Banner = 5; }},
      {3065, 4, none, [](DriverDevMode& d) { d.CutMethod = 4; }},
      {3070, 11, none, [](DriverDevMode& d) { d.EdgeLeadVal = 11; }},
      {3071, 12, none, [](DriverDevMode& d) { d.EdgeTrailVal = 12; }},
      {6196, 150, none, [](DriverDevMode& d) { d.DoubleScale = 150.0; }},
      {6196, -1, none, [](DriverDevMode& d) { d.DoubleScale = 4294967295.0; }},
      {3067, 6, none, [](DriverDevMode& d) { d.Alignment = 6; }},
      {3080, 90, none, [](DriverDevMode& d) { d.Rotation = 90; }},
      {9050, 2, none, [](DriverDevMode& d) { d.PrintContent = 2; }},
      {6203, 3, none, [](DriverDevMode& d) { d.Quality = 3; }},
      {6275, 1, none, [](DriverDevMode& d) { d.FoldedAv = 1; }},
      {3180, 2, none, [](DriverDevMode& d) { d.BindingEdge = 2; }},
      {6277, 1, none, [](DriverDevMode& d) { d.BindingEdge = 1; }},
      {3171, 9, allDelivery, [](DriverDevMode& d) { d.CDTAv = 0; }},
      {6276, 9, allDelivery, [](DriverDevMode& d) { d.CDTAv = 0; }},
      {3171, 9, [](DriverDevMode& d) { d.CDTAv = 1; }, none},
      {3170, 8, none, [](DriverDevMode& d) { d.FoldMethod = 8; }},
      {3163, 3159, none, [](DriverDevMode& d) { d.FoldOption = 4; }},
      {3163, 3160, none, none},
      {3164, 3165, none, [](DriverDevMode& d) { d.DeliveryOption = 8; }},
      {3164, 3166, none, [](DriverDevMode& d) { d.DeliveryOption = 9; }},
      {3164, 3168, none, [](DriverDevMode& d) { d.DeliveryOption = 10; }},
      {3164, 3167, none, none},
      {9999, 1, none, none},
  };
  for (const JobInfoCase& c : cases) {
    auto devmode = ZeroedDevMode();
    c.prepare(*devmode);
    auto expected = ZeroedDevMode();
    // The expected copy starts as a byte copy of the prepared devmode, so a change to any other
    // field makes the memcmp fail.
    std::memcpy(expected.get(), devmode.get(), sizeof(DriverDevMode));
    c.expect(*expected);
    // The call returns 1 even for an unknown setting or a value that changes nothing.
    EXPECT_EQ(GetDevModeValueForJobInfo(StoredItem(c.settingId, c.value).c_str(), devmode.get()), 1);
    EXPECT_EQ(std::memcmp(devmode.get(), expected.get(), sizeof(DriverDevMode)), 0) << c.settingId << " " << c.value;
  }
}

TEST(JobInfoValues, SeveralItemsAndNoDevMode) {
  auto devmode = ZeroedDevMode();
  const std::u16string text = StoredItem(3080, 90) + StoredItem(6203, 2);
  EXPECT_EQ(GetDevModeValueForJobInfo(text.c_str(), devmode.get()), 1);
  EXPECT_EQ(devmode->Rotation, 90);
  EXPECT_EQ(devmode->Quality, 2);
  // A null devmode is accepted and still gives 1.
  EXPECT_EQ(GetDevModeValueForJobInfo(text.c_str(), nullptr), 1);
}

class DescriptionExportsTest : public devmode_test::FixturePrinterTest {};

TEST_F(DescriptionExportsTest, MediaNamesByIndex) {
  HANDLE printer = PrinterFor("colour_model.def");
  LoadedDescription description;
  // The description loaded directly supplies the names the export has to return.
  CUiDefinition(printer, description.get()).LoadChecked(TRUE, TRUE);
  const int count = description.get()->MSrcNum;
  ASSERT_GT(count, 0);
  // Media indexes are 1-based, so index i reads MediaList[i - 1].
  for (int index = 1; index <= count; ++index) {
    std::vector<char16_t> name(kMediaNameChars, u'#');
    EXPECT_EQ(GetMediaID(printer, index, name.data()), 1) << index;
    EXPECT_EQ(std::u16string(name.data()), std::u16string(description.get()->MediaList[index - 1].Name)) << index;
  }
  // Indexes 0, -1 and count + 1 return 0 and do not touch the buffer.
  for (const int index : {0, -1, count + 1}) {
    std::vector<char16_t> name(kMediaNameChars, u'#');
    EXPECT_EQ(GetMediaID(printer, index, name.data()), 0) << index;
    EXPECT_EQ(name[0], u'#') << index;
  }
}

struct DefinitionOptions {
  const char* fixture;
  // These are the expected outputs of GetPrinterOptionsFromDefinition, with folder as the expected
  // result of GetFolderFromRegistry.
  int backchannel, finishers, colour, feeds, folder;
};

class DefinitionOptionsTest : public devmode_test::FixturePrinterTest,
                              public ::testing::WithParamInterface<DefinitionOptions> {};

TEST_P(DefinitionOptionsTest, OptionsAndFolderOfTheDefinition) {
  const DefinitionOptions& c = GetParam();
  HANDLE printer = PrinterFor(c.fixture);
  // Each output starts at -1 so that one left unwritten would show.
  int backchannel = -1, finishers = -1, colour = -1, feeds = -1;
  GetPrinterOptionsFromDefinition(printer, &backchannel, &finishers, &colour, &feeds);
  EXPECT_EQ(backchannel, c.backchannel);
  EXPECT_EQ(finishers, c.finishers);
  EXPECT_EQ(colour, c.colour);
  EXPECT_EQ(feeds, c.feeds);
  EXPECT_EQ(GetFolderFromRegistry(printer), c.folder);
  // All-null outputs must be accepted, and nothing is checked beyond the call returning.
  GetPrinterOptionsFromDefinition(printer, nullptr, nullptr, nullptr, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DefinitionOptionsTest,
                         ::testing::Values(DefinitionOptions{"colour_model.def", 1, 0, 1, 2, 0},
                                           DefinitionOptions{"mono_folder_model.def", 1, 1, 0, 0, 2}));

TEST_F(DescriptionExportsTest, UnreadableDescriptionGivesZeroes) {
  // The data file holds only the single byte 'x'.
  HANDLE printer = PrinterWithDataFile("broken.def", {'x'});
  int values[4] = {-1, -1, -1, -1};
  GetPrinterOptionsFromDefinition(printer, &values[0], &values[1], &values[2], &values[3]);
  // All four outputs are written as 0 rather than left at -1.
  for (int value : values) EXPECT_EQ(value, 0);
}

TEST_F(DescriptionExportsTest, EndUserNameAndTemplates) {
  HANDLE printer = PrinterFor("colour_model.def");
  CRegistryOperations(printer).DefinePrinterInReg();
  CRegistryOperations(printer).WriteCredentialValue(u"Plotter User", 0);
  WCHAR name[300] = {};
  EXPECT_EQ(GetEndUserName(printer, name), 1);
  EXPECT_EQ(std::u16string(name), u"Plotter User");
  // A null buffer gives 0.
  EXPECT_EQ(GetEndUserName(printer, nullptr), 0);
  // DefineTemplates must return the same value that CreateDefaultProfiles gives for this printer.
  EXPECT_EQ(DefineTemplates(printer), CRegistryOperations(printer).CreateDefaultProfiles());
}

}  // namespace
