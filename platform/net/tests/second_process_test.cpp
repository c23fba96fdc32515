// A second process of the same machine root sees the hosts map and the port map.

#include <fstream>

#include "testing/loopback_http_server.h"
#include "testing/peer_process.h"
#include "winsock_fixture.h"

namespace winplat::net_tests {
namespace {

// The name is exposed as "Shared-Printer.test" but the peer asks for "shared-printer.TEST", so the
// expected address line shows that a second process's lookup of a hosts-map name ignores case.
TEST_F(WinsockTest, SecondProcessSeesTheMaps) {
  winplat::testing::LoopbackHttpServer server;
  winplat::testing::HttpReply reply;
  reply.body = "from the root";
  server.serve("/peer", reply);
  server.expose_as("Shared-Printer.test", "127.0.0.51");
  // This makes the second peer run's lookup of down.test fail with that code, so the peer should
  // exit with 1 and write an error line instead of an address.
  seams::fail_host("down.test", WSATRY_AGAIN);

  const auto output = root() / "peer.out";
  const auto program = winplat::testing::test_bin_dir() / "net_peer_fetch";
  EXPECT_EQ(winplat::testing::finish_peer(
                winplat::testing::start_program(program, {"shared-printer.TEST", "/peer", output.string()})),
            0);
  std::ifstream in(output);
  std::string address_line;
  std::string status_line;
  std::getline(in, address_line);
  std::getline(in, status_line);
  EXPECT_EQ(address_line, "address 127.0.0.51");
  EXPECT_EQ(status_line, "status HTTP/1.1 200 OK");
  // Exactly one recorded request, the peer's own, shows the first run reached the server through
  // the port map.
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].target, "/peer");

  EXPECT_EQ(
      winplat::testing::finish_peer(winplat::testing::start_program(program, {"down.test", "/peer", output.string()})),
      1);
  // The second run writes to the same output path, so a new stream is opened to read its first
  // line.
  std::ifstream failed(output);
  std::string error_line;
  std::getline(failed, error_line);
  EXPECT_EQ(error_line, "error 11002");
}

}  // namespace
}  // namespace winplat::net_tests
