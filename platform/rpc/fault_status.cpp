/*
 * Maps the status carried in a server's fault PDU to the runtime status a call raises. It searches
 * a fixed 16-entry table in order, and any status not in the table becomes RPC_S_CALL_FAILED.
 */
#include "rpc/fault_status.h"

#include <array>
#include <utility>

namespace winplat::rpc {

RPC_STATUS status_of_fault(std::uint32_t fault_status) {
  static constexpr std::array<std::pair<std::uint32_t, RPC_STATUS>, 16> kTable{{
      {0x1C000001, RPC_S_ZERO_DIVIDE},           // nca_s_fault_int_div_by_zero
      {0x1C000002, RPC_S_ADDRESS_ERROR},         // nca_s_fault_addr_error
      {0x1C000003, RPC_S_FP_DIV_ZERO},           // nca_s_fault_fp_div_zero
      {0x1C000004, RPC_S_FP_UNDERFLOW},          // nca_s_fault_fp_underflow
      {0x1C000005, RPC_S_FP_OVERFLOW},           // nca_s_fault_fp_overflow
      {0x1C000006, RPC_S_INVALID_TAG},           // nca_s_fault_invalid_tag
      {0x1C000007, RPC_S_INVALID_BOUND},         // nca_s_fault_invalid_bound
      {0x1C00000D, RPC_S_CALL_CANCELLED},        // nca_s_fault_cancel
      {0x1C000012, RPC_S_CALL_FAILED},           // nca_s_fault_unspec
      {0x1C00001A, RPC_X_SS_CONTEXT_MISMATCH},   // nca_s_fault_context_mismatch
      {0x1C010002, RPC_S_PROCNUM_OUT_OF_RANGE},  // nca_s_op_rng_error
      {0x1C010003, RPC_S_UNKNOWN_IF},            // nca_s_unk_if
      {0x1C01000B, RPC_S_PROTOCOL_ERROR},        // nca_s_proto_error
      {0x1C010014, RPC_S_SERVER_TOO_BUSY},       // nca_s_server_too_busy
      {0x1C010017, RPC_S_UNSUPPORTED_TYPE},      // nca_s_unsupported_type
      {0x000006F7, RPC_X_BAD_STUB_DATA},         // nca_s_fault_ndr
  }};
  // No fault status appears twice, so the order of entries does not matter. For example,
  // 0x1C010003 gives RPC_S_UNKNOWN_IF, while 0x1C000008 is not listed and gives RPC_S_CALL_FAILED.
  for (const auto& [fault, status] : kTable)
    if (fault == fault_status) return status;
  return RPC_S_CALL_FAILED;
}

}  // namespace winplat::rpc
