#pragma once
// The independent server of the RPC tests: impacket's DCE/RPC server (Debian's python3-impacket) run by the
// system's own /usr/bin/python3 from tests/peer/rpc_peer.py, on an ephemeral loopback port that the machine
// root's port map gives as port 65200 of every address.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/winplat.h"
#include "net/network_seams.h"
#include "rpc/binding_target.h"
#include "rpc/pdu.h"
#include "rpc/procedure_call.h"
#include "testing/listening_peer.h"
#include "testing/machine_root_fixture.h"

namespace winplat::rpc_tests {

namespace pdu = rpc::pdu;

inline constexpr std::uint16_t kControllerPort = 65200;

struct Scenario {
  std::string bind = "accept";  // accept, reject, refuse, busy, stall, drop, raw
  std::string bind_answer;      // raw: the PDU answered to a bind, in hex
  bool listening = true;        // what the management interface answers
  int max_transmit = 5840;      // the largest fragment the peer sends
  int max_receive = 5840;       // the largest fragment the peer takes
  std::string local_endpoint;   // an "ncalrpc" endpoint to serve as well
  std::string operations;       // a module of the peer's with another interface to serve
  std::string folder = "rpc-peer";  // under the machine root: the peer's scenario, port and log
  std::string address;              // the one address whose port 65200 reaches the peer ("" for every address)

  Scenario& answering_binds(std::string how, std::string answer = {}) {
    bind = std::move(how);
    bind_answer = std::move(answer);
    return *this;
  }
  Scenario& not_listening() {
    listening = false;
    return *this;
  }
  Scenario& with_fragments(int largest) {
    max_transmit = max_receive = largest;
    return *this;
  }
  Scenario& serving_locally(std::string endpoint) {
    local_endpoint = std::move(endpoint);
    return *this;
  }
  Scenario& serving(std::string module) {
    operations = std::move(module);
    return *this;
  }
  // A peer of its own beside others: its own folder, reached at one address only.
  Scenario& answering_at(std::string only_address, std::string own_folder) {
    address = std::move(only_address);
    folder = std::move(own_folder);
    return *this;
  }
};

// The test interface of the peer and its operations (see rpc_peer.py).
inline const pdu::SyntaxId& test_interface() {
  static const pdu::SyntaxId id{{0x7a3c53e2, 0x5d1b, 0x4f43, {0x9a, 0x8e, 0x6f, 0x2b, 0x1c, 0x0d, 0x4e, 0x51}}, 1, 0};
  return id;
}
enum TestOperation : std::uint16_t {
  kEcho = 0,
  kFill = 1,
  kFault = 2,
  kStall = 3,
  kDrop = 4,
  kRaw = 5,
  kSpread = 6,
  kDelay = 7,
};

// Stub data of little-endian 32-bit words.
inline std::vector<std::uint8_t> words(std::initializer_list<std::uint32_t> values) {
  std::vector<std::uint8_t> bytes(values.size() * 4);
  std::size_t offset = 0;
  for (const std::uint32_t value : values) {
    std::memcpy(bytes.data() + offset, &value, 4);
    offset += 4;
  }
  return bytes;
}

class RpcPeer {
 public:
  explicit RpcPeer(const Scenario& scenario) {
    namespace fs = std::filesystem;
    const fs::path folder = machine_root() / scenario.folder;
    fs::create_directories(folder);
    // Asked once per test program: whether the system's Python has impacket.
    static const std::string missing =
        winplat::testing::python_import_failure("impacket.dcerpc.v5.rpcrt", "python3-impacket");
    if (!missing.empty()) {
      failure_ = missing;
      return;
    }
    const fs::path scenario_file = folder / "scenario.json";
    std::ofstream(scenario_file) << "{\"bind\": \"" << scenario.bind
                                 << "\", \"listening\": " << (scenario.listening ? "true" : "false")
                                 << ", \"max_transmit\": " << scenario.max_transmit
                                 << ", \"max_receive\": " << scenario.max_receive << ", \"local_socket\": \""
                                 << (scenario.local_endpoint.empty()
                                         ? std::string()
                                         : rpc::local_endpoint_path(scenario.local_endpoint).string())
                                 << "\", \"bind_answer\": \"" << scenario.bind_answer << "\", \"operations\": \""
                                 << scenario.operations << "\"}";
    const fs::path port_file = folder / "port";
    if (!peer_.start("the impacket peer", "/usr/bin/python3",
                     {RPC_PEER_SCRIPT, scenario_file.string(), port_file.string()}, port_file, folder / "peer.log")) {
      failure_ = peer_.failure();
      return;
    }
    seams::map_port(net::Transport::tcp, scenario.address, kControllerPort, "127.0.0.1", peer_.port());
  }
  RpcPeer(const RpcPeer&) = delete;
  RpcPeer& operator=(const RpcPeer&) = delete;

  // Empty once the peer listens; else what went wrong.
  const std::string& failure() const { return failure_; }

 private:
  winplat::testing::ListeningPeer peer_;
  std::string failure_;
};

// A binding handle freed with the object.
class Binding {
 public:
  explicit Binding(std::u16string text) {
    status_ = RpcBindingFromStringBindingW(reinterpret_cast<RPC_WSTR>(text.data()), &handle_);
  }
  ~Binding() {
    if (handle_) RpcBindingFree(&handle_);
  }
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;

  RPC_STATUS status() const { return status_; }
  RPC_BINDING_HANDLE get() const { return handle_; }

  RPC_STATUS call(std::uint16_t opnum, const std::vector<std::uint8_t>& request,
                  std::vector<std::uint8_t>& reply) const {
    rpc::WipedBytes received;
    const RPC_STATUS status = rpc::call_procedure(handle_, test_interface(), opnum, request, received);
    reply.assign(received.begin(), received.end());
    return status;
  }

 private:
  RPC_BINDING_HANDLE handle_ = nullptr;
  RPC_STATUS status_ = RPC_S_OK;
};

// The controller's address on the port map, over TCP.
inline constexpr char16_t kPeerBinding[] = u"ncacn_ip_tcp:127.0.0.1[65200]";

}  // namespace winplat::rpc_tests
