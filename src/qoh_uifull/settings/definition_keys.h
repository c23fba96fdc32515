#pragma once
// Readers that answer one definition key each. All but the "DefConfig" readers prefer the printer's
// current stored description and read the definition file only without one; nothing is cached.

#include "base/wintypes.h"

// The default model code when neither the stored description nor the definition file names one.
inline constexpr std::int32_t kFallbackModelCode = 14;

// The printer's model code ("DrVer"): from the stored description when a current one exists, else from
// the definition file when it names one, else 14; 0 for a null printer handle.
std::int32_t ReadModelCode(HANDLE printer);

// "FinisherAlwaysPresent", "JobInfInDM", "ValidDev": 0 when neither source has it.
std::int32_t ReadFinisherAlwaysPresentKey(HANDLE printer);
std::int32_t ReadJobInfInDmKey(HANDLE printer);
std::int32_t ReadValidDevKey(HANDLE printer);

// "DefMask" into mask: 1 when the stored description or the definition file could be read (a file
// without the key leaves mask as it was), 0 with mask unchanged when neither could.
BOOL ReadDefMaskKey(HANDLE printer, std::int32_t& mask);

// The halves of the definition file's "DefConfig": low 16 bits (0 when absent) and high 16 bits
// (1 when absent).
std::int32_t ReadDefConfigLow(HANDLE printer);
std::int32_t ReadDefConfigHigh(HANDLE printer);
