// The transfer time-out of the call context bounds a whole answer also over the platform's connections: a
// controller that drips a sound answer a few bytes at a time is cut off once that time has passed, however
// steadily the bytes come.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "service_proxies.h"
#include "testing/machine_root_fixture.h"
#include "testing/message_fixtures.h"

namespace ulvo::client {
namespace {

// Answers one request on a loopback port with `answer`, a few bytes every 50 ms, until all went out or the
// client has gone.
class DrippingController {
 public:
  explicit DrippingController(std::string answer) : answer_(std::move(answer)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 1) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
    server_ = std::thread([this] { serve(); });
  }
  ~DrippingController() {
    ::shutdown(listener_, SHUT_RDWR);
    if (server_.joinable()) server_.join();
    ::close(listener_);
  }
  DrippingController(const DrippingController&) = delete;
  DrippingController& operator=(const DrippingController&) = delete;

  std::uint16_t port() const { return port_; }

 private:
  void serve() {
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    char request[4096];
    (void)::recv(connection, request, sizeof request, 0);
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
                             std::to_string(answer_.size()) + "\r\nConnection: close\r\n\r\n";
    const std::string whole = head + answer_;
    constexpr std::size_t kDrip = 8;
    for (std::size_t at = 0; at < whole.size(); at += kDrip) {
      const std::size_t size = std::min(kDrip, whole.size() - at);
      if (::send(connection, whole.data() + at, size, MSG_NOSIGNAL) != static_cast<ssize_t>(size)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::close(connection);
  }

  std::string answer_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::thread server_;
};

class TransferTime : public winplat::testing::MachineRootTest {};

TEST_F(TransferTime, ADrippedAnswerEndsAtTheTransferTimeOut) {
  // Some 1,500 bytes at 160 a second: the whole answer takes some ten seconds, each piece far less than the
  // receive time-out.
  const DrippingController controller(messages::testing::envelope_around(
      "<apiLog:loginResponse><apiLog:clientSessionId>c2Vzc2lvbg==</apiLog:clientSessionId>"
      "<apiLog:serverVersion>1.0</apiLog:serverVersion></apiLog:loginResponse>"));
  ASSERT_NE(controller.port(), 0);
  const std::string endpoint = "http://127.0.0.1:" + std::to_string(controller.port()) + "/ulvo";
  soap* context = new_controller_context();
  ASSERT_NE(context, nullptr);
  context->transfer_timeout = 1;
  LoginBinding proxy(context);
  proxy.set_endpoint(endpoint.c_str());
  apiLog__LoginRequest request;
  apiLog__LoginResponse answer;
  // Cut off in its body, the answer ends with the runtime's error for an answer that stops short.
  EXPECT_NE(proxy.login(request, answer), SOAP_OK);
  EXPECT_TRUE(answer.serverVersion.empty());
}

}  // namespace
}  // namespace ulvo::client
