#pragma once
// What makes this build of the query driver the 64-bit component jivfykcom.dll: its records, its operations
// interface, its time-out range, its roll ids and the few rules in which the two components' drivers differ.
// The driver sources in driver/ read these names only; the x86 component compiles the same sources against a
// profile of its own.

#include <cstdint>

#include "backchannel_records.h"
#include "base/wintypes.h"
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

// The blocks the RPC pipe's conversions fill.
using PipeFeeders = O_CFeedConfig;
using PipeFinisher = FinisherBlock;
using PipeStatus = PrinterStatusBlock;
using PipeInformation = PrinterInfoBlock;
using PipeJobDestinations = ParkboxBlock;

// What opening answers when the caller expects a printer type and none was detected.
inline constexpr int kUndetectedModelStatus = StatusModelNotSupported;

// The library file names a query cannot go without.
inline bool HasRequiredLibraryNames(const QueryIn& in) {
  return in.rpcLibraryName[0] != u'\0' && in.networkLibraryName[0] != u'\0' && in.helperProgramName[0] != u'\0';
}

// Results of a first web-service attempt that send the query to the RPC path.
inline bool CallsForFailsafe(int result) {
  return result == StatusNoHost || result == StatusModelNotSupported || result == StatusFailure ||
         result == StatusTimeout || result == StatusProtocolNotSupported;
}

// Without its reachability DLL a query counts the host as reachable.
inline constexpr bool kDownLevelPingWithoutReachabilityModule = false;

// Whether the reachability step traces the zone the reachability DLL found.
inline constexpr bool kTracesReachabilityZone = false;

// Calls the reachability DLL's entry: the host (rewritten in place) and, for a link-local host, the zone.
inline DWORD CallDoPingIPV6(FARPROC entry, WCHAR* host, QueryIn&, WCHAR* zone) {
  using DoPingIPV6Function = unsigned int(WINAPI*)(WCHAR* host, WCHAR* zone);
  return reinterpret_cast<DoPingIPV6Function>(entry)(host, zone);
}
