// WSAStartup and WSACleanup: versions, the failure seam, the count, and the calls that need the library.

#include <thread>

#include "winsock_fixture.h"

namespace winplat::net_tests {
namespace {

// Derives from MachineRootTest, not WinsockTest, so no test here starts with the library already
// started; each test pairs its own WSAStartup and WSACleanup calls.
class Startup : public winplat::testing::MachineRootTest {};

TEST_F(Startup, GrantsTheVersionAskedForUpToTwoTwo) {
  const std::pair<WORD, WORD> cases[] = {{MAKEWORD(1, 1), MAKEWORD(1, 1)},
                                         {MAKEWORD(2, 2), MAKEWORD(2, 2)},
                                         {MAKEWORD(2, 0), MAKEWORD(2, 0)},
                                         {MAKEWORD(3, 0), MAKEWORD(2, 2)}};
  for (const auto& [asked, granted] : cases) {
    WSADATA data{};
    ASSERT_EQ(WSAStartup(asked, &data), 0);
    EXPECT_EQ(data.wVersion, granted);
    EXPECT_EQ(data.wHighVersion, MAKEWORD(2, 2));
    // Each successful start-up is cleaned up inside the loop, so the count is back at zero before
    // the next case and before the fixture's tear-down.
    EXPECT_EQ(WSACleanup(), 0);
  }
  WSADATA data{};
  EXPECT_EQ(WSAStartup(MAKEWORD(0, 9), &data), WSAVERNOTSUPPORTED);
  EXPECT_EQ(WSAStartup(MAKEWORD(2, 2), nullptr), WSAEFAULT);
}

TEST_F(Startup, SeamMakesStartupFailWithItsCode) {
  for (const int code : {WSASYSNOTREADY, WSAEPROCLIM}) {
    seams::fail_winsock_startup(code);
    WSADATA data{};
    EXPECT_EQ(WSAStartup(MAKEWORD(2, 2), &data), code);
    EXPECT_EQ(WSAStartup(MAKEWORD(1, 1), &data), code);
    // A failed start-up is not counted.
    EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  }
  // A code of 0 turns the seam off, so the start-up that follows succeeds and must be paired with
  // a cleanup.
  seams::fail_winsock_startup(0);
  WSADATA data{};
  EXPECT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  EXPECT_EQ(WSACleanup(), 0);
}

TEST_F(Startup, CallsWithoutTheLibraryFail) {
  EXPECT_EQ(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

// Two start-ups make a count of two. After the first cleanup the socket still works, as the
// setsockopt shows. Only the second cleanup closes it, so after a new start-up the old handle is
// no longer a socket.
TEST_F(Startup, LastCleanupClosesTheSockets) {
  WSADATA data{};
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  const SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  ASSERT_NE(s, INVALID_SOCKET);
  ASSERT_EQ(WSACleanup(), 0);
  const BOOL on = TRUE;
  EXPECT_EQ(setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on), 0);
  ASSERT_EQ(WSACleanup(), 0);
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  EXPECT_EQ(closesocket(s), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  EXPECT_EQ(WSACleanup(), 0);
}

// The thread starts with a last error of 0 even though the main thread set one, and its own
// WSASetLastError leaves the main thread's value as it was.
TEST_F(Startup, ErrorIsPerThread) {
  WSASetLastError(WSAECONNREFUSED);
  int other = -1;
  std::thread([&] {
    other = WSAGetLastError();
    WSASetLastError(WSAETIMEDOUT);
  }).join();
  EXPECT_EQ(other, 0);
  EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
}

}  // namespace
}  // namespace winplat::net_tests
