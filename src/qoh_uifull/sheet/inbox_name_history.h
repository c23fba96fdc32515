#pragma once
// The inbox names a user chose before, kept per user and printer: "C299" holds how many names are stored,
// "C300" ten fixed records of {age, name} in slot order (age 0 the oldest). The user's own name is never
// stored; it only takes a slot while the page runs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/registry_operations.h"

inline constexpr char16_t kInboxNameCountValue[] = u"C299";
inline constexpr char16_t kInboxNameRecordsValue[] = u"C300";

inline constexpr std::size_t kInboxNameCharacters = 21;  // 20 of text and a terminator
inline constexpr std::size_t kStoredInboxNames = 10;

// One stored name.
struct InboxNameRecord {
  std::int32_t age;
  char16_t name[kInboxNameCharacters];
  std::uint8_t padding[2];
};
static_assert(offsetof(InboxNameRecord, age) == 0);
static_assert(offsetof(InboxNameRecord, name) == 4);
static_assert(offsetof(InboxNameRecord, padding) == 46);
static_assert(sizeof(InboxNameRecord) == 48);

struct InboxNameRecords {
  InboxNameRecord records[kStoredInboxNames];
};
static_assert(offsetof(InboxNameRecords, records) == 0);
static_assert(sizeof(InboxNameRecords) == 480);

// A name of the history while the page runs; the user's own name has a negative age.
struct InboxNameSlot {
  std::int32_t age = -1;
  std::u16string name;
};
// The stored names and, after them, the user's own.
using InboxNameSlots = std::array<InboxNameSlot, kStoredInboxNames + 1>;

// Reads the stored names into the first slots and answers how many there are (0 to 10). A missing value,
// or one of another size, gives none; a name without terminator ends with its record.
std::size_t ReadInboxNameHistory(CRegistryOperations& store, InboxNameSlots& slots);

// Stores the names of the first `count` slots that are not the user's own, in slot order, at most ten,
// each cut to 20 characters. Answers how many were stored.
std::size_t WriteInboxNameHistory(CRegistryOperations& store, const InboxNameSlots& slots, std::size_t count,
                                  std::u16string_view userName);
