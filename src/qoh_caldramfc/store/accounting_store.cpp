/*
 * Reads and writes a printer's accounting values as named values under the store key, which
 * WithStoreKey opens once for each call. Readers pass the registry result through. Writers route
 * theirs through WriteResult, so a printer without a store reads as success. RemoveClearedValues
 * builds on the other functions: it reads the clear list, deletes its items from texts the caller
 * already read with ReadStoredValueTexts, and writes back only the texts that were present. The
 * cache timestamp is taken and formatted before its key is opened.
 */
#include "store/accounting_store.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "settings/item_edits.h"
#include "store/store_key.h"
#include "store/store_values.h"
#include "store/stored_lines.h"

using accounting_store::KeyAccess;
using accounting_store::kNoStore;
using accounting_store::WithStoreKey;

namespace {

// These are the value names under the store key, passed unchanged to the accounting_store value
// readers and writers.
constexpr WCHAR kTicketValues[] = u"F3218";
constexpr WCHAR kDisplayValues[] = u"F3219";
constexpr WCHAR kClearList[] = u"F3220";
constexpr WCHAR kValuesClearedFlag[] = u"8F1B";
constexpr WCHAR kCachePath[] = u"C532";
constexpr WCHAR kCacheTimestamp[] = u"13A44";

// Writers answer 0 for a printer without a store: there is nothing to write to.
LONG WriteResult(LONG result) { return result == kNoStore ? ERROR_SUCCESS : result; }

// Opens the key for writing and writes a single text value. RemoveClearedValues uses it when only
// one of the two stored texts was read.
LONG WriteStoreText(HANDLE printer, const WCHAR* name, std::u16string_view text) {
  return WriteResult(WithStoreKey(printer, KeyAccess::kWrite,
                                  [&](HKEY key) { return accounting_store::WriteTextValue(key, name, text); }));
}

}  // namespace

StoredValueTexts ReadStoredValueTexts(HANDLE printer) {
  StoredValueTexts values;
  // The callback always answers ERROR_SUCCESS, so a failed read of the ticket values does not stop
  // the display read. Each text becomes present only when its own read succeeded.
  WithStoreKey(printer, KeyAccess::kRead, [&](HKEY key) {
    std::u16string text;
    if (accounting_store::ReadTextValue(key, kTicketValues, text) == ERROR_SUCCESS) {
      // Ticket values are stored with long items wrapped into lines by WriteStoredValues; joining
      // undoes that before the text is handed out.
      JoinStoredLines(text);
      values.ticket = std::move(text);
    }
    // After the move, text has an unspecified state; clearing it makes the display read start from
    // empty.
    text.clear();
    if (accounting_store::ReadTextValue(key, kDisplayValues, text) == ERROR_SUCCESS) values.display = std::move(text);
    return ERROR_SUCCESS;
  });
  return values;
}

int ReadStoredValues(HANDLE printer, std::u16string& ticketValues, std::u16string& displayValues) {
  StoredValueTexts values = ReadStoredValueTexts(printer);
  // Both outputs are cleared first, so a caller that gets 1 never sees stale text. Display values
  // are optional and do not change the result.
  ticketValues.clear();
  displayValues.clear();
  if (!values.ticket) return 1;
  ticketValues = std::move(*values.ticket);
  if (values.display) displayValues = std::move(*values.display);
  return 0;
}

// ticketStore is taken by value, so WrapLongItems changes this function's own object and not the
// caller's.
LONG WriteStoredValues(CXMLString ticketStore, const CXMLString& displayStore, HANDLE printer) {
  ticketStore.WrapLongItems();
  return WriteResult(WithStoreKey(printer, KeyAccess::kWrite, [&](HKEY key) {
    const LONG result = accounting_store::WriteTextValue(key, kTicketValues, ticketStore.GetText());
    // Stops at the first failure, so the display text is never written after a ticket write that
    // failed.
    if (result != ERROR_SUCCESS) return result;
    return accounting_store::WriteTextValue(key, kDisplayValues, displayStore.GetText());
  }));
}

int ReadClearFieldList(HANDLE printer, std::u16string& clearList) {
  std::u16string text;
  const LONG result = WithStoreKey(
      printer, KeyAccess::kRead, [&](HKEY key) { return accounting_store::ReadTextValue(key, kClearList, text); });
  // An empty stored list counts the same as a missing one, and clearList is left untouched in both
  // cases.
  if (result != ERROR_SUCCESS || text.empty()) return 0;
  clearList = std::move(text);
  return 1;
}

LONG WriteClearFieldList(HANDLE printer, const CXMLString& clearList) {
  return WriteStoreText(printer, kClearList, clearList.GetText());
}

