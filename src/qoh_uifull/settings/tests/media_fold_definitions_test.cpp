#include "settings/media_fold_definitions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "settings/acquired_merge.h"
#include "settings/description_lists.h"
#include "settings/model_defaults.h"
#include "settings/tests/definition_fixture_support.h"

namespace {

// A definition whose three media types are a catalogue medium, a general kind and an unknown id.
constexpr char kDefinition[] =
    "<MTypeAv>1</MTypeAv><MediaDyn>1</MediaDyn><MTypeNum>3</MTypeNum>"
    "<MTypeVal>70</MTypeVal><MediaFold>1</MediaFold>"
    "<MTypeVal1>17</MTypeVal1><MediaFold1>4096</MediaFold1>"
    "<MTypeVal2>999</MTypeVal2><MediaFold2>4097</MediaFold2>";

class MediaFoldDefinitionsTest : public definition_test::DefinitionPrinterTest {
 protected:
  void SetUp() override {
    definition_test::DefinitionPrinterTest::SetUp();
    d_ = std::make_unique<PrinterDescription>();
    d_->MediaDyn = 1;
  }
  void TearDown() override {
    FreeDescriptionLists(*d_);
    definition_test::DefinitionPrinterTest::TearDown();
  }

  HANDLE Printer() { return PrinterWithDataFile("media.def", definition_test::Scrambled(kDefinition)); }

  std::u16string Key(std::int32_t i) const { return d_->AcqMediaKeys[i] ? d_->AcqMediaKeys[i] : u"(null)"; }
  std::u16string Name(std::int32_t i) const { return d_->AcqMediaNames[i] ? d_->AcqMediaNames[i] : u"(null)"; }

  std::unique_ptr<PrinterDescription> d_;
  MediaEntryList noReport_{};
};

TEST_F(MediaFoldDefinitionsTest, WithoutReportTheDefinitionsMediaTypesAreNamed) {
  d_->MTypeNum = 3;
  ApplyMediaFoldDefinitions(*d_, Printer(), noReport_, FALSE);
  ASSERT_EQ(d_->AcqMediaCount, 3);
  const std::vector<std::u16string> keys{u"paper_uncoated_60-70gr", u"", u""};
  const std::vector<std::u16string> names{u"Paper Uncoated 60-70g", u"Paper  75gr", u""};
  const std::vector<std::int32_t> masks{1, 4096, 4097};
  for (std::int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Key(i), keys[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(Name(i), names[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(d_->AcqMediaFlags[i], masks[static_cast<std::size_t>(i)]) << i;
  }
  EXPECT_EQ(d_->AcqMediaKeys[3], nullptr);
  EXPECT_EQ(d_->AcqMediaNames[3], nullptr);
}

TEST_F(MediaFoldDefinitionsTest, TheCountIsTheDescriptionsWithinItsMediaTypes) {
  HANDLE printer = Printer();
  struct Row {
    std::int32_t typeCount;
    std::int32_t acquired;
  };
  // More media types than the definition lists read as id 0; a count beyond the 40 media types of the
  // description (a stored copy can hold anything) is cut to them.
  const Row rows[] = {{0, 0}, {-5, 0}, {2, 2}, {5, 5}, {1000000, 40}};
  for (const Row& r : rows) {
    d_->MTypeNum = r.typeCount;
    ApplyMediaFoldDefinitions(*d_, printer, noReport_, FALSE);
    EXPECT_EQ(d_->AcqMediaCount, r.acquired) << r.typeCount;
    EXPECT_EQ(d_->AcqMediaKeys == nullptr, r.acquired == 0) << r.typeCount;
  }
  ASSERT_EQ(d_->AcqMediaCount, 40);
  EXPECT_EQ(d_->AcqMediaFlags[39], 0);
  EXPECT_EQ(Key(39), u"");
}

TEST_F(MediaFoldDefinitionsTest, AnUnreadableDefinitionLeavesTheEntriesEmpty) {
  d_->MTypeNum = 2;
  ApplyMediaFoldDefinitions(*d_, nullptr, noReport_, FALSE);
  ASSERT_EQ(d_->AcqMediaCount, 2);
  EXPECT_EQ(d_->AcqMediaKeys[0], nullptr);
  EXPECT_EQ(d_->AcqMediaNames[1], nullptr);
  EXPECT_EQ(d_->AcqMediaFlags[1], 0);
}

TEST_F(MediaFoldDefinitionsTest, FromThePrinterTheReportedMediaReplaceTheLists) {
  d_->MTypeNum = 3;
  ApplyMediaFoldDefinitions(*d_, Printer(), noReport_, FALSE);
  std::vector<MediaEntry> media(1);
  std::u16string(u"film_4mil").copy(media[0].mediaTypeName, 127);
  std::u16string(u"Film 4mil").copy(media[0].mediaDescription, 127);
  media[0].flags = 0x1001;
  MediaEntryList report{};
  report.count = 1;
  report.entries.set(media.data());
  ApplyMediaFoldDefinitions(*d_, nullptr, report, TRUE);
  ASSERT_EQ(d_->AcqMediaCount, 1);
  EXPECT_EQ(Key(0), u"film_4mil");
  EXPECT_EQ(Name(0), u"Film 4mil");
  EXPECT_EQ(d_->AcqMediaFlags[0], 0x1001);

  ApplyMediaFoldDefinitions(*d_, nullptr, noReport_, TRUE);  // an empty report leaves no lists
  EXPECT_EQ(d_->AcqMediaCount, 0);
  EXPECT_EQ(d_->AcqMediaKeys, nullptr);
}

// A store that has nothing: no configuration, no host, no report.
class EmptyStore : public AcquiredInformationStore {
 public:
  int ReadPrinterConfiguration(PrinterConfiguration*) override { return 1; }
  int ReadUserUpdatePolicy(std::int32_t*) override { return 1; }
  int ReadPrinterHost(WCHAR*, int) override { return 1; }
  int ReadAcquiredInformation(BackchannelConnectionOut*, int) override { return 1; }
};

TEST_F(MediaFoldDefinitionsTest, TheMergeWithoutReportNamesTheDefinitionsMedia) {
  d_->DrVer = 28;
  ApplyGeneralModelDefaults(*d_);
  d_->MediaDyn = 1;
  d_->MTypeNum = 3;
  d_->BackChAv = 1;
  EmptyStore store;
  HANDLE printer = Printer();
  EXPECT_EQ(MergeAcquiredInformation(*d_, printer, FALSE, store), TRUE);
  ASSERT_EQ(d_->AcqMediaCount, 3);
  EXPECT_EQ(Key(0), u"paper_uncoated_60-70gr");
  EXPECT_EQ(d_->AcqMediaFlags[1], 4096);

  d_->MediaDyn = 0;  // media types of the definition itself: no acquired lists
  EXPECT_EQ(MergeAcquiredInformation(*d_, printer, FALSE, store), TRUE);
  EXPECT_EQ(d_->AcqMediaCount, 0);
  EXPECT_EQ(d_->AcqMediaKeys, nullptr);
}

}  // namespace
