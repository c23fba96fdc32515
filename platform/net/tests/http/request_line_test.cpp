// What a request puts on the wire: its request line, Host, one User-Agent, Accept and Pragma, whatever the
// caller adds; and that opening handles sends nothing.

#include <functional>

#include "http_test_support.h"
#include "testing/loopback_http_server.h"

namespace winplat::http_tests {
namespace {

using winplat::testing::HttpReply;
using winplat::testing::HttpRequest;
using winplat::testing::LoopbackHttpServer;

class RequestLine : public HttpTest {};

struct WireCase {
  const char* name;
  Ask ask;
  std::string target;
  std::string version;
  std::string host;  // "<port>" stands for the server's port
  std::string agent;
  std::optional<std::string> accept;
  std::optional<std::string> pragma;
};

std::string with_port(std::string text, std::uint16_t port) {
  if (const auto at = text.find("<port>"); at != std::string::npos) text.replace(at, 6, std::to_string(port));
  return text;
}

TEST_F(RequestLine, FieldsOnTheWireFollowTheHandlesAndTheCallersHeaders) {
  LoopbackHttpServer server;
  HttpReply reply;
  reply.body = "answer";
  // The same reply is served on three paths; "/a%20b" is the encoded form that "/a b" must become.
  for (const char* path : {"/eip/finishing-units", "/servlet/LVDownloadFields", "/a%20b"}) server.serve(path, reply);
  server.expose_as("printer.test", "127.0.0.41");
  constexpr DWORD kAccountingFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                     INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_HYPERLINK |
                                     INTERNET_FLAG_PRAGMA_NOCACHE;
  // The cases show several rules at once. A path without a leading slash gains one, and a space is
  // sent as %20. A caller's User-Agent replaces the handle's, and there is still only one. Accept
  // types are joined with ", ". An explicit port appears in Host. An IPv6 literal is sent
  // bracketed, with its "%1" zone dropped.
  const WireCase cases[] = {
      {"defaults", Ask().at(u"/eip/finishing-units"), "/eip/finishing-units", "HTTP/1.1", "printer.test", "Fyk",
       std::nullopt, std::nullopt},
      {"version 1.0, no cache",
       Ask()
           .at(u"/eip/finishing-units")
           .in(u"HTTP/1.0")
           .with(INTERNET_FLAG_RELOAD | INTERNET_FLAG_PRAGMA_NOCACHE)
           .as(u"jivfykmui"),
       "/eip/finishing-units", "HTTP/1.0", "printer.test", "jivfykmui", std::nullopt, "no-cache"},
      {"caller's headers replace the defaults",
       Ask()
           .at(u"servlet/LVDownloadFields")
           .with(kAccountingFlags)
           .adding(u"Accept: text/*\r\nUser-Agent: JivFyk\r\n")
           .as(u"JivFyk"),
       "/servlet/LVDownloadFields", "HTTP/1.1", "printer.test", "JivFyk", "text/*", "no-cache"},
      {"accept types", Ask().at(u"/servlet/LVDownloadFields").accepting({u"text/xml", u"text/*"}),
       "/servlet/LVDownloadFields", "HTTP/1.1", "printer.test", "Fyk", "text/xml, text/*", std::nullopt},
      {"headers of a fixed length", Ask().at(u"/a b").adding(u"User-Agent: Fyk Driver\r\n"), "/a%20b", "HTTP/1.1",
       "printer.test", "Fyk Driver", std::nullopt, std::nullopt},
      {"an address and its port", Ask().on(u"127.0.0.1", server.port()).at(u"/a%20b"), "/a%20b", "HTTP/1.1",
       "127.0.0.1:<port>", "Fyk", std::nullopt, std::nullopt},
      {"an IPv6 literal's zone stays off the wire", Ask().on(u"::1%1", server.port()).at(u"/eip/finishing-units"),
       "/eip/finishing-units", "HTTP/1.1", "[::1]:<port>", "Fyk", std::nullopt, std::nullopt},
      {"a bracketed IPv6 literal", Ask().on(u"[::1]", server.port()).at(u"/eip/finishing-units"),
       "/eip/finishing-units", "HTTP/1.1", "[::1]:<port>", "Fyk", std::nullopt, std::nullopt},
  };
  for (const WireCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Records the count first, so each case must add exactly one request.
    const std::size_t before = server.requests().size();
    const Fetched fetched = fetch(c.ask);
    ASSERT_EQ(fetched.send_error, 0u);
    EXPECT_EQ(fetched.status, 200u);
    EXPECT_EQ(fetched.body, "answer");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), before + 1);
    const HttpRequest& sent = requests.back();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.target, c.target);
    EXPECT_EQ(sent.version, c.version);
    // Checks for exactly one Host and one User-Agent even when the caller adds a User-Agent of its
    // own.
    EXPECT_EQ(sent.header_count("Host"), 1u);
    EXPECT_EQ(sent.header("Host"), with_port(c.host, server.port()));
    EXPECT_EQ(sent.header_count("User-Agent"), 1u);
    EXPECT_EQ(sent.header("User-Agent"), c.agent);
    EXPECT_EQ(sent.header_count("Accept"), c.accept ? 1u : 0u);
    EXPECT_EQ(sent.header("Accept"), c.accept);
    EXPECT_EQ(sent.header("Pragma"), c.pragma);
    // A direct request never carries Proxy-Connection.
    EXPECT_EQ(sent.header("Proxy-Connection"), std::nullopt);
  }
}

