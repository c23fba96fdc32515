// NdrClientCallTable: the interpreted client call over the platform's stub descriptor.

#include <cstdarg>
#include <cstring>

#include "rpc/ndr_marshal.h"
#include "rpc/procedure_call.h"
#include "rpc/rpcndr.h"

namespace rpc = winplat::rpc;

namespace {

rpc::pdu::SyntaxId syntax_of(const RPC_SYNTAX_IDENTIFIER& id) {
  // The build fails if the two layouts ever differ in size, because the copy below is byte for
  // byte.
  static_assert(sizeof(RPC_SYNTAX_IDENTIFIER) == sizeof(rpc::pdu::SyntaxId));
  rpc::pdu::SyntaxId syntax;
  std::memcpy(&syntax, &id, sizeof syntax);
  return syntax;
}

}  // namespace

// Every failure raises its status rather than returning it. The procedure index is checked before
// `Procedures` is read. Null notation strings are parsed as empty.
WINBASEAPI CLIENT_CALL_RETURN NdrClientCallTable(PMIDL_STUB_DESC stub, UINT procedure, ...) {
  if (!stub || procedure >= stub->ProcedureCount) RpcRaiseException(RPC_S_PROCNUM_OUT_OF_RANGE);
  const RPC_PROCEDURE_KINDS& kinds = stub->Procedures[procedure];
  const auto parameters =
      rpc::parse_procedure(kinds.Parameters ? kinds.Parameters : "", kinds.ComputedCounts ? kinds.ComputedCounts : "");
  if (!parameters) RpcRaiseException(RPC_S_INTERNAL_ERROR);

  std::va_list list;
  va_start(list, procedure);
  // The variadic arguments are the binding handle first, then one argument per parameter in
  // notation order.
  RPC_BINDING_HANDLE binding = va_arg(list, RPC_BINDING_HANDLE);
  std::vector<rpc::Argument> arguments(parameters->size());
  for (std::size_t i = 0; i < parameters->size(); ++i) {
    const rpc::Parameter& parameter = (*parameters)[i];
    // Only in integers arrive as LONG values; every other parameter arrives as a pointer. Each
    // va_arg type must match what the caller pushed.
    if (parameter.shape == rpc::Shape::integer && parameter.direction == rpc::Direction::in)
      arguments[i].value = va_arg(list, LONG);
    else
      arguments[i].pointer = va_arg(list, void*);
  }
  va_end(list);

  rpc::WipedBytes request;
  if (const RPC_STATUS status = rpc::marshal_request(*parameters, arguments, request); status != RPC_S_OK)
    RpcRaiseException(status);
  rpc::WipedBytes reply;
  // The procedure index is narrowed to the 16-bit opnum the request carries.
  if (const RPC_STATUS status = rpc::call_procedure(binding, syntax_of(stub->InterfaceId),
                                                    static_cast<std::uint16_t>(procedure), request, reply);
      status != RPC_S_OK)
    RpcRaiseException(status);
  CLIENT_CALL_RETURN answer{};
  LONG result = 0;
  if (const RPC_STATUS status = rpc::unmarshal_response(*parameters, arguments, reply, result); status != RPC_S_OK)
    RpcRaiseException(status);
  // The procedure's result word is handed back through the Simple member.
  answer.Simple = result;
  return answer;
}
