#pragma once
// Which protocol sequence and endpoint reach the controller: the process-wide table of six protocol rows,
// its one-time reduction to TCP/IP alone, and the search that binds the first endpoint that listens and
// registers a connection record for it.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/wintypes.h"
#include "kmi_library.h"

namespace kmi {

inline constexpr int kProtocolRowCount = 6;

struct ProtocolRow {
  std::u16string sequence;           // empty once the reduction took the row away
  const char16_t* override_variable;  // an environment variable that names the endpoint to try first
  std::vector<std::u16string> endpoints;
};

// The reduction lasts for the process (for both APIs): row 0 becomes TCP/IP on "65200", still overridden by
// its own variable, and the other rows lose their protocol and endpoints.
void force_tcp_ip();
// A copy of one row as it stands now.
ProtocolRow protocol_row(int row);

// A host of digits and dots in the shape of an IPv4 address: rows past TCP/IP are not tried for it.
bool is_numeric_address(std::string_view host);

struct BindingChoice {
  LONG result = 0;  // 0, or the last failure: 2, 7, 24, 1715 or 21
  std::optional<std::u16string> endpoint;  // the endpoint chosen; set only with an override on failure
  std::shared_ptr<ConnectionRecord> connection;  // registered when the result is 0
};

// Binds on `fixed_row` once, or else tries rows 0 to 5 in order (0 and 1 for a numeric address) until one
// binds. `address` is empty for the local machine.
BindingChoice select_binding(std::optional<int> fixed_row, const std::string& address);

// Where a caller's host leads: row 0 without a network address for an empty host or "localhost" in any
// case; else the host's 8-bit text as the network address, and the rows searched.
struct HostTarget {
  std::optional<int> fixed_row;
  std::string address;
};
HostTarget host_target(const char16_t* host);

// The connection kind the controller is told: 420 for row 0, 421 for any other.
inline LONG connection_kind(int row) { return row == 0 ? 420 : 421; }

}  // namespace kmi