TEST_F(RequestLine, HeadersAreReadUpToTheirLengthOrTerminator) {
  LoopbackHttpServer server;
  server.serve("/", HttpReply{});
  server.expose_as("printer.test");
  const OpenRequest opened = open_request(Ask());
  ASSERT_TRUE(opened.request);
  // A caller's buffer of 300 characters, the text followed by terminators.
  std::u16string buffer = u"Accept: text/*\r\nUser-Agent: Fyk Driver\r\n";
  buffer.resize(300);
  ASSERT_TRUE(HttpSendRequestW(opened.request.get(), buffer.c_str(), 300, nullptr, 0));
  const OpenRequest terminated = open_request(Ask());
  // With length -1 the text is read up to its terminator. The last header ends without CRLF and is
  // still sent as "Two".
  ASSERT_TRUE(HttpSendRequestW(terminated.request.get(), u"X-Mark: one\r\nUser-Agent: Two", static_cast<DWORD>(-1),
                               nullptr, 0));
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].header("User-Agent"), "Fyk Driver");
  EXPECT_EQ(requests[0].header("Accept"), "text/*");
  EXPECT_EQ(requests[1].header("X-Mark"), "one");
  EXPECT_EQ(requests[1].header("User-Agent"), "Two");

  const OpenRequest malformed = open_request(Ask());
  // A line with no colon fails with ERROR_HTTP_INVALID_HEADER. Nothing is sent, so the server
  // still holds two requests.
  EXPECT_FALSE(HttpSendRequestW(malformed.request.get(), u"no field here\r\n", static_cast<DWORD>(-1), nullptr, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_INVALID_HEADER));
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(RequestLine, OpeningAndFailedOpensSendNothing) {
  LoopbackHttpServer server;
  server.serve("/", HttpReply{});
  server.expose_as("printer.test");
  {
    const OpenRequest opened = open_request(Ask());
    EXPECT_TRUE(opened.request);
  }
  const InternetHandle session(InternetOpenW(u"Fyk", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  ASSERT_TRUE(session);
  const HINTERNET connection = InternetConnectW(session.get(), u"printer.test", 80, nullptr, nullptr,
                                                INTERNET_SERVICE_HTTP, 0, 0);
  ASSERT_NE(connection, nullptr);
  // The connection handle is closed here. Every later use of the same value below must fail with
  // ERROR_INVALID_HANDLE.
  ASSERT_TRUE(InternetCloseHandle(connection));

  struct Failure {
    const char* name;
    std::function<HINTERNET()> open;
    DWORD error;
  };
  // The session is a root handle. Asking HttpOpenRequestW for a request on it fails with
  // ERROR_INTERNET_INCORRECT_HANDLE_TYPE rather than ERROR_INVALID_HANDLE.
  const HINTERNET root = session.get();
  const Failure failures[] = {
      {"a connection on a closed handle",
       [&] { return InternetConnectW(connection, u"printer.test", 80, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0); },
       ERROR_INVALID_HANDLE},
      {"a request on a closed connection",
       [&] { return HttpOpenRequestW(connection, nullptr, u"/", nullptr, nullptr, nullptr, 0, 1); },
       ERROR_INVALID_HANDLE},
      {"a request on a root handle",
       [&] { return HttpOpenRequestW(root, nullptr, u"/", nullptr, nullptr, nullptr, 0, 1); },
       ERROR_INTERNET_INCORRECT_HANDLE_TYPE},
      {"a service other than HTTP",
       [&] { return InternetConnectW(root, u"printer.test", 21, nullptr, nullptr, INTERNET_SERVICE_FTP, 0, 0); },
       ERROR_INVALID_PARAMETER},
      {"no server",
       [&] { return InternetConnectW(root, u"", 80, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0); },
       ERROR_INVALID_PARAMETER},
  };
  // Each call must return null and leave its own error, read immediately after the call.
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.name);
    EXPECT_EQ(failure.open(), nullptr);
    EXPECT_EQ(GetLastError(), failure.error);
  }
  EXPECT_FALSE(HttpSendRequestW(connection, nullptr, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // A second close of the same handle fails.
  EXPECT_FALSE(InternetCloseHandle(connection));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // No TCP connection was ever made, neither by opening handles nor by any of the failed calls.
  EXPECT_EQ(server.connections(), 0u);
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace winplat::http_tests
