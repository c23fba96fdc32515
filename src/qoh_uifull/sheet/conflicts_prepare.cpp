/*
 * Collects the conflicts found when settings are checked against what the printer offers. Each
 * Check method compares one setting, resets it to its default when it is not allowed, fills the
 * caller's entry and appends a copy to an array from LocalAlloc. The object owns that array until
 * TakeEntries hands it over.
 */
#include "sheet/conflicts_prepare.h"

#include <algorithm>

#include "base/memory.h"
#include "settings/queue_caps_parser.h"
#include "sheet/property_sheet_context.h"

namespace {

constexpr std::int32_t kUnsetOption = -1;

// An unset value (-1 or kNotSet) always stays. Otherwise a null list or a count of zero or less
// rejects every value.
bool StaysAsItIs(std::int32_t count, const std::int32_t* allowed, std::int32_t value) {
  if (value == kUnsetOption || value == kNotSet) return true;
  if (allowed == nullptr || count <= 0) return false;
  return std::find(allowed, allowed + count, value) != allowed + count;
}

}  // namespace

// LocalFree ignores null, so an object whose entries were taken, or that never had any, is also
// fine here.
CConflictsPrepare::~CConflictsPrepare() { LocalFree(entries_); }

// The caller now owns the array and must free it with LocalFree; the object starts over empty.
ConflictEntry* CConflictsPrepare::TakeEntries() {
  ConflictEntry* taken = entries_;
  entries_ = nullptr;
  count_ = 0;
  return taken;
}

// The array grows by exactly one entry per call: allocate count + 1, copy, then free the old one.
// A failed allocation drops the entry and returns the count unchanged.
std::int32_t CConflictsPrepare::AddConflict(const ConflictEntry* entry) {
  if (entry == nullptr) return count_;
  const auto grown = static_cast<std::size_t>(count_) + 1;
  auto* entries = static_cast<ConflictEntry*>(LocalAlloc(LMEM_FIXED, grown * sizeof(ConflictEntry)));
  if (entries == nullptr) return count_;
  std::copy_n(entries_, count_, entries);
  entries[count_] = *entry;
  LocalFree(entries_);
  entries_ = entries;
  return ++count_;
}

void CConflictsPrepare::CheckValueInList(std::int32_t count, const std::int32_t* allowed, std::int32_t* setting,
                                         std::int32_t defaultValue, ConflictEntry* entry) {
  if (setting == nullptr || entry == nullptr) return;
  // oldValue and kind are written into the caller's entry even when the value stays and nothing is
  // added.
  entry->oldValue = *setting;
  entry->kind = conflict_kind::kReplaced;
  if (StaysAsItIs(count, allowed, *setting)) return;
  *setting = defaultValue;
  entry->newValue = defaultValue;
  AddConflict(entry);
}

void CConflictsPrepare::CheckOption(std::int32_t count, const std::int32_t* allowed, PrinterDescription* description,
                                    std::int32_t* setting, std::int32_t defaultValue, ConflictEntry* entry,
                                    DriverDevMode* devMode) {
  CheckOptionOfKind(conflict_kind::kReplaced, count, allowed, description, setting, defaultValue, entry, devMode);
}

void CConflictsPrepare::CheckOptionAsKind4(std::int32_t count, const std::int32_t* allowed,
                                           PrinterDescription* description, std::int32_t* setting,
                                           std::int32_t defaultValue, ConflictEntry* entry, DriverDevMode* devMode) {
  CheckOptionOfKind(conflict_kind::kReduced, count, allowed, description, setting, defaultValue, entry, devMode);
}

void CConflictsPrepare::CheckOptionOfKind(std::int32_t replacedKind, std::int32_t count, const std::int32_t* allowed,
                                          PrinterDescription* description, std::int32_t* setting,
                                          std::int32_t defaultValue, ConflictEntry* entry, DriverDevMode* devMode) {
  if (setting == nullptr || entry == nullptr) return;
  entry->oldValue = *setting;
  if (StaysAsItIs(count, allowed, *setting)) return;
  // A temporary context carrying only the DEVMODE and description is enough for the parser to look
  // up the option of entry->control.
  PropertySheetContext context;
  context.devMode = devMode;
  context.description = description;
  const CQueueCapsParser parser(&context);
  std::int32_t unused = 0;
  const std::int32_t optionText = parser.GetOptionAt(entry->control, count, &unused);
  // A nonzero answer from the parser means the printer does not offer the option. The entry then
  // records that option's value and kNotOfferedText instead of the old and default values; in both
  // cases the setting falls back to the default.
  if (optionText != 0) {
    entry->kind = conflict_kind::kNotOffered;
    entry->oldValue = optionText;
    entry->newValue = kNotOfferedText;
  } else {
    entry->kind = replacedKind;
    entry->oldValue = *setting;
    entry->newValue = defaultValue;
  }
  *setting = defaultValue;
  AddConflict(entry);
}

void CConflictsPrepare::CheckRange(std::int32_t minimum, std::int32_t maximum, std::int32_t* setting,
                                   std::int32_t defaultValue, ConflictEntry* entry) {
  // A setting already at its default is skipped entirely, and the entry is left untouched.
  if (setting == nullptr || entry == nullptr || *setting == defaultValue) return;
  entry->kind = conflict_kind::kReplaced;
  entry->oldValue = *setting;
  // The bounds are inclusive. Example: with 1..99, a value of 99 stays, while 150 becomes the
  // default and is recorded.
  if (*setting >= minimum && *setting <= maximum) return;
  *setting = defaultValue;
  entry->newValue = defaultValue;
  AddConflict(entry);
}

// Notices are appended with kNoticeText and change no setting.
std::int32_t CConflictsPrepare::AddNotice(ConflictEntry* entry) {
  if (entry == nullptr) return count_;
  entry->kind = conflict_kind::kNotice;
  entry->newValue = kNoticeText;
  return AddConflict(entry);
}
