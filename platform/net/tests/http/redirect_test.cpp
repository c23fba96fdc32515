// Redirects: kept as they are with INTERNET_FLAG_NO_AUTO_REDIRECT, otherwise followed, at most five times, to
// plain HTTP only, each hop resolved and mapped as the first.

#include "http_test_support.h"
#include "testing/loopback_http_server.h"

namespace winplat::http_tests {
namespace {

using winplat::testing::HttpReply;
using winplat::testing::LoopbackHttpServer;

// Builds a reply with the given status, exactly one Location header and the body "moved". The
// kept-redirect test reads that body back to show it is delivered as is.
HttpReply redirect(int status, std::string location) {
  HttpReply reply;
  reply.status = status;
  reply.headers = {{"Location", std::move(location)}};
  reply.body = "moved";
  return reply;
}

// Leaves the status at HttpReply's default; the tests expect 200 from these replies.
HttpReply content(std::string body) {
  HttpReply reply;
  reply.body = std::move(body);
  return reply;
}

class Redirect : public HttpTest {
 protected:
  // Every test's main server answers as printer.test at 127.0.0.43. A request with no .on()
  // reaches it, as the Host checks below show.
  void SetUp() override { server_.expose_as("printer.test", "127.0.0.43"); }
  // Lists request targets in arrival order across every fetch in the test. Callers record a count
  // first and compare only the entries after it.
  std::vector<std::string> targets() const {
    std::vector<std::string> seen;
    for (const auto& request : server_.requests()) seen.push_back(request.target);
    return seen;
  }
  LoopbackHttpServer server_;
};

TEST_F(Redirect, KeptRedirectAnswersItsOwnStatusLocationAndBody) {
  server_.serve("/old", redirect(302, "/new"));
  server_.serve("/new", content("arrived"));
  const OpenRequest opened = open_request(Ask().at(u"/old").with(INTERNET_FLAG_NO_AUTO_REDIRECT));
  ASSERT_TRUE(HttpSendRequestW(opened.request.get(), nullptr, 0, nullptr, 0));
  EXPECT_EQ(status_of(opened.request.get()), 302u);
  // The buffer holds 16 characters, and its length is given in bytes: 16 × 2 = 32.
  std::u16string location(16, u'?');
  DWORD length = static_cast<DWORD>(location.size() * sizeof(WCHAR));
  ASSERT_TRUE(HttpQueryInfoW(opened.request.get(), HTTP_QUERY_LOCATION, location.data(), &length, nullptr));
  // Comparing through c_str() stops at the first zero, so this needs the call to end "/new" with a
  // terminator.
  EXPECT_EQ(location.c_str(), std::u16string(u"/new"));
  Fetched fetched;
  read_body(opened.request.get(), fetched);
  EXPECT_EQ(fetched.body, "moved");
  // Only /old reached the server, so the 302 was not followed.
  EXPECT_EQ(targets(), std::vector<std::string>{"/old"});
}

TEST_F(Redirect, FollowedRedirectsReachTheirTargets) {
  LoopbackHttpServer other;
  other.expose_as("other.test", "127.0.0.44");
  other.serve("/final", content("elsewhere"));
  server_.serve("/moved", redirect(301, "/new?from=moved"));
  server_.serve("/see-other", redirect(303, "http://printer.test/new"));
  server_.serve("/away", redirect(307, "http://other.test/final"));
  // The relative Location resolves against /relative: "sub/../new" becomes "/sub/../new" and then
  // "/new", as the case below expects.
  server_.serve("/relative", redirect(308, "sub/../new"));
  server_.serve("/new", content("arrived"));
  struct Case {
    const char16_t* path;
    std::string body;
    std::vector<std::string> targets;
  };
  // The cases cover a 301 that keeps a query, a 303 to an absolute URL on the same host, a 308
  // with dot segments, and a 307 to another host. The main server sees only the first request of
  // the /away case.
  const Case cases[] = {
      {u"/moved", "arrived", {"/moved", "/new?from=moved"}},
      {u"/see-other", "arrived", {"/see-other", "/new"}},
      {u"/relative", "arrived", {"/relative", "/new"}},
      {u"/away", "elsewhere", {"/away"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(winplat::to_utf8(c.path));
    const std::size_t before = server_.requests().size();
    const Fetched fetched = fetch(Ask().at(c.path));
    ASSERT_EQ(fetched.send_error, 0u);
    EXPECT_EQ(fetched.status, 200u);
    EXPECT_EQ(fetched.body, c.body);
    const auto seen = targets();
    // Takes only this case's requests, starting at the count recorded before the fetch.
    EXPECT_EQ(std::vector<std::string>(seen.begin() + static_cast<std::ptrdiff_t>(before), seen.end()), c.targets);
    // Every request the main server saw so far, in every case, carried Host printer.test.
    for (const auto& request : server_.requests()) EXPECT_EQ(request.header("Host"), "printer.test");
  }
  const auto elsewhere = other.requests();
  // The other host got exactly one request. It carried its own name as Host and the same
  // User-Agent as the first request.
  ASSERT_EQ(elsewhere.size(), 1u);
  EXPECT_EQ(elsewhere[0].target, "/final");
  EXPECT_EQ(elsewhere[0].header("Host"), "other.test");
  EXPECT_EQ(elsewhere[0].header("User-Agent"), "Fyk");
}

TEST_F(Redirect, AtMostFiveAreFollowed) {
  // /hop0 -> /hop1 -> ... -> /hop6 -> /end
  for (int hop = 0; hop <= 6; ++hop)
    server_.serve("/hop" + std::to_string(hop), redirect(302, hop == 6 ? "/end" : "/hop" + std::to_string(hop + 1)));
  server_.serve("/end", content("end"));
  // Starting at /hop2, the redirects are hop2→3, 3→4, 4→5, 5→6 and 6→/end. That is exactly five,
  // so /end is reached.
  const Fetched five = fetch(Ask().at(u"/hop2"));
  ASSERT_EQ(five.send_error, 0u);
  EXPECT_EQ(five.body, "end");
  const std::size_t before = server_.requests().size();
  // Starting at /hop1, /hop6 returns a sixth redirect, which fails. The server sees /hop1 through
  // /hop6, six requests, and never /end.
  const Fetched six = fetch(Ask().at(u"/hop1"));
  EXPECT_EQ(six.send_error, static_cast<DWORD>(ERROR_HTTP_REDIRECT_FAILED));
  EXPECT_EQ(server_.requests().size() - before, 6u) << "the first request and five redirects";
}

TEST_F(Redirect, OnlyPlainHttpIsFollowed) {
  server_.serve("/secure", redirect(302, "https://printer.test/new"));
  // An https Location fails the send with ERROR_HTTP_REDIRECT_FAILED instead of being followed.
  EXPECT_EQ(fetch(Ask().at(u"/secure")).send_error, static_cast<DWORD>(ERROR_HTTP_REDIRECT_FAILED));
  // Without a Location there is nothing to follow: the answer is the redirect itself.
  HttpReply nowhere;
  nowhere.status = 302;
  nowhere.body = "no location";
  server_.serve("/nowhere", nowhere);
  const Fetched fetched = fetch(Ask().at(u"/nowhere"));
  EXPECT_EQ(fetched.status, 302u);
  EXPECT_EQ(fetched.body, "no location");
}

}  // namespace
}  // namespace winplat::http_tests
