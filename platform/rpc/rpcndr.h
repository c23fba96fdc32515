#pragma once
// Client stubs: a stub descriptor of the platform's own (the interface's identity, the allocator and a table
// of procedures in the parameter-kind notation of procedure_notation.h, in place of MIDL format strings),
// the interpreted call over it and client context handles.

#include <cstddef>

#include "rpc/rpc.h"

struct RPC_VERSION {
  USHORT MajorVersion;
  USHORT MinorVersion;
};
struct RPC_SYNTAX_IDENTIFIER {
  GUID SyntaxGUID;
  RPC_VERSION SyntaxVersion;
};
static_assert(sizeof(RPC_SYNTAX_IDENTIFIER) == 20 && offsetof(RPC_SYNTAX_IDENTIFIER, SyntaxVersion) == 16);

// One procedure: its parameters after the binding handle, and the counts it computes ("x0=9*7 ..."; may be
// null).
struct RPC_PROCEDURE_KINDS {
  const char* Parameters;
  const char* ComputedCounts;
};

struct MIDL_STUB_DESC {
  RPC_SYNTAX_IDENTIFIER InterfaceId;
  void* (*pfnAllocate)(size_t size);
  void (*pfnFree)(void* block);
  const RPC_PROCEDURE_KINDS* Procedures;  // indexed by procedure number
  USHORT ProcedureCount;
};
using PMIDL_STUB_DESC = const MIDL_STUB_DESC*;

union CLIENT_CALL_RETURN {
  void* Pointer;
  LONG_PTR Simple;
};

// The stubs' allocator, which the application supplies and its stub descriptor names. The parameter kinds
// here never make the runtime allocate (every out array and text is the caller's); the application's own
// code uses them for what it hands across the stubs.
WINPLAT_EXTERN_C void* MIDL_user_allocate(size_t size);
WINPLAT_EXTERN_C void MIDL_user_free(void* block);

// Calls procedure `procedure` of the descriptor's table. The arguments follow: the explicit binding handle,
// then one per parameter: a LONG for L, a pointer for every other mark (LONG* for L> and L<>, the array for
// the array marks, void** for a context handle). Answers the procedure's 32-bit result in `Simple`; raises
// (RpcRaiseException) the status of a call that fails, RPC_X_BAD_STUB_DATA for a response that does not fit
// the procedure, in which case no out parameter has been written.
WINBASEAPI CLIENT_CALL_RETURN NdrClientCallTable(PMIDL_STUB_DESC stub, UINT procedure, ...);

// Forgets a client context handle without telling the server (which may have lost it) and sets it to null.
WINBASEAPI void WINAPI RpcSsDestroyClientContext(void** context_handle);
