#pragma once
// The RPC seam of the machine root: how long one call may take, from opening its connection to its last
// response fragment (a call never outlasts its thread's cancellation scope either). Product code never calls
// these; it sees the bound through the calls.

#include <cstdint>

#include "base/winapi.h"

namespace winplat::seams {

inline constexpr std::uint32_t kDefaultRpcCallBoundMs = 60000;
// Milliseconds of the clock seam.
WINPLAT_VISIBLE std::uint32_t rpc_call_bound_ms();
WINPLAT_VISIBLE void set_rpc_call_bound_ms(std::uint32_t bound_ms);

}  // namespace winplat::seams
