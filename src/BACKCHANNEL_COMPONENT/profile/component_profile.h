#pragma once
// What makes this build of the query driver the x86 component jivbccom.dll, which the setup services load: its
// records, its operations interface, its time-out range, its roll ids and the rules in which its driver differs
// from the 64-bit component's, whose driver sources it compiles again.

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "backchannel_records_x86.h"
#include "base/wintypes.h"
#include "operations/backchannel_operations.h"

using QueryIn = BackchannelConnectionInX86;
using QueryOut = BackchannelConnectionOutX86;

// The time-outs a query accepts, in milliseconds, both included.
inline constexpr std::uint32_t kShortestQueryTimeoutMs = 2000;
inline constexpr std::uint32_t kLongestQueryTimeoutMs = 45000;

// The roll id of each row of the roll name table, in the table's row order.
inline constexpr std::int32_t kRollIds[39] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                              14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                                              27, 28, 29, 30, 31, 32, 33, 34, 35, 39, 36, 37, 38};

// The blocks the RPC pipe's conversions fill: the feeder list and the finisher block, and the whole record
// for the status, the printer information and the job destinations, whose fields lie apart.
using PipeFeeders = O_CFeedConfigX86;
using PipeFinisher = FinisherBlockX86;
using PipeStatus = BackchannelConnectionOutX86;
using PipeInformation = BackchannelConnectionOutX86;
using PipeJobDestinations = BackchannelConnectionOutX86;

// What opening answers when the caller expects a printer type and none was detected.
inline constexpr int kUndetectedModelStatus = StatusOffline;

// The library file names a query cannot go without (even one that only downloads).
inline bool HasRequiredLibraryNames(const QueryIn& in) {
  return in.rpcLibraryName[0] != u'\0' && in.networkLibraryName[0] != u'\0';
}

// Results of a first web-service attempt that send the query to the RPC path.
inline bool CallsForFailsafe(int result) {
  return result == StatusModelNotSupported || result == StatusFailure || result == StatusTimeout;
}

// Without its reachability DLL a query pings the host itself.
inline constexpr bool kDownLevelPingWithoutReachabilityModule = true;

// Whether the reachability step traces the zone the reachability DLL found.
inline constexpr bool kTracesReachabilityZone = true;

// Calls the reachability DLL's entry: the host (rewritten in place), the answer field of the record, which
// receives the numeric IPv4 address of the host, and for a link-local host the zone.
inline DWORD CallDoPingIPV6(FARPROC entry, WCHAR* host, QueryIn& in, WCHAR* zone) {
  using DoPingIPV6Function = unsigned int(WINAPI*)(WCHAR* host, WCHAR* answer, WCHAR* zone);
  std::fill(std::begin(in.reachabilityAnswer), std::end(in.reachabilityAnswer), u'\0');
  return reinterpret_cast<DoPingIPV6Function>(entry)(host, in.reachabilityAnswer, zone);
}
