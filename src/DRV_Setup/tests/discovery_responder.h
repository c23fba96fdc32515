#pragma once
// The printer controllers of a discovery test: the responder peer started in the test's machine root on
// ephemeral loopback ports, which the port map names as the discovery's destinations (UDP 515 at the IPv4
// limited broadcast address and at FF02::1).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/network_seams.h"
#include "testing/machine_root_fixture.h"
#include "testing/peer_process.h"

namespace tervo_test {

// One reply datagram and the loopback address it is sent from.
struct ControllerReply {
  std::string source;
  std::string bytes;
};

// A reply naming the four values, with the separators the controllers use.
inline std::string ReplyText(const std::string& model, const std::string& release = "7.1.0.3",
                             const std::string& backchannel = "ULVO_BC", const std::string& manufacturer = "Jiv") {
  return "MANUFACTURER:" + manufacturer + ";MODEL:" + model + ";RELEASE:" + release + ";BACKCHANNEL:" + backchannel;
}

class DiscoveryResponder {
 public:
  // Starts the peer with its reply files in `folder` (a host folder); `forever` keeps it sending.
  DiscoveryResponder(const std::filesystem::path& folder, const std::vector<ControllerReply>& replies,
                     bool forever = false)
      : report_(folder / "responder.report") {
    std::filesystem::create_directories(folder);
    std::vector<std::string> args = {report_.string(), forever ? "forever" : "once"};
    for (std::size_t i = 0; i < replies.size(); ++i) {
      const std::filesystem::path file = folder / ("reply" + std::to_string(i) + ".bin");
      std::ofstream(file, std::ios::binary) << replies[i].bytes;
      args.push_back(replies[i].source);
      args.push_back(file.string());
    }
    pid_ = winplat::testing::start_program(winplat::testing::test_bin_dir() / "tervo_peer_responder", args,
                                           folder / "responder.errors");
    int v4 = 0;
    int v6 = 0;
    // The peer reports its ports as soon as it has bound them.
    for (int attempt = 0; attempt < 1000 && pid_ > 0 && v4 == 0; ++attempt) {
      std::istringstream first(ReportLines().empty() ? std::string() : ReportLines().front());
      std::string word;
      if (first >> word >> v4 >> v6 && word == "ports") break;
      v4 = 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_NE(v4, 0) << "the responder did not report its ports";
    if (v4 == 0) return;
    winplat::seams::map_port(winplat::net::Transport::udp, "255.255.255.255", 515, "127.0.0.1",
                             static_cast<std::uint16_t>(v4));
    winplat::seams::map_port(winplat::net::Transport::udp, "FF02::1", 515, "::1", static_cast<std::uint16_t>(v6));
  }
  ~DiscoveryResponder() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      winplat::testing::finish_peer(pid_);
    }
  }
  DiscoveryResponder(const DiscoveryResponder&) = delete;
  DiscoveryResponder& operator=(const DiscoveryResponder&) = delete;

  // The queries received so far, each "<4 or 6> <bytes as hex>".
  std::vector<std::string> Queries() const {
    std::vector<std::string> queries;
    for (const std::string& line : ReportLines()) {
      if (line.starts_with("query ")) queries.push_back(line.substr(6));
    }
    return queries;
  }

 private:
  std::vector<std::string> ReportLines() const {
    std::ifstream in(report_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::filesystem::path report_;
  pid_t pid_ = -1;
};

}  // namespace tervo_test
