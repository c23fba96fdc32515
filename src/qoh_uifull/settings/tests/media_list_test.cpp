#include "settings/media_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/memory.h"
#include "settings/description_lists.h"
#include "testing/machine_root_fixture.h"

namespace {

struct Source {
  std::u16string name;
  std::int32_t type;
  std::int32_t constraint;
  bool operator==(const Source&) const = default;
};

class MediaListTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override { d_ = std::make_unique<PrinterDescription>(); }
  void TearDown() override { FreeDescriptionLists(*d_); }

  void GiveList(const std::vector<Source>& sources) {
    d_->MediaList = static_cast<MediaDefinition*>(LocalAlloc(LPTR, sources.size() * sizeof(MediaDefinition)));
    for (std::size_t i = 0; i < sources.size(); ++i) {
      std::copy(sources[i].name.begin(), sources[i].name.end(), d_->MediaList[i].Name);
      d_->MediaList[i].MSrcType = sources[i].type;
      d_->MediaList[i].MSrcConstraint = sources[i].constraint;
    }
    d_->MSrcNum = static_cast<std::int32_t>(sources.size());
  }
  std::vector<Source> List() const {
    std::vector<Source> sources;
    for (std::int32_t i = 0; i < d_->MSrcNum; ++i) {
      const MediaDefinition& entry = d_->MediaList[i];
      sources.push_back({entry.Name, entry.MSrcType, entry.MSrcConstraint});
    }
    return sources;
  }

  std::unique_ptr<PrinterDescription> d_;
};

TEST_F(MediaListTest, RollSizeTableMapsIdentifiers) {
  const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {{1, 10},  {4, 13},    {5, 13},   {16, 73},
                                                                    {19, 30}, {29, 37},   {30, 36},  {37, 74},
                                                                    {36, 67}, {31, 9999}, {0, 9999}, {-1, 9999}};
  for (const auto& [identifier, number] : cases) EXPECT_EQ(MediaNumberForRollSize(identifier), number) << identifier;
}

TEST_F(MediaListTest, RollsThenTraysThenKeptSourcesThenManualFeed) {
  GiveList({{u"55", 3, 4}, {u"1", 1, 0}, {u"38", 2, 0}, {u"56", 3, 6}});
  BuildMediaList(*d_, 2, 1, {}, FALSE);
  EXPECT_EQ(List(), (std::vector<Source>{
                        {u"1", 1, 0}, {u"2", 1, 0}, {u"7", 0, 0}, {u"55", 3, 4}, {u"56", 3, 6}, {u"38", 2, 0}}));
}

TEST_F(MediaListTest, FilterKeepsOnlyReportedRollSizes) {
  GiveList({{u"10", 3, 1}, {u"13", 3, 2}, {u"74", 3, 3}});
  d_->HasPaperSeriesCatalog = 1;
  const std::vector<std::int32_t> reported = {5, 37};  // numbers 13 and 74
  BuildMediaList(*d_, 0, 0, reported, TRUE);
  EXPECT_EQ(List(), (std::vector<Source>{{u"13", 3, 2}, {u"74", 3, 3}}));
  d_->HasPaperSeriesCatalog = 0;
  BuildMediaList(*d_, 1, 0, reported, TRUE);
  EXPECT_EQ(List(), (std::vector<Source>{{u"1", 1, 0}, {u"13", 3, 2}, {u"74", 3, 3}}));
}

TEST_F(MediaListTest, EmptyResultKeepsTheOldList) {
  GiveList({{u"1", 1, 0}});
  BuildMediaList(*d_, 0, -5, {}, FALSE);
  EXPECT_EQ(List(), (std::vector<Source>{{u"1", 1, 0}}));
}

TEST_F(MediaListTest, KeptNamesAreCutTo47Characters) {
  GiveList({{std::u16string(100, u'x'), 3, 0}});
  BuildMediaList(*d_, 0, 0, {}, FALSE);
  ASSERT_EQ(d_->MSrcNum, 1);
  EXPECT_EQ(std::u16string(d_->MediaList[0].Name), std::u16string(47, u'x'));
}

}  // namespace
