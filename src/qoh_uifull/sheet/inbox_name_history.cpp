/*
 * Copies the inbox-name history between the user's registry key and the page's slots: reading
 * needs both values present at their exact sizes, writing packs the slots that are not the user's
 * own into the fixed ten-record block and stores its count.
 */
#include "sheet/inbox_name_history.h"

#include <algorithm>
#include <cstring>

#include "registry/registry.h"
#include "settings/field_text.h"

namespace {

// The value's bytes when it exists with exactly `size` bytes.
bool ReadExactValue(CRegistryOperations& store, const WCHAR* name, void* buffer, DWORD size) {
  HKEY key = store.OpenUserKey(nullptr);
  if (key == nullptr) return false;
  DWORD read = size;
  const LONG result = RegQueryValueExW(key, name, nullptr, nullptr, static_cast<LPBYTE>(buffer), &read);
  RegCloseKey(key);
  // A value shorter or longer than the buffer is rejected; a longer one already fails the query.
  return result == ERROR_SUCCESS && read == size;
}

}  // namespace

std::size_t ReadInboxNameHistory(CRegistryOperations& store, InboxNameSlots& slots) {
  std::uint32_t stored = 0;
  InboxNameRecords records{};
  if (!ReadExactValue(store, kInboxNameCountValue, &stored, sizeof stored) ||
      !ReadExactValue(store, kInboxNameRecordsValue, &records, sizeof records)) {
    return 0;
  }
  // A stored count above ten is clamped, e.g. 15 reads ten records.
  const std::size_t count = std::min<std::size_t>(stored, kStoredInboxNames);
  for (std::size_t i = 0; i < count; ++i) {
    const InboxNameRecord& record = records.records[i];
    slots[i].name = FieldText(record.name);
    slots[i].age = record.age;
  }
  return count;
}

std::size_t WriteInboxNameHistory(CRegistryOperations& store, const InboxNameSlots& slots, std::size_t count,
                                  std::u16string_view userName) {
  InboxNameRecords records{};
  std::size_t written = 0;
  // The user's own name is skipped, so eleven slots that include it still store at most ten.
  for (std::size_t i = 0; i < std::min(count, slots.size()) && written < kStoredInboxNames; ++i) {
    const InboxNameSlot& slot = slots[i];
    if (slot.name == userName) continue;
    InboxNameRecord& record = records.records[written++];
    record.age = slot.age;
    // The block was zeroed, so copying at most 20 characters leaves each name terminated.
    std::copy_n(slot.name.begin(), std::min(slot.name.size(), kInboxNameCharacters - 1), record.name);
  }
  const auto stored = static_cast<std::uint32_t>(written);
  // Both values are written whatever the count; zero slots store a count of 0 and an all-zero
  // block.
  store.WriteUserKeyValue(kInboxNameCountValue, &stored, REG_DWORD, sizeof stored);
  store.WriteUserKeyValue(kInboxNameRecordsValue, &records, REG_BINARY, sizeof records);
  return written;
}
