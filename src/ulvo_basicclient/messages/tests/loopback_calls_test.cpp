// The fifteen call functions against the loopback test server on 127.0.0.1: each posts its request as
// text/xml in UTF-8 with its SOAPAction and one body child and reads its answer back; HTTP errors, a refused
// connection and a stalled answer end the call with the runtime's codes.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "soapH.h"
#include "testing/host_socket_helpers.h"
#include "testing/loopback_http_server.h"
#include "testing/machine_root_fixture.h"
#include "testing/message_fixtures.h"
#include "testing/operations.h"
#include "testing/soap_exchange.h"
#include "testing/test_context.h"
#include "testing/xmllint.h"

namespace {

using namespace ulvo::messages::testing;
using winplat::testing::HttpReply;
using winplat::testing::LoopbackHttpServer;
using winplat::testing::soap_action;
using winplat::testing::soap_reply;

class LoopbackCalls : public winplat::testing::MachineRootTest {
 protected:
  std::string endpoint(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(server_.port()) + path;
  }
  LoopbackHttpServer server_;
};

const Operation& login() { return bound_operations().front(); }

TEST_F(LoopbackCalls, EachOperationPostsItsRequestAndReadsItsAnswer) {
  std::size_t sent = 0;
  for (const Operation& operation : bound_operations()) {
    SCOPED_TRACE(operation.name);
    // Operations of one service share its path: each answer is served just before its call.
    server_.serve(operation.service_path, soap_reply(envelope_around(operation.answer_body)));
    TestContext context;
    const CallResult result = operation.call(context, endpoint(operation.service_path).c_str());
    EXPECT_EQ(result.error, SOAP_OK);
    EXPECT_EQ(result.summary, operation.answer_summary);

    ASSERT_TRUE(server_.wait_for_requests(++sent));
    const winplat::testing::HttpRequest request = server_.requests().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, operation.service_path);
    EXPECT_EQ(request.header("Content-Type"), "text/xml; charset=utf-8");
    EXPECT_EQ(soap_action(request), operation.action);
    // Counted first, then sent: the announced length is the body's.
    EXPECT_EQ(request.header("Content-Length"), std::to_string(request.body.size()));
    EXPECT_EQ(canonical_xml(root(), request.body), canonical_xml(root(), envelope_around(operation.request_body)));
  }
}

TEST_F(LoopbackCalls, HttpErrorsEndTheCallWithTheirStatus) {
  HttpReply failing = soap_reply("<html>down</html>", 500);
  failing.headers = {{"Content-Type", "text/html"}};
  server_.serve("/ulvo/LoginService", failing);
  for (const auto& [path, status] : {std::pair{"/nowhere", 404}, std::pair{"/ulvo/LoginService", 500}}) {
    SCOPED_TRACE(path);
    TestContext context;
    EXPECT_EQ(login().call(context, endpoint(path).c_str()).error, status);
  }
}

// Over HTTP the runtime ends a call whose body holds neither the answer nor a fault with the HTTP status.
TEST_F(LoopbackCalls, ABodyWithNeitherAnswerNorFaultEndsWithTheHttpStatus) {
  server_.serve("/ulvo/LoginService", soap_reply(envelope_around(bound_operations()[1].answer_body)));
  TestContext context;
  EXPECT_EQ(login().call(context, endpoint("/ulvo/LoginService").c_str()).error, 200);
}

TEST_F(LoopbackCalls, ARefusedConnectionIsATcpError) {
  // A port that was just free and has no listener.
  const int socket = winplat::testing::host_sockets::bind_loopback("127.0.0.1", 0, SOCK_STREAM, -1);
  ASSERT_GE(socket, 0);
  const std::uint16_t port = winplat::testing::host_sockets::local_port(socket);
  ::close(socket);
  TestContext context;
  const std::string closed = "http://127.0.0.1:" + std::to_string(port) + "/ulvo/LoginService";
  EXPECT_EQ(login().call(context, closed.c_str()).error, SOAP_TCP_ERROR);
}

TEST_F(LoopbackCalls, AStalledAnswerEndsWithinTheContextsTimeOut) {
  HttpReply stalled = soap_reply(envelope_around(login().answer_body));
  stalled.fault = HttpReply::Fault::stall_before_headers;
  server_.serve("/ulvo/LoginService", stalled);
  TestContext context;
  context->recv_timeout = 1;  // tighter than the preparation's, as a caller may set it
  // The server stalls until it stops, so only the time-out can end the call.
  EXPECT_NE(login().call(context, endpoint("/ulvo/LoginService").c_str()).error, SOAP_OK);
  EXPECT_EQ(server_.requests().size(), 1u);
}

}  // namespace
