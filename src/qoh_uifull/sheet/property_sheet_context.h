#pragma once
// The record that the document property sheet builds for one showing and that every page, option list
// and dialog of the sheet keeps a pointer to. It lives on the stack of the call that shows the sheet;
// nothing in it is owned by the pages.

#include <cstdint>

#include "base/sync.h"
#include "base/wintypes.h"
#include "settings/driver_devmode.h"
#include "settings/printer_description.h"

// What the pages leave in the result cell.
inline constexpr std::int32_t kSheetResultApplied = 1;
inline constexpr std::int32_t kSheetResultCancelled = 2;

inline constexpr std::size_t kSheetContextReservedBytes = 1032;

struct PropertySheetContext {
  DriverDevMode* devMode = nullptr;           // the caller's DEVMODE, edited in place
  HANDLE printer = nullptr;                   // the caller's printer
  std::int32_t* result = nullptr;             // kSheetResultApplied or kSheetResultCancelled (the preset)
  PrinterDescription* description = nullptr;  // zeroed, then filled by the sheet
  HINSTANCE moduleInstance = nullptr;         // the DLL's own instance: icons and templates
  WCHAR* helpPath = nullptr;                  // the printer's help file in its language
  std::int32_t reservedCount = 0;
  void* reservedBlock = nullptr;              // released with LocalFree after the sheet closes
  std::uint8_t reserved[kSheetContextReservedBytes] = {};
  CRITICAL_SECTION* criticalSection = nullptr;  // the caller's, held on entry and left exactly once
  HMODULE languageModule = nullptr;           // the language DLL that every text lookup fills and reuses
  std::int32_t userDefaultMode = 0;           // 1: the sheet edits the user's default settings
};

// Leaves the caller's critical section, once: the context forgets it, so a later call does nothing.
inline void LeaveCallerLock(PropertySheetContext& context) {
  CRITICAL_SECTION* lock = context.criticalSection;
  context.criticalSection = nullptr;
  if (lock != nullptr) LeaveCriticalSection(lock);
}
