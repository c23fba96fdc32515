/*
 * Keeps the six protocol rows behind one mutex and turns a caller's host into a registered
 * connection. host_target picks either row 0 with no network address or a network address to
 * search. select_binding then walks the rows through try_protocol, which tries a row's environment
 * override and then its listed endpoints through bind_endpoint. bind_endpoint composes a string
 * binding, checks that a server listens on it, and only then registers a ConnectionRecord with the
 * library. force_tcp_ip rewrites the shared table in place, so every later protocol_row copy and
 * search sees the reduced rows.
 */
#include "kmi_protocol_table.h"

#include <mutex>

#include "base/environment.h"
#include "kmi_results.h"
#include "kmi_texts.h"
#include "rpc/rpc.h"

namespace kmi {
namespace {

class ProtocolTable {
 public:
  // Only sequence and endpoints are replaced, so each row keeps its override variable; rows 1 to 5
  // are left with an empty sequence and no endpoints, so try_protocol on them can only try their
  // override.
  void Reduce() {
    const std::lock_guard lock(lock_);
    rows_[0].sequence = u"ncacn_ip_tcp";
    rows_[0].endpoints = {u"65200"};
    for (int row = 1; row < kProtocolRowCount; ++row) {
      rows_[row].sequence.clear();
      rows_[row].endpoints.clear();
    }
  }
  // Returns a copy taken under the lock, so a caller keeps a whole row even if Reduce runs
  // meanwhile; row is not range-checked and must lie in 0 to kProtocolRowCount - 1.
  ProtocolRow Row(int row) const {
    const std::lock_guard lock(lock_);
    return rows_[row];
  }