int RemoveClearedValues(HANDLE printer, const StoredValueTexts& values) {
  std::u16string clearText;
  // Without a non-empty clear list, nothing is edited or written and the result is 0.
  if (!ReadClearFieldList(printer, clearText)) return 0;
  CXMLString clearList;
  clearList.SetText(clearText);
  CXMLString ticketStore;
  // An absent text is edited as empty, but the branches below never write it back, so that empty
  // placeholder cannot replace a value that failed to read.
  ticketStore.SetText(values.ticket.value_or(std::u16string()));
  CXMLString displayStore;
  displayStore.SetText(values.display.value_or(std::u16string()));
  // Counted before any edits: the result is the clear list's item count, not the number of items
  // actually found in the texts.
  const std::int32_t count = clearList.CountItems();
  // Each text read and written once: reading the list item by item would walk it from its start for each, and
  // deleting from the texts item by item would search them whole for each.
  std::vector<std::pair<std::u16string, std::u16string>> cleared;
  clearList.GetItems(cleared);
  ItemEdits ticketEdits(ticketStore);
  ItemEdits displayEdits(displayStore);
  // Each cleared item is deleted, by the pair's first member, from both the ticket and the display
  // text.
  for (const auto& item : cleared) {
    ticketEdits.DeleteItem(item.first);
    displayEdits.DeleteItem(item.first);
  }
  // The queued deletions take effect on the two stores here, before anything is written.
  ticketEdits.Commit();
  displayEdits.Commit();
  // When both texts are present, they are written under one key open, in order. When only one is
  // present, that text alone is written. The ticket text gets the same wrapping WriteStoredValues
  // applies, so it can be joined again on the next read.
  if (values.ticket && values.display) {
    WriteStoredValues(std::move(ticketStore), displayStore, printer);
  } else if (values.ticket) {
    ticketStore.WrapLongItems();
    WriteStoreText(printer, kTicketValues, ticketStore.GetText());
  } else if (values.display) {
    WriteStoreText(printer, kDisplayValues, displayStore.GetText());
  }
  return count;
}

int ReadValuesClearedFlag(std::int32_t& flag, HANDLE printer) {
  std::int32_t value = 0;
  // Reads into a local, so flag changes only when the read succeeds.
  const LONG result = WithStoreKey(printer, KeyAccess::kRead, [&](HKEY key) {
    return accounting_store::ReadInt32Value(key, kValuesClearedFlag, value);
  });
  if (result != ERROR_SUCCESS) return 1;
  flag = value;
  return 0;
}

LONG WriteValuesClearedFlag(HANDLE printer, std::int32_t flag) {
  return WriteResult(WithStoreKey(printer, KeyAccess::kWrite, [&](HKEY key) {
    // Stored as a REG_DWORD.
    return accounting_store::WriteInt32Value(key, kValuesClearedFlag, REG_DWORD, flag);
  }));
}

LONG ReadCachePath(HANDLE printer, std::u16string& path) {
  std::u16string text;
  const LONG result = WithStoreKey(
      printer, KeyAccess::kRead, [&](HKEY key) { return accounting_store::ReadTextValue(key, kCachePath, text); });
  // The order matters. A missing store is success with the path unchanged. The two named registry
  // results map to this header's own codes, and any other error passes through as it is.
  if (result == kNoStore) return ERROR_SUCCESS;
  if (result == accounting_store::kValueMissing) return kCachePathMissing;
  if (result == accounting_store::kNoMemory) return kCachePathNoMemory;
  if (result != ERROR_SUCCESS) return result;
  // A value that exists but is empty is reported as missing, so a successful read never hands back
  // an empty path.
  if (text.empty()) return kCachePathMissing;
  path = std::move(text);
  return ERROR_SUCCESS;
}

LONG WriteCachePath(const std::u16string& path, HANDLE printer) { return WriteStoreText(printer, kCachePath, path); }

LONG WriteCacheTimestamp(HANDLE printer) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  // The local time is read and formatted before the key is opened. It is stored with
  // WriteUnitsValue, not as a text value.
  const std::u16string stamp = CacheTimestampText(now);
  return WriteResult(WithStoreKey(printer, KeyAccess::kWrite, [&](HKEY key) {
    return accounting_store::WriteUnitsValue(key, kCacheTimestamp, stamp);
  }));
}

std::u16string CacheTimestampText(const SYSTEMTIME& time) {
  char text[32];
  // Each field is reduced modulo 100 to keep two digits, which gives 8 + 2 + 8 = 18 characters,
  // well inside the 32-byte buffer. For example, hour 9, minute 5 and second 7 give "09:05:07".
  std::snprintf(text, sizeof text, "%02u:%02u:%02u##%02u/%02u/%02u", time.wHour % 100u, time.wMinute % 100u,
                time.wSecond % 100u, time.wMonth % 100u, time.wDay % 100u, time.wYear % 100u);
  // The formatted text is ASCII only, so widening each char to one char16_t unit gives the same
  // text.
  return std::u16string(text, text + std::char_traits<char>::length(text));
}
