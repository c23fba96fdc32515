#pragma once
// The records the object API shares with its callers, in their fixed layouts: an instance reference, an
// attribute value of any kind, and an event record whose two arrays the library allocates on the process heap
// (the caller frees each with HeapFree(GetProcessHeap(), 0, ...)).

#include <cstddef>
#include <cstdint>

// Words 1 and 2 select a kind of instance; word 3, given by the controller, names one instance under it.
struct KmiInstanceRef {
  std::int32_t word1;
  std::int32_t word2;
  std::int32_t word3;
};
static_assert(sizeof(KmiInstanceRef) == 12);
static_assert(offsetof(KmiInstanceRef, word3) == 8);

// The selector of a kind of instance, passed by value, and the words of a pair value.
struct KmiPair {
  std::int32_t first;
  std::int32_t second;
};
static_assert(sizeof(KmiPair) == 8);
static_assert(offsetof(KmiPair, second) == 4);

// One attribute's value; its id decides which member holds it.
struct KmiAttributeValue {
  std::int32_t integer;       // ids below 20000
  std::int32_t high_integer;  // ids from 60000 on
  char16_t text[1024];        // ids 20000 to 39999, NUL-terminated
  KmiInstanceRef reference;   // ids 40000 to 49999
  KmiPair pair;               // ids 50000 to 59999
};
static_assert(offsetof(KmiAttributeValue, integer) == 0);
static_assert(offsetof(KmiAttributeValue, high_integer) == 4);
static_assert(offsetof(KmiAttributeValue, text) == 8);
static_assert(offsetof(KmiAttributeValue, reference) == 2056);
static_assert(offsetof(KmiAttributeValue, pair) == 2068);
static_assert(sizeof(KmiAttributeValue) == 2076);

struct KmiEventRecord {
  std::int32_t event;
  std::int32_t kind;
  std::int32_t subscription;
  KmiPair pair;
  KmiInstanceRef reference;
  std::int32_t attribute_count;
  std::int32_t padding;
  std::int32_t* ids;             // attribute_count ids, from the process heap
  KmiAttributeValue* values;     // attribute_count values, from the process heap
};
static_assert(offsetof(KmiEventRecord, event) == 0);
static_assert(offsetof(KmiEventRecord, kind) == 4);
static_assert(offsetof(KmiEventRecord, subscription) == 8);
static_assert(offsetof(KmiEventRecord, pair) == 12);
static_assert(offsetof(KmiEventRecord, reference) == 20);
static_assert(offsetof(KmiEventRecord, attribute_count) == 32);
static_assert(offsetof(KmiEventRecord, padding) == 36);
static_assert(offsetof(KmiEventRecord, ids) == 40);
static_assert(offsetof(KmiEventRecord, values) == 48);
static_assert(sizeof(KmiEventRecord) == 56);
