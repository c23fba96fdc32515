#pragma once
// The fake controller of the client's tests (tests/peer/fake_controller.py), run by the system's own
// /usr/bin/python3 on an ephemeral loopback port that the machine root's port map gives as port 80 of every
// address, and the requests it logged.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "net/network_seams.h"
#include "testing/listening_peer.h"
#include "testing/machine_root_fixture.h"

namespace ulvo::client::testing {

inline constexpr std::uint16_t kControllerPort = 80;

struct ControllerScenario {
  std::string session_id = "session-4711";
  std::string server_version = "1.3.0.0";
  std::string queue_id = "queue-1";
  bool controller_key = true;
  bool truncated_controller_key = false;  // the controller's key short of its last byte
  // Per operation (login, logout, getQueueStatus, getQueueConfiguration): answer, fault, 404, 500, reset,
  // stall, malformed or unexpected.
  std::map<std::string, std::string> answers;
  // The children of the status and configuration answers, as the peer's JSON (see fake_controller.py).
  std::string status = "{}";
  std::string configuration = "{}";
  // Where the peer listens: by default every address on an ephemeral port, which the port map gives as port
  // 80; with a port of its own the port map is left alone.
  std::string listen = "::";
  std::uint16_t port = 0;
};

// One logged request: its fields by name ("operation", "session", "seconds", "filter", "problem", ...).
using LoggedRequest = std::map<std::string, std::string>;

inline std::string json_text(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

class ControllerPeer {
 public:
  explicit ControllerPeer(const ControllerScenario& scenario) {
    namespace fs = std::filesystem;
    folder_ = winplat::machine_root() / "controller-peer";
    fs::create_directories(folder_);
    static const std::string missing =
        winplat::testing::python_import_failure("cryptography.hazmat", "python3-cryptography");
    if (!missing.empty()) {
      failure_ = missing;
      return;
    }
    std::string answers = "{";
    for (const auto& [operation, mode] : scenario.answers)
      answers += (answers.size() > 1 ? ", " : "") + json_text(operation) + ": " + json_text(mode);
    answers += "}";
    const fs::path scenario_file = folder_ / "scenario.json";
    std::ofstream(scenario_file) << "{\"header\": " << json_text(ULVO_MESSAGES_HEADER)
                                 << ", \"session_id\": " << json_text(scenario.session_id)
                                 << ", \"server_version\": " << json_text(scenario.server_version)
                                 << ", \"queue_id\": " << json_text(scenario.queue_id) << ", \"controller_key\": "
                                 << (scenario.truncated_controller_key ? "\"truncated\""
                                     : scenario.controller_key         ? "true"
                                                                       : "false")
                                 << ", \"answers\": " << answers << ", \"status\": " << scenario.status
                                 << ", \"configuration\": " << scenario.configuration
                                 << ", \"listen\": " << json_text(scenario.listen) << ", \"port\": " << scenario.port
                                 << "}";
    fs::remove(log_file());
    const fs::path port_file = folder_ / "port";
    if (!peer_.start("the fake controller", "/usr/bin/python3",
                     {FAKE_CONTROLLER_SCRIPT, scenario_file.string(), port_file.string(), log_file().string()},
                     port_file, folder_ / "peer.err")) {
      failure_ = peer_.failure();
      return;
    }
    if (scenario.port == 0)
      winplat::seams::map_port(winplat::net::Transport::tcp, "", kControllerPort, "127.0.0.1", peer_.port());
  }
  ControllerPeer(const ControllerPeer&) = delete;
  ControllerPeer& operator=(const ControllerPeer&) = delete;

  // Empty once the peer listens; else what went wrong.
  const std::string& failure() const { return failure_; }
  std::uint16_t port() const { return peer_.port(); }

  std::vector<LoggedRequest> requests() const {
    std::vector<LoggedRequest> requests;
    std::ifstream log(log_file());
    for (std::string line; std::getline(log, line);) {
      LoggedRequest request;
      std::istringstream fields(line);
      for (std::string field; std::getline(fields, field, '\x1f');) {
        const std::size_t equals = field.find('=');
        request[field.substr(0, equals)] = equals == std::string::npos ? "" : field.substr(equals + 1);
      }
      requests.push_back(std::move(request));
    }
    return requests;
  }

  // The operations of the logged requests, in order.
  std::vector<std::string> operations() const {
    std::vector<std::string> names;
    for (const LoggedRequest& request : requests())
      names.push_back(request.count("operation") ? request.at("operation") : "?");
    return names;
  }

 private:
  std::filesystem::path log_file() const { return folder_ / "requests.log"; }

  std::filesystem::path folder_;
  winplat::testing::ListeningPeer peer_;
  std::string failure_;
};

}  // namespace ulvo::client::testing