 private:
  mutable std::mutex lock_;
  std::array<ProtocolRow, kProtocolRowCount> rows_{{
      {u"ncalrpc", u"Kmi_LocalRpc_Port", {u"LocalRpc"}},
      {u"ncacn_ip_tcp", u"Kmi_TcpIp_Port", {u"65200", u"1041"}},
      {u"ncacn_spx", u"Kmi_Novell_Port", {u"5000"}},
      {u"ncacn_nb_nb", u"Kmi_Netbeui_Port", {u"101"}},
      {u"ncacn_nb_tcp", u"Kmi_NetbiosTcp_Port", {u"102"}},
      {u"ncacn_nb_ipx", u"Kmi_NetbiosIpx_Port", {u"103"}},
  }};
};

// A function-local static, built on first use and shared by every thread of the process.
ProtocolTable& table() {
  static ProtocolTable protocols;
  return protocols;
}

std::optional<std::u16string> environment_value(const char16_t* name) {
  WCHAR value[256];
  const DWORD length = GetEnvironmentVariableW(name, value, std::size(value));
  // GetEnvironmentVariableW answers 0 for a missing variable and the needed size for a buffer too
  // small, so a value of 256 characters or more counts as absent rather than cut.
  if (length == 0 || length >= std::size(value)) return std::nullopt;
  return std::u16string(value, length);
}

// A binding that listens, registered as a new connection; or why there is none.
LONG bind_endpoint(const ProtocolRow& row, int row_number, const std::u16string& address,
                   const std::u16string& endpoint, std::shared_ptr<ConnectionRecord>& connection) {
  // Copies are taken because the compose call takes non-const strings.
  std::u16string sequence = row.sequence, network_address = address, endpoint_text = endpoint;
  RPC_WSTR composed = nullptr;
  if (RpcStringBindingComposeW(nullptr, reinterpret_cast<RPC_WSTR>(sequence.data()),
                               reinterpret_cast<RPC_WSTR>(network_address.data()),
                               reinterpret_cast<RPC_WSTR>(endpoint_text.data()), nullptr, &composed) != RPC_S_OK)
    return kFailure;
  RPC_BINDING_HANDLE binding = nullptr;
  const RPC_STATUS made = RpcBindingFromStringBindingW(composed, &binding);
  // The composed string is freed before any of the returns below, whatever the binding's outcome.
  RpcStringFreeW(&composed);
  if (made == RPC_S_PROTSEQ_NOT_SUPPORTED) return kNoEndpoint;
  if (made == RPC_S_INVALID_NET_ADDR) return kInvalidAddress;
  if (made != RPC_S_OK) return kFailure;
  // A binding is kept only when a server answers on it; RPC_S_NOT_LISTENING passes through as its
  // own code, so a caller can tell a silent endpoint from a broken one.
  const RPC_STATUS listening = RpcMgmtIsServerListening(binding);
  if (listening != RPC_S_OK) {
    RpcBindingFree(&binding);
    if (listening == RPC_S_NOT_LISTENING) return RPC_S_NOT_LISTENING;
    return kFailure;
  }
  std::shared_ptr<ConnectionRecord> record;
  try {
    // From here the record owns the binding; if the allocation throws, the binding is freed here
    // instead.
    record = std::make_shared<ConnectionRecord>(library().TakeConnectionNumber(), binding, row_number);
  } catch (const std::bad_alloc&) {
    RpcBindingFree(&binding);
    return kNoMemory;
  }
  if (!library().connections.Add(record)) return kNoMemory;  // the record frees the binding
  connection = std::move(record);
  return kSuccess;
}

// The row's override first, then its own endpoints in order, until one binds.
LONG try_protocol(int row_number, const std::u16string& address, BindingChoice& choice) {
  const ProtocolRow row = protocol_row(row_number);
  LONG result = kFailure;
  // If the override fails, the row's listed endpoints are still tried, and choice.endpoint keeps
  // the override text unless a listed endpoint binds.
  if (auto override_endpoint = environment_value(row.override_variable)) {
    choice.endpoint = *override_endpoint;
    result = bind_endpoint(row, row_number, address, *override_endpoint, choice.connection);
  }
  for (const std::u16string& endpoint : row.endpoints) {
    // result starts as kFailure, so without an override the endpoints are tried until one
    // succeeds; after a successful override the loop ends at once.
    if (result == kSuccess) break;
    result = bind_endpoint(row, row_number, address, endpoint, choice.connection);
    if (result == kSuccess) choice.endpoint = endpoint;
  }
  return result;
}

}  // namespace

void force_tcp_ip() { table().Reduce(); }

ProtocolRow protocol_row(int row) { return table().Row(row); }

bool is_numeric_address(std::string_view host) {
  if (host.empty() || host.size() > 15) return false;
  int dots = 0;
  std::size_t group = 0;
  for (const char c : host) {
    if (c == '.') {
      if (++dots > 3 || group > 3) return false;
      group = 0;
    } else if (c >= '0' && c <= '9') {
      ++group;
    } else {
      return false;
    }
  }
  return group <= 4;
}

HostTarget host_target(const char16_t* host) {
  HostTarget target;
  const std::string narrow = to_narrow(host);
  std::string lower = narrow;
  // Lowers ASCII letters only, so "LocalHost" matches while other characters stay as they are.
  for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (narrow.empty() || lower == "localhost") {
    target.fixed_row = 0;
  } else {
    target.address = narrow;
  }
  return target;
}

BindingChoice select_binding(std::optional<int> fixed_row, const std::string& address) {
  BindingChoice choice;
  const std::u16string wide_address = to_wide(address);
  if (fixed_row) {
    // A fixed row is tried once, with no fallback to other rows.
    choice.result = try_protocol(*fixed_row, wide_address, choice);
    return choice;
  }
  // A numeric address tries rows 0 and 1 only, any other host all six; when none binds, choice
  // keeps the last row's failure.
  const int rows = is_numeric_address(address) ? 2 : kProtocolRowCount;
  for (int row = 0; row < rows; ++row) {
    choice.result = try_protocol(row, wide_address, choice);
    if (choice.result == kSuccess) break;
  }
  return choice;
}

}  // namespace kmi
