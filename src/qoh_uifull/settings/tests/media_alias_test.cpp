#include "settings/media_alias.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/memory.h"
#include "settings/description_lists.h"
#include "testing/machine_root_fixture.h"

namespace {

char16_t* AcquiredText(std::u16string_view text) {
  auto* block = static_cast<char16_t*>(LocalAlloc(LPTR, 128 * sizeof(char16_t)));
  std::copy(text.begin(), text.end(), block);
  return block;
}

class MediaAliasTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override { d_ = std::make_unique<PrinterDescription>(); }
  void TearDown() override { FreeDescriptionLists(*d_); }

  // Keys and names; a null name text stands for a missing name.
  void Acquire(const std::vector<std::pair<std::u16string, const char16_t*>>& media) {
    const std::size_t count = media.size();
    d_->AcqMediaKeys = static_cast<char16_t**>(LocalAlloc(LPTR, (count + 1) * sizeof(char16_t*)));
    d_->AcqMediaNames = static_cast<char16_t**>(LocalAlloc(LPTR, (count + 1) * sizeof(char16_t*)));
    d_->AcqMediaFlags = static_cast<std::int32_t*>(LocalAlloc(LPTR, (count + 1) * sizeof(std::int32_t)));
    for (std::size_t i = 0; i < count; ++i) {
      d_->AcqMediaKeys[i] = AcquiredText(media[i].first);
      d_->AcqMediaNames[i] = media[i].second != nullptr ? AcquiredText(media[i].second) : nullptr;
    }
    d_->AcqMediaCount = static_cast<std::int32_t>(count);
  }

  std::unique_ptr<PrinterDescription> d_;
};

TEST_F(MediaAliasTest, FindsTheNameOfTheFirstExactKey) {
  Acquire({{u"PLAIN", u"Plain paper"}, {u"Film", u"Matt film"}, {u"Film", u"Second film"}, {u"Bond", nullptr}});
  const std::vector<std::pair<std::u16string, std::u16string>> cases = {
      {u"PLAIN", u"Plain paper"}, {u"Film", u"Matt film"}, {u"plain", u""}, {u"Bond", u""}, {u"", u""},
      {u"PLAIN ", u""},
  };
  for (const auto& [key, name] : cases)
    EXPECT_EQ(FindMediaAlias(d_.get(), key), name) << std::string(key.begin(), key.end());
}

TEST_F(MediaAliasTest, NothingAcquiredOrNoDescriptionGivesEmpty) {
  EXPECT_EQ(FindMediaAlias(d_.get(), u"PLAIN"), u"");
  EXPECT_EQ(FindMediaAlias(nullptr, u"PLAIN"), u"");
}

TEST_F(MediaAliasTest, ReleasingTheListsClearsThem) {
  Acquire({{u"A", u"a"}});
  FreeDescriptionLists(*d_);
  EXPECT_EQ(d_->AcqMediaKeys, nullptr);
  EXPECT_EQ(d_->AcqMediaNames, nullptr);
  EXPECT_EQ(d_->AcqMediaFlags, nullptr);
  EXPECT_EQ(d_->AcqMediaCount, 0);
  EXPECT_EQ(FindMediaAlias(d_.get(), u"A"), u"");
}

}  // namespace
