#pragma once
// NDR 2.0 for the parameter kinds: the request's stub data from the caller's arguments, and the response's
// checked whole before any out parameter is written.

#include <cstdint>
#include <span>
#include <vector>

#include "rpc/procedure_notation.h"
#include "rpc/rpc.h"
#include "rpc/wiped_bytes.h"

namespace winplat::rpc {

// One argument per parameter: `value` for L, `pointer` for every other mark.
struct Argument {
  LONG value = 0;
  void* pointer = nullptr;
};

// RPC_S_OK and the stub data, or the status to raise (a null pointer where data is needed, a negative or
// too large count, a context handle that is none).
RPC_STATUS marshal_request(std::span<const Parameter> parameters, std::span<const Argument> arguments,
                           WipedBytes& stub);

// Reads the response against the parameters and the counts the caller sent, and only when all of it fits
// writes the out parameters and answers the procedure's result; RPC_X_BAD_STUB_DATA otherwise, with nothing
// written.
WINPLAT_VISIBLE RPC_STATUS unmarshal_response(std::span<const Parameter> parameters,
                                              std::span<const Argument> arguments, std::span<const std::uint8_t> reply,
                                              LONG& result);

}  // namespace winplat::rpc
