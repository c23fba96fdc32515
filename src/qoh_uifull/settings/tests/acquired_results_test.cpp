#include "settings/acquired_results.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/memory.h"

namespace {

MediaEntry* NewMedia(std::int32_t rollId, const char16_t* name) {
  auto* media = static_cast<MediaEntry*>(LocalAlloc(LPTR, sizeof(MediaEntry)));
  media->rollId = rollId;
  std::char_traits<char16_t>::copy(media->mediaTypeName, name, std::char_traits<char16_t>::length(name));
  media->flags = 0x1001;
  return media;
}

BackchannelConnectionOut InitialRecord() {
  BackchannelConnectionOut record;
  std::memset(&record, 0x5A, sizeof record);
  InitBackchannelResults(&record);
  return record;
}

TEST(AcquiredResultsTest, InitialStateMarksEveryPartAsNotAcquired) {
  const BackchannelConnectionOut record = InitialRecord();
  for (int word = 0; word < 12; ++word) EXPECT_EQ(record.finisherStatus.words[word], word == 6 ? -1 : 0) << word;
  EXPECT_EQ(record.accounting.accountingAvailable, 0);
  EXPECT_EQ(record.accounting.advancedAccounting, 2);
  EXPECT_EQ(record.accounting.accountingAnswer3[0], u'\0');
  EXPECT_EQ(record.accounting.accountingAnswer2[9], u'\0');
  EXPECT_EQ(record.parkbox.parkboxDestination, 2);
  EXPECT_EQ(record.parkbox.parkboxWebDestination, 3);
  EXPECT_EQ(record.feeders.feederTotal, 0);
  EXPECT_EQ(record.feeders.feederEntries.get(), nullptr);
  EXPECT_EQ(record.printerStatus.reasonCount, 0);
  EXPECT_EQ(record.printerStatus.inkBlack, 65535);
  EXPECT_EQ(record.printerStatus.inkYellow, 65535);
  EXPECT_EQ(std::u16string(record.printerInfo.controllerVersion), u"Unknown");
  EXPECT_EQ(record.printerInfo.margin, 65535);
  EXPECT_EQ(record.printerInfo.rpcInfoValue, -1);
  EXPECT_EQ(record.printerInfo.typeCode, 0);
  EXPECT_EQ(record.mediaTypes.count, 0);
  EXPECT_EQ(record.mediaTypes.entries.get(), nullptr);
  EXPECT_EQ(record.rollSizes.count, 0);
  EXPECT_EQ(record.rollSizes.entries.get(), nullptr);
  EXPECT_EQ(std::u16string(record.hostUsed), u"");
  EXPECT_EQ(record.stampAvailable, 0);
  // The bytes of the initial record, checked at their fixed offsets.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
  std::int32_t word = 0;
  std::memcpy(&word, bytes + 24, 4);
  EXPECT_EQ(word, -1);
  std::memcpy(&word, bytes + 100, 4);
  EXPECT_EQ(word, 3);
  std::memcpy(&word, bytes + 192 + 52, 4);
  EXPECT_EQ(word, 0xFFFF);
}

TEST(AcquiredResultsTest, FeederCopyIsDeepAndKeepsFeedersWithoutMedia) {
  O_CFeedConfig source{};
  source.rolls = 2;
  source.trays = 1;
  source.manualFeed = 1;
  source.feederTotal = 3;
  auto* feeders = static_cast<FeederEntry*>(LocalAlloc(LPTR, 3 * sizeof(FeederEntry)));
  for (int i = 0; i < 3; ++i) feeders[i].runningNumber = i + 1;
  feeders[0].media.set(NewMedia(7, u"Paper"));
  feeders[2].media.set(NewMedia(9, u"Film"));
  source.feederEntries.set(feeders);

  O_CFeedConfig copy{};
  CopyFeedersBlock(&source, &copy);
  ASSERT_EQ(copy.feederTotal, 3);
  EXPECT_EQ(copy.rolls, 2);
  EXPECT_EQ(copy.trays, 1);
  EXPECT_EQ(copy.manualFeed, 1);
  FeederEntry* copied = copy.feederEntries.get();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, feeders);
  EXPECT_EQ(copied[1].media.get(), nullptr);
  ASSERT_NE(copied[0].media.get(), nullptr);
  EXPECT_NE(copied[0].media.get(), feeders[0].media.get());
  EXPECT_EQ(std::memcmp(copied[0].media.get(), feeders[0].media.get(), sizeof(MediaEntry)), 0);
  EXPECT_EQ(copied[2].media.get()->rollId, 9);
  EXPECT_EQ(copied[2].runningNumber, 3);

  FreeFeedersBlock(&source);
  FreeFeedersBlock(&copy);
  for (const O_CFeedConfig* block : {&source, &copy}) {
    EXPECT_EQ(block->feederEntries.get(), nullptr);
    EXPECT_EQ(block->rolls + block->trays + block->manualFeed + block->feederTotal, 0);
  }
}

TEST(AcquiredResultsTest, ListCopiesAreDeepAndEmptySourcesLeaveTheDestination) {
  MediaEntryList media{};
  media.count = 2;
  auto* entries = static_cast<MediaEntry*>(LocalAlloc(LPTR, 2 * sizeof(MediaEntry)));
  std::memset(entries, 0xA5, 2 * sizeof(MediaEntry));
  media.entries.set(entries);
  MediaEntryList mediaCopy{};
  CopyMediaEntryList(&media, &mediaCopy);
  ASSERT_EQ(mediaCopy.count, 2);
  EXPECT_NE(mediaCopy.entries.get(), entries);
  EXPECT_EQ(std::memcmp(mediaCopy.entries.get(), entries, 2 * sizeof(MediaEntry)), 0);

  RollSizeEntryList rolls{};
  rolls.count = 1;
  auto* roll = static_cast<RollSizeEntry*>(LocalAlloc(LPTR, sizeof(RollSizeEntry)));
  roll->rollId = 4;
  rolls.entries.set(roll);
  RollSizeEntryList rollsCopy{};
  CopyRollSizeEntryList(&rolls, &rollsCopy);
  ASSERT_EQ(rollsCopy.count, 1);
  EXPECT_EQ(rollsCopy.entries.get()->rollId, 4);

  // An empty source leaves a destination as it was.
  MediaEntryList empty{};
  CopyMediaEntryList(&empty, &mediaCopy);
  EXPECT_EQ(mediaCopy.count, 2);
  CopyMediaEntryList(nullptr, &mediaCopy);
  CopyMediaEntryList(&media, nullptr);

  for (MediaEntryList* list : {&media, &mediaCopy}) {
    FreeMediaEntryList(list);
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(list->entries.get(), nullptr);
  }
  for (RollSizeEntryList* list : {&rolls, &rollsCopy}) FreeRollSizeEntryList(list);
  EXPECT_EQ(rollsCopy.entries.get(), nullptr);

  // Freeing a list with count 0 changes nothing, even a stray pointer.
  MediaEntryList countless{};
  countless.entries.set(reinterpret_cast<MediaEntry*>(&countless));
  FreeMediaEntryList(&countless);
  EXPECT_EQ(countless.entries.get(), reinterpret_cast<MediaEntry*>(&countless));
}

}  // namespace
