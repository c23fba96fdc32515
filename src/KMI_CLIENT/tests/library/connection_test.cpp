// KmiConnect, KmiDisconnect and the connection queries against the controller model: the protocol rows a
// host leads to, the connect's answers, the service login, and what the controller's version decides.

#include <array>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "kmi_library_fixture.h"
#include "net/network_seams.h"
#include "rpc_buffer_scan.h"

namespace kmi_tests {
namespace {

class Connections : public KmiLibraryTest {
 protected:
  // The service credential is in place before KmiInit, and every connect in these tests logs in
  // with it.
  void SetUp() override {
    KmiLibraryTest::SetUp();
    provision_service_credential();
    ASSERT_EQ(kmi.KmiInit(), 0);
  }
};

// A connect makes three calls: the connect (0), a query of id 20403 (5) and the service login (2).
// A disconnect adds a logout and a disconnect.
TEST_F(Connections, ConnectSendsItsIdentityReadsTheVersionAndLogsInAsTheService) {
  const Controller controller;
  ASSERT_EQ(controller.failure(), "");
  std::uint32_t number = 0;
  ASSERT_EQ(kmi.KmiConnect(&number, u"127.0.0.1", u"FYK DRIVER", 0), 0);
  EXPECT_EQ(number, 1u) << "the library's own number; the controller's (1001) stays inside";
  const auto journal = controller.journal();
  ASSERT_EQ(journal.size(), 3u);
  // The connect proposes 1, the same number the login carries as proposed=1.
  EXPECT_TRUE(journal[0].starts_with("0 proposed=1 "));
  for (const char* field : {"client=FYK_DRIVER", "sequence=ncacn_ip_tcp", "endpoint=65200", "kind=420",
                            "version=999.1.2006.081"})
    EXPECT_TRUE(has_field(journal[0], field)) << journal[0] << " lacks " << field;
  EXPECT_EQ(journal[1], "5 connection=1001 id=20403");
  EXPECT_EQ(journal[2], "2 connection=1001 user=kmi-service proposed=1 known=1");
  // The service session ends with the connection.
  EXPECT_EQ(kmi.KmiDisconnect(number), 0);
  const auto ends = controller.journal();
  ASSERT_EQ(ends.size(), 5u);
  EXPECT_EQ(ends[3], "3 session=2001") << "the older logout below 500.2";
  EXPECT_EQ(ends[4], "1 connection=1001");
  // Once released, the number is unknown, and a second disconnect answers 3.
  EXPECT_EQ(kmi.KmiDisconnect(number), 3) << "released";
}

// The scan looks for the password's UTF-16 bytes in the RPC runtime's buffers, both live ones and
// those given back.
TEST_F(Connections, TheServiceLoginLeavesItsPasswordInNoBufferOfTheRpcRuntime) {
  const Controller controller;
  ASSERT_EQ(controller.failure(), "");
  const std::u16string_view password = kServicePassword;
  const winplat::rpc_tests::RpcBufferScan scan(
      {reinterpret_cast<const std::uint8_t*>(password.data()), password.size() * sizeof(char16_t)});
  // While the controller holds the login, the runtime waits for the answer and touches none of its buffers;
  // the request it sent is still in one of them.
  controller.script("\"hold\": [2]");
  std::uint32_t number = 0;
  auto connected =
      std::async(std::launch::async, [&] { return kmi.KmiConnect(&number, u"127.0.0.1", u"FYK DRIVER", 0); });
  // Waits until the controller holds the login, so the scan runs while the request is still in a
  // runtime buffer.
  const bool held = controller.holding(2);
  EXPECT_TRUE(held) << "the service login reached the controller";
  if (held) EXPECT_GT(scan.found().live_holding, 0u) << "the password was in a buffer of the runtime";
  controller.release(2);
  // Bounded at 30 seconds, so a connect that never returns fails the test instead of hanging it.
  ASSERT_EQ(connected.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  ASSERT_EQ(connected.get(), 0);
  ASSERT_EQ(controller.calls(2).size(), 1u) << "the service login";
  EXPECT_EQ(kmi.KmiDisconnect(number), 0);
  EXPECT_EQ(kmi.KmiExit(), 0);
  // KmiExit and the unload come before the final scan, so the buffers the library used are given
  // back by then.
  unload();
  const auto found = scan.found();
  EXPECT_GT(found.given_back, 0u);
  EXPECT_EQ(found.given_back_holding, 0u) << "freed with the password in it";
  EXPECT_EQ(found.live_holding, 0u);
}

// Each case answers 10, and the journal stays empty: nothing reaches the controller. 128
// characters are already too many for the host and for the client type.
TEST_F(Connections, ArgumentsAreCheckedBeforeAnyBinding) {
  const Controller controller;
  ASSERT_EQ(controller.failure(), "");
  const std::u16string long_text(128, u'h');
  std::uint32_t number = 0;
  struct Case {
    const char* name;
    std::uint32_t* number;
    const char16_t* host;
    const char16_t* client_type;
    std::int32_t flags;
  };
  const Case cases[] = {
      {"no number", nullptr, u"127.0.0.1", u"FYK DRIVER", 0},
      {"no host", &number, nullptr, u"FYK DRIVER", 0},
      {"a host of 128 characters", &number, long_text.c_str(), u"FYK DRIVER", 0},
      {"no client type", &number, u"127.0.0.1", nullptr, 0},
      {"a client type of 128 characters", &number, u"127.0.0.1", long_text.c_str(), 0},
      {"flags", &number, u"127.0.0.1", u"FYK DRIVER", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kmi.KmiConnect(c.number, c.host, c.client_type, c.flags), 10);
  }
  EXPECT_TRUE(controller.journal().empty());
}

// map_host makes the name resolve to the loopback address. With Local::none the controller does
// not serve row 0 locally.
TEST_F(Connections, AHostLeadsToItsProtocolRows) {
  winplat::seams::map_host("controller.example", {"127.0.0.1"});
  struct Case {
    const char16_t* host;
    Controller::Local local;
    const char* sequence;
    const char* endpoint;
    const char* kind;
  };
  // A controller that serves TCP/IP alone answers on row 1 once the local row 0 did not.
  const Case cases[] = {
      {u"", Controller::Local::serve, "sequence=ncalrpc", "endpoint=LocalRpc", "kind=420"},
      {u"LOCALHOST", Controller::Local::serve, "sequence=ncalrpc", "endpoint=LocalRpc", "kind=420"},
      {u"127.0.0.1", Controller::Local::none, "sequence=ncacn_ip_tcp", "endpoint=65200", "kind=421"},
      {u"controller.example", Controller::Local::none, "sequence=ncacn_ip_tcp", "endpoint=65200", "kind=421"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(winplat::to_utf8(c.host));
    const Controller controller({}, c.local);
    ASSERT_EQ(controller.failure(), "");
    std::uint32_t number = 0;
    ASSERT_EQ(kmi.KmiConnect(&number, c.host, u"CLIENT", 0), 0);
    const std::string connect = controller.calls(0).back();
    EXPECT_TRUE(has_field(connect, c.sequence) && has_field(connect, c.endpoint) && has_field(connect, c.kind))
        << connect;
    EXPECT_EQ(kmi.KmiDisconnect(number), 0);
  }
}

// One connect with the client type "TCPIP ONLY" leaves TCP/IP as row 0 afterwards. This holds even
// for the local machine, which otherwise goes to ncalrpc.
TEST_F(Connections, TheTcpIpReductionLastsForTheProcess) {
  const Controller controller;
  ASSERT_EQ(controller.failure(), "");
  winplat::seams::map_host("controller.example", {"127.0.0.1"});
  std::uint32_t number = 0;
  ASSERT_EQ(kmi.KmiConnect(&number, u"controller.example", u"TCPIP ONLY", 0), 0);
  EXPECT_EQ(kmi.KmiDisconnect(number), 0);
  // Another client type, and the local machine: row 0 is TCP/IP now.
  for (const char16_t* host : {u"controller.example", u""}) {
    ASSERT_EQ(kmi.KmiConnect(&number, host, u"CLIENT", 0), 0);
    const std::string connect = controller.calls(0).back();
    EXPECT_TRUE(has_field(connect, "sequence=ncacn_ip_tcp") && has_field(connect, "kind=420")) << connect;
    EXPECT_EQ(kmi.KmiDisconnect(number), 0);
  }
}

// No controller exists here. A numeric host answers the TCP/IP failure itself (23 or 24), while a
// name or the local machine answers 7 once no row answered.
TEST_F(Connections, ConnectAnswersWhyItFailed) {
  winplat::seams::map_host("controller.example", {"127.0.0.1"});
  std::uint32_t number = 0;
  struct Case {
    const char* name;
    const char16_t* host;
    const char16_t* client_type;
    int expected;
  };
  // Nothing listens anywhere.
  const Case unanswered[] = {
      {"forced, not listening", u"127.0.0.1", u"FYK DRIVER", 23},
      {"forced, an address that is none", u"bad host!", u"FYK DRIVER", 24},
      {"no row answers", u"controller.example", u"CLIENT", 7},
      {"the local machine does not answer", u"", u"CLIENT", 7},
  };
  for (const Case& c : unanswered) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kmi.KmiConnect(&number, c.host, c.client_type, 0), c.expected);
  }
}

TEST_F(Connections, TheOverrideVariablesNameTheEndpointsTried) {
  winplat::seams::map_host("controller.example", {"127.0.0.1"});
  // An override that fails is the endpoint chosen: its failure is answered, from the last row tried. A
  // numeric host stops after TCP/IP (not listening, 1715); a name goes on to the rows this machine does
  // not carry (7).
  const winplat::testing::ScopedHostVariable tcp("Kmi_TcpIp_Port", "1");
  std::uint32_t number = 0;
  EXPECT_EQ(kmi.KmiConnect(&number, u"127.0.0.1", u"CLIENT", 0), 1715);
  EXPECT_EQ(kmi.KmiConnect(&number, u"controller.example", u"CLIENT", 0), 7);

  const Controller controller({}, Controller::Local::none);
  ASSERT_EQ(controller.failure(), "");
  // The port now names the controller's endpoint, so the connect succeeds on TCP/IP.
  const winplat::testing::ScopedHostVariable tcp_good("Kmi_TcpIp_Port", "65200");
  ASSERT_EQ(kmi.KmiConnect(&number, u"127.0.0.1", u"CLIENT", 0), 0);
  EXPECT_TRUE(has_field(controller.calls(0).back(), "endpoint=65200"));
  EXPECT_EQ(kmi.KmiDisconnect(number), 0);
}

// A refused login answers 7, not the login's 35, as does a dropped connect. The controller's own
// code comes back only when the connect procedure answers one.
TEST_F(Connections, AConnectTheControllerRefusesIsReleased) {
  const Controller controller;
  ASSERT_EQ(controller.failure(), "");
  std::uint32_t number = 0;
  struct Case {
    const char* name;
    std::string script;
    int expected;
  };
  const Case cases[] = {
      {"the connect procedure answers a code", "\"answers\": {\"0\": 12}", 12},
      {"the service login is refused", "\"answers\": {\"0\": 0, \"2\": 35}", 7},
      {"the connect procedure raises", "\"drop\": [0]", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    controller.script(c.script);
    EXPECT_EQ(kmi.KmiConnect(&number, u"127.0.0.1", u"FYK DRIVER", 0), c.expected);
  }
  EXPECT_TRUE(controller.calls(1).empty()) << "no disconnect is sent for a connection that failed";
}

// Deleting the key removes the credential: the connect answers 7 before any login is sent. A wrong
// password is sent, known=0 marks it as unknown to the controller, and the connect still answers
// 7.
TEST_F(Connections, WithoutTheServiceCredentialNoConnectSucceeds) {
  const Controller controller;
  ASSERT_EQ(controller.failure(), "");
  ASSERT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Nimbel\\Jiv Fyk\\Kmi"), ERROR_SUCCESS);
  std::uint32_t number = 0;
  EXPECT_EQ(kmi.KmiConnect(&number, u"127.0.0.1", u"FYK DRIVER", 0), 7);
  EXPECT_TRUE(controller.calls(2).empty());
  // A credential the controller does not know.
  provision_service_credential(u"kmi-service", u"wrong");
  EXPECT_EQ(kmi.KmiConnect(&number, u"127.0.0.1", u"FYK DRIVER", 0), 7);
  ASSERT_EQ(controller.calls(2).size(), 1u);
  EXPECT_TRUE(has_field(controller.calls(2)[0], "known=0"));
}

// 20404 and 10400 are answered without any call to the controller. Id 5 reads the 55 the model was
// given. A null value pointer answers 10, an unknown connection number 3.
TEST_F(Connections, TheConnectionQueries) {
  const Controller controller("\"connection_integers\": {\"5\": 55}");
  ASSERT_EQ(controller.failure(), "");
  std::uint32_t number = 0;
  ASSERT_EQ(kmi.KmiConnect(&number, u"127.0.0.1", u"FYK DRIVER", 0), 0);
  const std::size_t before = controller.journal().size();
  std::int32_t value = 0;
  WCHAR text_buffer[128];
  EXPECT_EQ(kmi.KmiConnIdInfoStr(number, 20404, text_buffer), 0);
  EXPECT_EQ(text(text_buffer), u"1170.1.2006.081");
  EXPECT_EQ(kmi.KmiConnIdInfoInt(number, 10400, &value), 0);
  EXPECT_EQ(value, 80);
  EXPECT_EQ(controller.journal().size(), before) << "answered without a procedure";
  EXPECT_EQ(kmi.KmiConnIdInfoStr(number, 20403, text_buffer), 0);
  EXPECT_EQ(text(text_buffer), u"221.0.2006.081");
  EXPECT_EQ(kmi.KmiConnIdInfoInt(number, 5, &value), 0);
  EXPECT_EQ(value, 55);
  EXPECT_EQ(kmi.KmiConnIdInfoInt(number, 5, nullptr), 10);
  EXPECT_EQ(kmi.KmiConnIdInfoStr(number, 5, nullptr), 10);
  EXPECT_EQ(kmi.KmiConnIdInfoInt(number + 1, 5, &value), 3);
  EXPECT_EQ(kmi.KmiConnIdInfoStr(number + 1, 5, text_buffer), 3);
  EXPECT_EQ(kmi.KmiDisconnect(number), 0);
}

// With the controller gone, id 5 fails. 10400 still answers 0 because it needs no procedure, and
// it reads 81 here, where the healthy connection above read 80.
TEST_F(Connections, AControllerThatStopsListeningMakesTheQueryAnswer11) {
  auto controller = std::make_unique<Controller>();
  ASSERT_EQ(controller->failure(), "");
  std::uint32_t number = 0;
  ASSERT_EQ(kmi.KmiConnect(&number, u"127.0.0.1", u"FYK DRIVER", 0), 0);
  controller.reset();
  std::int32_t value = 0;
  // The call on the broken connection may count as sent (2); the next finds nobody listening.
  const int first = kmi.KmiConnIdInfoInt(number, 5, &value);
  EXPECT_TRUE(first == 2 || first == 11) << first;
  EXPECT_EQ(kmi.KmiConnIdInfoInt(number, 5, &value), 11);
  EXPECT_EQ(kmi.KmiConnIdInfoInt(number, 10400, &value), 0);
  EXPECT_EQ(value, 81);
  EXPECT_EQ(kmi.KmiDisconnect(number), 0) << "a disconnect that raises is still done";
  EXPECT_EQ(kmi.KmiDisconnect(number), 3);
}

}  // namespace
}  // namespace kmi_tests
