#pragma once
// One remote procedure call on a binding with its stub data already marshalled: what the stubs stand on.

#include <cstdint>
#include <span>
#include <vector>

#include "rpc/pdu.h"
#include "rpc/rpc.h"
#include "rpc/wiped_bytes.h"

namespace winplat::rpc {

// RPC_S_OK and the response's stub data, or the status the call raises (RPC_S_INVALID_BINDING for a handle
// that is no binding).
WINPLAT_VISIBLE RPC_STATUS call_procedure(RPC_BINDING_HANDLE binding, const pdu::SyntaxId& interface_id,
                                          std::uint16_t opnum, std::span<const std::uint8_t> request,
                                          WipedBytes& reply);

}  // namespace winplat::rpc
