#pragma once
// The record of corrections made while a job's settings are brought back into line with what the
// printer offers: one ConflictEntry per change, and the checks that make a change and record it.

#include <cstddef>
#include <cstdint>

#include "settings/driver_devmode.h"
#include "settings/printer_description.h"

struct ConflictEntry {
  std::int32_t kind;      // conflict_kind
  std::int32_t group;     // settings group: 3 finishing; the DEVMODE rules use 0, 1, 2, 16, 17, 32, 64
  std::int32_t setting;   // text id of the setting's label
  std::int32_t control;   // dialog control whose option texts name the values (0 when none)
  std::int32_t oldValue;  // the value before the change, or a text id by kind
  std::int32_t newValue;  // the value after the change, or a text id by kind
};
static_assert(offsetof(ConflictEntry, kind) == 0);
static_assert(offsetof(ConflictEntry, group) == 4);
static_assert(offsetof(ConflictEntry, setting) == 8);
static_assert(offsetof(ConflictEntry, control) == 12);
static_assert(offsetof(ConflictEntry, oldValue) == 16);
static_assert(offsetof(ConflictEntry, newValue) == 20);
static_assert(sizeof(ConflictEntry) == 24);

namespace conflict_kind {
inline constexpr std::int32_t kFlagOff = 0;
inline constexpr std::int32_t kReplaced = 1;       // by the default
inline constexpr std::int32_t kScaleReplaced = 2;
inline constexpr std::int32_t kReduced = 4;        // replaced; kept apart from kReplaced by its caller
inline constexpr std::int32_t kNotice = 5;
inline constexpr std::int32_t kDeliveryChanged = 6;
inline constexpr std::int32_t kNotOffered = 7;     // an option the printer does not offer
inline constexpr std::int32_t kMediaEntryChanged = 8;
inline constexpr std::int32_t kOptionReplaced = 9;
}  // namespace conflict_kind

inline constexpr std::int32_t kFinishingConflictGroup = 3;
// Texts that stand in an entry's values: a notice, and an option without a caption of its own.
inline constexpr std::int32_t kNoticeText = 6252;
inline constexpr std::int32_t kNotOfferedText = 6251;

class CConflictsPrepare {
 public:
  CConflictsPrepare() = default;
  // Frees the entries unless they were taken.
  virtual ~CConflictsPrepare();
  CConflictsPrepare(const CConflictsPrepare&) = delete;
  CConflictsPrepare& operator=(const CConflictsPrepare&) = delete;

  std::int32_t Count() const { return count_; }
  const ConflictEntry* Entries() const { return entries_; }
  // Hands the entries (Count() of them, LocalAlloc'd, null when there are none) to the caller, who frees
  // them with LocalFree; the list is empty afterwards.
  ConflictEntry* TakeEntries();

  // Appends a copy of the entry and answers the new count; short of memory the list stays as it was.
  std::int32_t AddConflict(const ConflictEntry* entry);
  // Records the setting's old value as kind 1; a setting of -1 or 9999, or one of the allowed values,
  // stays; otherwise it becomes the default and the entry (new = the default) is added.
  void CheckValueInList(std::int32_t count, const std::int32_t* allowed, std::int32_t* setting,
                        std::int32_t defaultValue, ConflictEntry* entry);
  // As CheckValueInList, but an option the printer does not offer is recorded as kind 7 (old = the text id
  // of the option at position `count` of the entry's control, new = 6251); when that option has no text
  // the entry is kind 1 with the old value and the default.
  void CheckOption(std::int32_t count, const std::int32_t* allowed, PrinterDescription* description,
                   std::int32_t* setting, std::int32_t defaultValue, ConflictEntry* entry, DriverDevMode* devMode);
  // CheckOption with kind 4 in place of kind 1.
  void CheckOptionAsKind4(std::int32_t count, const std::int32_t* allowed, PrinterDescription* description,
                          std::int32_t* setting, std::int32_t defaultValue, ConflictEntry* entry,
                          DriverDevMode* devMode);
  // A setting equal to its default stays; otherwise, outside minimum..maximum, it becomes the default and
  // a kind-1 entry (old, new) is added.
  void CheckRange(std::int32_t minimum, std::int32_t maximum, std::int32_t* setting, std::int32_t defaultValue,
                  ConflictEntry* entry);
  // Adds the entry as a notice (kind 5, new = 6252); answers the new count.
  std::int32_t AddNotice(ConflictEntry* entry);

 private:
  void CheckOptionOfKind(std::int32_t replacedKind, std::int32_t count, const std::int32_t* allowed,
                         PrinterDescription* description, std::int32_t* setting, std::int32_t defaultValue,
                         ConflictEntry* entry, DriverDevMode* devMode);

  std::int32_t count_ = 0;
  ConflictEntry* entries_ = nullptr;
};
