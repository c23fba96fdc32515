#pragma once
// What makes this build of the query driver the 64-bit component jivfykcom.dll: its records, its operations
// interface, its time-out range and its roll ids. The driver sources in driver/ read these names only; the x86
// component compiles the same sources against a profile of its own.

#include <cstdint>

#include "backchannel_records.h"
#include "operations/backchannel_operations.h"

using QueryIn = BackchannelConnectionIn;
using QueryOut = BackchannelConnectionOut;

// The time-outs a query accepts, in milliseconds, both included.
inline constexpr std::uint32_t kShortestQueryTimeoutMs = 2000;
inline constexpr std::uint32_t kLongestQueryTimeoutMs = 70000;

// The roll id of each row of the roll name table, in the table's row order.
inline constexpr std::int32_t kRollIds[39] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                              14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                                              27, 28, 29, 30, 31, 32, 33, 34, 35, 37, 36, 38, 39};
