#pragma once
// CaldraAcctgInfo: the record in which a caller asks the accounting DLL at print time (GetCaldraAcctgInfo) how
// the job's accounting values go with it. A byte image of fixed layout: little-endian 32-bit integers at their
// natural alignment and UTF-16 texts with their terminator inside the field; the reserved areas carry nothing.

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kAcctgNameUnits = 257;     // 256 characters and the terminator
inline constexpr std::size_t kAcctgSettingUnits = 300;

struct CaldraAcctgInfo {
  std::int32_t useSovanta;  // in: the URL provider's stamp check, and the user context of the merge
  char16_t reserved1[1200];
  char16_t userName[kAcctgNameUnits];  // in: the user; out in mode 1: the stored "_USR"
  std::int32_t mode;  // out: 0 no submission, 1 values in the same file, 2 a separate file
  char16_t reserved2[306];
  char16_t accountId[kAcctgNameUnits];  // out in mode 1: the stored "_AID"
  char16_t userId[kAcctgNameUnits];     // out in mode 1: the stored "_UID"
  std::int32_t valueF3216;  // out: the store's "F3216", 0 when absent
  char16_t reserved3[304];
  // Out in mode 2: the separate file's names and limits from the definition's kavo part.
  char16_t accountPrefix[kAcctgSettingUnits];
  char16_t settingName[kAcctgSettingUnits];
  char16_t settingPathHead[kAcctgSettingUnits];
  char16_t settingPathTail[kAcctgSettingUnits];
  std::int32_t jobNameMaxLength;
  std::int32_t settingMaxLength;
};

static_assert(offsetof(CaldraAcctgInfo, useSovanta) == 0);
static_assert(offsetof(CaldraAcctgInfo, reserved1) == 4);
static_assert(offsetof(CaldraAcctgInfo, userName) == 2404);
static_assert(offsetof(CaldraAcctgInfo, mode) == 2920);
static_assert(offsetof(CaldraAcctgInfo, reserved2) == 2924);
static_assert(offsetof(CaldraAcctgInfo, accountId) == 3536);
static_assert(offsetof(CaldraAcctgInfo, userId) == 4050);
static_assert(offsetof(CaldraAcctgInfo, valueF3216) == 4564);
static_assert(offsetof(CaldraAcctgInfo, reserved3) == 4568);
static_assert(offsetof(CaldraAcctgInfo, accountPrefix) == 5176);
static_assert(offsetof(CaldraAcctgInfo, settingName) == 5776);
static_assert(offsetof(CaldraAcctgInfo, settingPathHead) == 6376);
static_assert(offsetof(CaldraAcctgInfo, settingPathTail) == 6976);
static_assert(offsetof(CaldraAcctgInfo, jobNameMaxLength) == 7576);
static_assert(offsetof(CaldraAcctgInfo, settingMaxLength) == 7580);
static_assert(sizeof(CaldraAcctgInfo) == 7584);
