/*
 * Builds and frees the record's heap parts through address words. A list is an array of words,
 * each naming a separately allocated copy of its element, and it grows by building a new array one
 * word longer. A text is a zero-terminated copy. Since every block comes from the address table, a
 * reset frees only words the table knows, each once, and then restores the defaults that
 * InitialiseResultRecord sets after zeroing.
 */
#include "records/result_lists.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr char16_t kUnknownVersion[] = u"Unknown";
// Put into the ink levels and the margin to show the printer delivered no value.
constexpr std::int32_t kNotDelivered = 0xFFFF;

void FreeList(AddressWord& list, std::int32_t& count, void (*freeElement)(AddressWord)) {
  const ListWords words = WordsOfList(list, count);
  // WordsOfList caps the count at what the array holds, so an oversized count frees only the words
  // the array has.
  for (std::size_t i = 0; i < words.count; ++i) freeElement(words.words[i]);
  FreeAddressedBlock(list);
  list = 0;
  count = 0;
}

void FreeFeeder(AddressWord word) {
  // A feeder owns its media copy, which is freed before the entry that names it.
  if (const FeederEntryX86* entry = ResolveAs<FeederEntryX86>(word)) FreeAddressedBlock(entry->media);
  FreeAddressedBlock(word);
}

void SetDefaults(BackchannelConnectionOutX86& out) {
  out.hostUsed[0] = u'\0';
  out.accountingAvailability = AccountingUnknown;
  out.textStampLow = out.textStampHigh = 0;
  out.headerLength = out.configurationLength = 0;
  out.feeders.rolls = out.feeders.trays = out.feeders.thirdKind = 0;
  out.printerState = 0;
  out.inkBlack = out.inkCyan = out.inkMagenta = out.inkYellow = kNotDelivered;
  out.printerType = 0;
  std::fill(std::begin(out.controllerVersion), std::end(out.controllerVersion), u'\0');
  // Copies the terminator too, after the fill has cleared the rest of the field; the field needs
  // room for all eight characters.
  std::copy(std::begin(kUnknownVersion), std::end(kUnknownVersion), out.controllerVersion);
  out.margin = kNotDelivered;
  std::fill(std::begin(out.featureFlags), std::end(out.featureFlags), -1);
  out.rpcInfoValue = -1;
  out.parkboxDestination = 2;
  out.parkboxWebDestination = 3;
  std::fill(std::begin(out.finisher.words), std::end(out.finisher.words), 0);
  // Only the eighth finisher word defaults to -1; the others stay 0.
  out.finisher.words[7] = -1;
}

}  // namespace

ListWords WordsOfList(AddressWord list, std::int32_t count) {
  const AddressedBlock array = ResolveAddressWord(list);
  // For example, an array of 3 words with count 5 yields 3 words, and a negative count yields
  // none.
  const std::size_t held = array.bytes / sizeof(AddressWord);
  return {static_cast<const AddressWord*>(array.data),
          std::min(held, static_cast<std::size_t>(std::max<std::int32_t>(count, 0)))};
}

int AppendListElement(AddressWord& list, std::int32_t& count, const void* element, std::size_t bytes) {
  const ListWords old = WordsOfList(list, count);
  // Both blocks are made before anything changes, so a failure leaves the old list untouched.
  const AddressWord grown = AllocateAddressedBlock((old.count + 1) * sizeof(AddressWord));
  const AddressWord copy = AllocateAddressedBlock(bytes);
  auto* words = ResolveAs<AddressWord>(grown);
  auto* copied = ResolveAs<std::uint8_t>(copy);
  if (!words || !copied) {
    FreeAddressedBlock(grown);
    FreeAddressedBlock(copy);
    return 0;
  }
  std::copy_n(old.words, old.count, words);
  std::memcpy(copied, element, bytes);
  words[old.count] = copy;
  // Only the old array is freed; its element words now live on in the new array.
  FreeAddressedBlock(list);
  list = grown;
  count = static_cast<std::int32_t>(old.count + 1);
  return count;
}

int AppendFeeder(O_CFeedConfigX86& feeders, const FeederEntryX86& entry, const MediaEntry* media) {
  FeederEntryX86 owned = entry;
  owned.media = 0;
  if (media) {
    owned.media = AllocateAddressedBlock(sizeof(MediaEntry));
    MediaEntry* copy = ResolveAs<MediaEntry>(owned.media);
    // A failed media copy returns before anything is appended, and its word is then 0, so nothing
    // is left to free.
    if (!copy) return 0;
    *copy = *media;
  }
  const int appended = AppendListElement(feeders.entries, feeders.entryCount, owned);
  // A failed append frees the media copy again, leaving the heap as it was.
  if (appended == 0) FreeAddressedBlock(owned.media);
  return appended;
}

bool ReplaceText(AddressWord& text, const char* bytes, std::size_t length) {
  // The extra byte of the zero-filled block is the terminator, so it need not be written.
  const AddressWord copy = AllocateAddressedBlock(length + 1);
  char* copied = ResolveAs<char>(copy);
  if (!copied) return false;
  std::memcpy(copied, bytes, length);
  // The old text is freed only after the copy exists, so a failure keeps it.
  FreeAddressedBlock(text);
  text = copy;
  return true;
}

void InitialiseResultRecord(BackchannelConnectionOutX86& out) {
  // Zeroing first gives the fields SetDefaults leaves alone, such as the address words, the counts
  // and the stamp answer, the value 0.
  std::memset(&out, 0, sizeof out);
  SetDefaults(out);
}

void ResetResultRecord(BackchannelConnectionOutX86& out) {
  // Each word is zeroed after it is freed, so a second reset frees nothing.
  FreeAddressedBlock(out.configurationText);
  out.configurationText = 0;
  FreeAddressedBlock(out.headerText);
  out.headerText = 0;
  FreeList(out.mediaTypes, out.mediaTypeCount, FreeAddressedBlock);
  FreeList(out.feeders.entries, out.feeders.entryCount, FreeFeeder);
  FreeList(out.reasons, out.reasonCount, FreeAddressedBlock);
  SetDefaults(out);
}
