#pragma once
// The RPC runtime's client side: string bindings, binding handles and the management call. Calls travel as
// connection-oriented DCE/RPC (NDR 2.0, no authentication) over TCP ("ncacn_ip_tcp", through the machine
// root's hosts and port maps) or over a UNIX-domain socket of the machine root ("ncalrpc").

#include "base/uuid.h"
#include "rpc/rpc_errors.h"

using RPC_BINDING_HANDLE = void*;
using handle_t = RPC_BINDING_HANDLE;

// "[ObjectUuid@]ProtocolSequence:NetworkAddress[Endpoint,Options]", each part left out when null or empty;
// freed with RpcStringFreeW.
WINBASEAPI RPC_STATUS WINAPI RpcStringBindingComposeW(RPC_WSTR object_uuid, RPC_WSTR protocol_sequence,
                                                      RPC_WSTR network_address, RPC_WSTR endpoint, RPC_WSTR options,
                                                      RPC_WSTR* string_binding);
// A binding handle for a string binding. Nothing is sent yet: the first call opens the connection.
// RPC_S_PROTSEQ_NOT_SUPPORTED for the protocol sequences not carried here, RPC_S_INVALID_RPC_PROTSEQ for an
// unknown one, RPC_S_INVALID_NET_ADDR for a network address that is no valid host text (an IPv6 literal may
// carry a zone after "%"), RPC_S_INVALID_ENDPOINT_FORMAT for an endpoint the sequence cannot name.
WINBASEAPI RPC_STATUS WINAPI RpcBindingFromStringBindingW(RPC_WSTR string_binding, RPC_BINDING_HANDLE* binding);
// Closes the binding's connection and sets the handle to null.
WINBASEAPI RPC_STATUS WINAPI RpcBindingFree(RPC_BINDING_HANDLE* binding);
// Binding options. RPC_C_OPT_CALL_TIMEOUT bounds each call made on the binding from then on, in milliseconds,
// from the opening of its connection to its last response fragment, in place of the runtime's own bound; 0 or
// INFINITE gives the binding the runtime's own bound again (every call here stays bounded). A call past the
// bound raises what the runtime's own time-out raises. Local ("ncalrpc") bindings carry the option as well,
// since their calls are bounded here too. RPC_C_OPT_CALL_TIMEOUT is the one option carried (others answer
// RPC_S_CANNOT_SUPPORT). Inquiring answers the bound the binding's calls get: the one set, else the runtime's
// own.
#define RPC_C_OPT_CALL_TIMEOUT 12
WINBASEAPI RPC_STATUS WINAPI RpcBindingSetOption(RPC_BINDING_HANDLE binding, unsigned long option,
                                                 ULONG_PTR option_value);
WINBASEAPI RPC_STATUS WINAPI RpcBindingInqOption(RPC_BINDING_HANDLE binding, unsigned long option,
                                                 ULONG_PTR* option_value);
// Asks the server at the binding, on a short connection of its own, whether it listens: RPC_S_OK only when
// it says so; RPC_S_NOT_LISTENING when it cannot be reached, refuses, faults or does not answer in time.
WINBASEAPI RPC_STATUS WINAPI RpcMgmtIsServerListening(RPC_BINDING_HANDLE binding);

// ---- Raised statuses -----------------------------------------------------------------------------
// A failed call raises its status; RpcTryExcept ... RpcExcept(filter) ... RpcEndExcept catches it, and
// RpcExceptionCode() names it inside the handler. A filter that answers 0 raises the status on.
namespace winplat::rpc {
struct WINPLAT_VISIBLE RaisedStatus {
  RPC_STATUS status;
};
}  // namespace winplat::rpc

WINBASEAPI void WINAPI RpcRaiseException(RPC_STATUS status) __attribute__((noreturn));

#define RpcTryExcept try {
#define RpcExcept(filter)                                                              \
  }                                                                                    \
  catch (const ::winplat::rpc::RaisedStatus& rpc_raised_status_) {                     \
    [[maybe_unused]] const RPC_STATUS rpc_exception_code_ = rpc_raised_status_.status; \
    if (!(filter)) throw;
#define RpcEndExcept }
#define RpcExceptionCode() rpc_exception_code_
