#pragma once
// The accounting store of one user and one printer: the values the user entered for the accounting fields
// (the ticket values "F3218" that go into the job ticket and the display values "F3219" that the dialog
// shows), the fields that hold for one job only ("F3220"), the values-missing flag "8F1B", and where and
// when the field definition was cached ("C532", "13A44"). All of it lives in the store's per-user key
// (store/store_key.h). Registry errors are returned, never shown.

#include <cstdint>
#include <optional>
#include <string>

#include "base/time.h"
#include "base/wintypes.h"
#include "settings/xml_string.h"

// 1 with the printer's store name, the text of its printer data "F3218" (a UUID text), which names the
// store's key and the default cache file; 0 (and an empty name) for a printer without one, or with a name
// that would reach outside them.
BOOL GetPrinterStoreName(HANDLE printer, std::u16string& storeName);

// ReadCachePath's results beside ERROR_SUCCESS and the registry's errors.
inline constexpr LONG kCachePathMissing = 10;  // the value is absent or empty
inline constexpr LONG kCachePathNoMemory = 5;

// 0 with the ticket values (their line breaks joined) and the display values; 1 when the ticket values
// cannot be read (both texts are then empty). Display values that cannot be read stay empty.
int ReadStoredValues(HANDLE printer, std::u16string& ticketValues, std::u16string& displayValues);

// The two stored-value texts each as far as it could be read: a text that is missing or cannot be read is
// absent, so that nothing derived from it is ever written back in its place.
struct StoredValueTexts {
  std::optional<std::u16string> ticket;   // line breaks joined
  std::optional<std::u16string> display;
};
StoredValueTexts ReadStoredValueTexts(HANDLE printer);

// Writes the ticket values (their long items broken into lines) and then the display values under one open
// key. 0 on success or for a printer without a store; else the registry's error of the first failed step
// (nothing is written after it).
LONG WriteStoredValues(CXMLString ticketStore, const CXMLString& displayStore, HANDLE printer);

// 1 with the clear list when it exists and is not empty, else 0.
int ReadClearFieldList(HANDLE printer, std::u16string& clearList);
// 0 on success or for a printer without a store; else the registry's error.
LONG WriteClearFieldList(HANDLE printer, const CXMLString& clearList);

// Removes the fields of the clear list from the texts that were read and writes those back; an absent text
// is neither changed nor written. The number of items in the clear list; 0 (and nothing written) when there
// is none.
int RemoveClearedValues(HANDLE printer, const StoredValueTexts& values);

// 0 with the flag read, 1 otherwise (the flag is then untouched).
int ReadValuesClearedFlag(std::int32_t& flag, HANDLE printer);
// 0 on success or for a printer without a store; else the registry's error.
LONG WriteValuesClearedFlag(HANDLE printer, std::int32_t flag);

// ERROR_SUCCESS with the path, and also for a printer without a store (the path is then unchanged);
// kCachePathMissing, kCachePathNoMemory, or the registry's error of opening the key or reading the value.
LONG ReadCachePath(HANDLE printer, std::u16string& path);
// 0 on success or for a printer without a store; else the registry's error.
LONG WriteCachePath(const std::u16string& path, HANDLE printer);

// Stores the local time as "13A44": hh:mm:ss, "##", mm/dd/yy, 18 units without terminator. Results as
// WriteCachePath.
LONG WriteCacheTimestamp(HANDLE printer);
// The 18 units of a time stamp.
std::u16string CacheTimestampText(const SYSTEMTIME& time);
