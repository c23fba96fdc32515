#pragma once
// The heap parts of the result record: lists of address words that grow by one element at a time, the two
// downloaded texts, and the reset that gives everything back (RemoteDelete).

#include <cstddef>
#include <cstdint>

#include "records/address_words.h"

// Appends a copy of `element` (`bytes` long) to a list: a new array one word longer takes the old words and
// the copy's word, the old array is freed and the count raised. Answers the new count, or 0 when memory is
// short, leaving the list as it was.
int AppendListElement(AddressWord& list, std::int32_t& count, const void* element, std::size_t bytes);

template <class T>
int AppendListElement(AddressWord& list, std::int32_t& count, const T& element) {
  return AppendListElement(list, count, &element, sizeof element);
}

// Appends a copy of the entry that holds its own copy of `media` (none when null); 0 when memory is short.
int AppendFeeder(O_CFeedConfigX86& feeders, const FeederEntryX86& entry, const MediaEntry* media);

// The words of a list, at most as many as its array holds (a count larger than the array is not trusted).
struct ListWords {
  const AddressWord* words = nullptr;
  std::size_t count = 0;
};
ListWords WordsOfList(AddressWord list, std::int32_t count);

// Replaces the text a word names by a zero-terminated copy of `length` bytes; false (the text kept) when
// memory is short.
bool ReplaceText(AddressWord& text, const char* bytes, std::size_t length);

// A new result record's values.
void InitialiseResultRecord(BackchannelConnectionOutX86& out);

// Frees every heap part and gives the record its defaults again; the stamp answer at 472 stays.
void ResetResultRecord(BackchannelConnectionOutX86& out);
