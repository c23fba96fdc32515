// RpcRaiseException: a failed call's status travels to the caller's RpcExcept as a C++ exception.

#include "rpc/rpc.h"

WINBASEAPI void WINAPI RpcRaiseException(RPC_STATUS status) { throw winplat::rpc::RaisedStatus{status}; }
