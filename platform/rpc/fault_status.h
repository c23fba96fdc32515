#pragma once
// The status a call raises for the status a server's fault PDU carries.

#include <cstdint>

#include "rpc/rpc.h"

namespace winplat::rpc {

// The standard's fault and rejection statuses as the runtime's codes; any other fault is a failed call.
WINPLAT_VISIBLE RPC_STATUS status_of_fault(std::uint32_t fault_status);

}  // namespace winplat::rpc
