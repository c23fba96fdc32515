#pragma once
// The two 32-bit integers of the accounting store (store/store_key.h), each a 4-byte REG_BINARY: the
// definition stamp "F3214" that the URL provider gave with the last accounting URL, and "F3216", which the
// job-time accounting read passes on.

#include <cstdint>

#include "base/wintypes.h"

// 1 when "F3214" was read.
BOOL ReadAccountingStamp(HANDLE printer, std::int32_t& stamp);
// 1 when "F3214" was written; the key is created when it is missing.
BOOL WriteAccountingStamp(HANDLE printer, std::int32_t stamp);
// 1 when "F3216" was read.
BOOL ReadValueF3216(HANDLE printer, std::int32_t& value);
