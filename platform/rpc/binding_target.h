#pragma once
// Where a binding leads, checked once when the binding handle is made.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "rpc/rpc.h"
#include "rpc/string_binding.h"

namespace winplat::rpc {

enum class Protocol { tcp, local };

struct BindingTarget {
  Protocol protocol = Protocol::tcp;
  std::string host;        // tcp: the network address; empty for this machine
  std::uint16_t port = 0;  // tcp: 0 when the binding names no endpoint
  std::string local_name;  // local: the endpoint, in lower case as endpoint names are case-blind
  UUID object{};           // nil when the binding names no object
};

// RPC_S_OK and the target, or the status RpcBindingFromStringBindingW answers.
RPC_STATUS target_of(const StringBindingParts& parts, BindingTarget& target);

// The UNIX-domain socket of a local endpoint in the machine root; servers listen there.
WINPLAT_VISIBLE std::filesystem::path local_endpoint_path(std::string_view endpoint);

}  // namespace winplat::rpc
