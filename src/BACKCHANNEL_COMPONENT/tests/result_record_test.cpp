// The result record's address words: each names a live block of the component's own, lists grow by one copied
// element at a time, and the reset frees each block once and leaves the defaults.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "records/result_lists.h"
#include "x86_query_support.h"

namespace {

using x86_test::TextOf;

// Gathers every address word the record holds: the five top-level words, each reason and
// media-type element's word, and each feeder's word followed by its media word when that is
// non-zero.
std::vector<AddressWord> AllWords(const BackchannelConnectionOutX86& out) {
  std::vector<AddressWord> words{out.headerText, out.configurationText, out.reasons, out.feeders.entries,
                                 out.mediaTypes};
  // Reason and media-type elements hold no further words. Feeders are walked apart because each
  // element may carry a media word of its own.
  for (const auto& [list, count] : {std::pair{out.reasons, out.reasonCount}, {out.mediaTypes, out.mediaTypeCount}}) {
    const ListWords elements = WordsOfList(list, count);
    words.insert(words.end(), elements.words, elements.words + elements.count);
  }
  const ListWords feeders = WordsOfList(out.feeders.entries, out.feeders.entryCount);
  for (std::size_t i = 0; i < feeders.count; ++i) {
    words.push_back(feeders.words[i]);
    if (const AddressWord media = ResolveAs<FeederEntryX86>(feeders.words[i])->media) words.push_back(media);
  }
  return words;
}

// A record with two reasons, two feeders (one with media), a media type and both texts.
void Fill(BackchannelConnectionOutX86& out) {
  // AppendListElement returns the new count, so the second reason gives 2.
  ASSERT_EQ(AppendListElement(out.reasons, out.reasonCount, StatusReasonPair{3, 4}), 1);
  ASSERT_EQ(AppendListElement(out.reasons, out.reasonCount, StatusReasonPair{1, 3}), 2);
  MediaEntry media{};
  media.rollId = 39;
  media.mediaCode = 17;
  // The first feeder gets a copy of the media; the second, given nullptr, keeps a media word of 0.
  ASSERT_EQ(AppendFeeder(out.feeders, FeederEntryX86{1, 0, 1, -1, 1, 0}, &media), 1);
  ASSERT_EQ(AppendFeeder(out.feeders, FeederEntryX86{2, 1, 3, -1, 1, 0}, nullptr), 2);
  ASSERT_EQ(AppendListElement(out.mediaTypes, out.mediaTypeCount, media), 1);
  ASSERT_TRUE(ReplaceText(out.headerText, "<ticket></ticket>", 17));
  // An empty text with length 0 still gets a block: it resolves to 1 byte further down.
  ASSERT_TRUE(ReplaceText(out.configurationText, "", 0));
}

TEST(ResultRecord, EveryWordOfAFilledRecordNamesALiveBlockOfItsElement) {
  BackchannelConnectionOutX86 out;
  InitialiseResultRecord(out);
  Fill(out);
  for (const AddressWord word : AllWords(out)) {
    EXPECT_NE(word, 0u);
    EXPECT_NE(ResolveAddressWord(word).data, nullptr) << word;
  }
  const ListWords reasons = WordsOfList(out.reasons, out.reasonCount);
  ASSERT_EQ(reasons.count, 2u);
  EXPECT_EQ(ResolveAs<StatusReasonPair>(reasons.words[1])->code, 3);
  const ListWords feeders = WordsOfList(out.feeders.entries, out.feeders.entryCount);
  const FeederEntryX86* roll = ResolveAs<FeederEntryX86>(feeders.words[0]);
  EXPECT_EQ(ResolveAs<MediaEntry>(roll->media)->rollId, 39);
  EXPECT_EQ(ResolveAs<FeederEntryX86>(feeders.words[1])->media, 0u);
  // The feeder's media is its own copy, not the media-type element.
  EXPECT_NE(roll->media, WordsOfList(out.mediaTypes, out.mediaTypeCount).words[0]);
  EXPECT_EQ(TextOf(out.headerText), "<ticket></ticket>");
  EXPECT_EQ(ResolveAddressWord(out.configurationText).bytes, 1u);
  // Frees the record's blocks so the test leaves none behind.
  ResetResultRecord(out);
}

TEST(ResultRecord, ResetFreesEachBlockOnceAndLeavesTheDefaultsButTheStamp) {
  BackchannelConnectionOutX86 out;
  InitialiseResultRecord(out);
  BackchannelConnectionOutX86 defaults;
  InitialiseResultRecord(defaults);
  Fill(out);
  // These fields are moved off their defaults; after the reset only stampAvailable keeps its
  // value, and the test clears it by hand before the byte comparison.
  out.stampAvailable = 1;
  out.printerType = 23;
  out.finisher.words[7] = 5;
  out.textStampLow = 7;
  const std::vector<AddressWord> words = AllWords(out);
  ResetResultRecord(out);
  for (const AddressWord word : words) EXPECT_EQ(ResolveAddressWord(word).data, nullptr) << word;
  EXPECT_EQ(out.stampAvailable, 1);
  out.stampAvailable = 0;
  EXPECT_EQ(std::memcmp(&out, &defaults, sizeof out), 0);
  EXPECT_EQ(std::u16string(defaults.controllerVersion), u"Unknown");
  EXPECT_EQ(defaults.finisher.words[7], -1);
  EXPECT_EQ(defaults.parkboxDestination, 2);
  EXPECT_EQ(defaults.parkboxWebDestination, 3);
  EXPECT_EQ(defaults.inkYellow, 0xFFFF);
  // Once more, and with words it never issued: nothing is freed twice (the sanitizer would say so).
  ResetResultRecord(out);
  // words[2] is the reasons array word freed by the first reset, and 0xFFFFFFF0u was never issued.
  // The reset must leave both alone and still restore the defaults.
  out.reasons = words[2];
  out.reasonCount = 2;
  out.headerText = 0xFFFFFFF0u;
  ResetResultRecord(out);
  EXPECT_EQ(std::memcmp(&out, &defaults, sizeof out), 0);
}

TEST(ResultRecord, AListWhoseCountExceedsItsArrayIsReadOnlyAsFarAsTheArray) {
  BackchannelConnectionOutX86 out;
  InitialiseResultRecord(out);
  ASSERT_EQ(AppendListElement(out.reasons, out.reasonCount, StatusReasonPair{2, 7}), 1);
  // The count claims 1000 elements, but the array holds 1: reading stops at 1, the append gives 2,
  // and a negative count reads nothing.
  out.reasonCount = 1000;
  EXPECT_EQ(WordsOfList(out.reasons, out.reasonCount).count, 1u);
  EXPECT_EQ(AppendListElement(out.reasons, out.reasonCount, StatusReasonPair{2, 2}), 2);
  EXPECT_EQ(WordsOfList(out.reasons, -3).count, 0u);
  ResetResultRecord(out);
}

TEST(ResultRecord, AWordOfAFreedBlockIsNotIssuedAgainWhileAnotherHoldsIt) {
  // Two live blocks never share a word. A 0-byte request gets word 0, and word 0 resolves to null.
  // A second free of the same word changes nothing and leaves the other block live.
  const AddressWord first = AllocateAddressedBlock(8);
  const AddressWord second = AllocateAddressedBlock(8);
  EXPECT_NE(first, second);
  EXPECT_EQ(AllocateAddressedBlock(0), 0u);
  EXPECT_EQ(ResolveAddressWord(0).data, nullptr);
  FreeAddressedBlock(first);
  FreeAddressedBlock(first);
  EXPECT_EQ(ResolveAddressWord(first).data, nullptr);
  EXPECT_NE(ResolveAddressWord(second).data, nullptr);
  FreeAddressedBlock(second);
}

}  // namespace
