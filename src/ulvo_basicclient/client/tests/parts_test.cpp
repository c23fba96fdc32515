// The client's parts that decide without a controller: host texts, the feature table, which ids a constraint
// lists, and how a call's outcome becomes a result code (a proxy without a context included).

#include <gtest/gtest.h>

#include "base/seams.h"
#include "feature_table.h"
#include "host_names.h"
#include "queue_answers.h"
#include "result_codes.h"
#include "service_proxies.h"
#include "testing/machine_root_fixture.h"
#include "transport_hooks.h"

namespace ulvo::client {
namespace {

// Checks the client's parts that need no controller, each with a table of inputs and expected
// outputs. Host normalisation brackets IPv6 literals, except on an older OS profile. The Host
// header drops an IPv6 zone. The feature table reads one number of the server version. Constraint
// lists match only whole ids. Call outcomes map to result codes, and a proxy without a context
// returns before sending anything.
class HostNames : public winplat::testing::MachineRootTest {};

TEST_F(HostNames, Ipv6LiteralsGoInBrackets) {
  struct Case {
    const char* host;
    const char* endpoint_host;
  };
  // A host with a colon gets brackets, a zone included ("fe80::1%4" gives "[fe80::1%4]"). One
  // already bracketed is kept, and a stray closing bracket alone leaves the text unchanged.
  const Case cases[] = {
      {"10.0.0.7", "10.0.0.7"},
      {"controller.test", "controller.test"},
      {"fe80::1", "[fe80::1]"},
      {"[fe80::1]", "[fe80::1]"},
      {"fe80::1%4", "[fe80::1%4]"},
      {"::1", "[::1]"},
      {"", ""},
      {"fe80::1]", "fe80::1]"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.host);
    // Seeded with "old" so that each case, the empty host included, shows the output is replaced
    // rather than appended to.
    std::string out = "old";
    EXPECT_EQ(NormaliseHost(test.host, out), 0);
    EXPECT_EQ(out, test.endpoint_host);
  }
}

TEST_F(HostNames, OnWindowsXpALiteralWithoutTheFirstConnectionStaysBare) {
  winplat::seams::OsProfile xp;
  xp.major = 5;
  xp.minor = 1;
  xp.build = 2600;
  // The profile set here applies to the NormaliseHost calls that follow; an IPv4 address is
  // checked too, to show it is untouched as well.
  winplat::seams::set_os_profile(xp);
  // The test's machine names no interface "Local Area Connection".
  std::string out;
  EXPECT_EQ(NormaliseHost("fe80::1", out), 0);
  EXPECT_EQ(out, "fe80::1");
  EXPECT_EQ(NormaliseHost("10.0.0.7", out), 0);
  EXPECT_EQ(out, "10.0.0.7");
}

TEST(HostHeader, TheZoneStaysOutOfTheHostHeader) {
  struct Case {
    const char* value;
    const char* sent;
  };
  // Only a '%' that falls inside the brackets is cut: "[fe80::1%eth0]:8080" loses "%eth0" and
  // keeps ":8080". A '%' in an unbracketed host, or after the ']', stays.
  const Case cases[] = {{"[fe80::1%4]", "[fe80::1]"},     {"[fe80::1%eth0]:8080", "[fe80::1]:8080"},
                        {"[fe80::1]:80", "[fe80::1]:80"}, {"10.0.0.7", "10.0.0.7"},
                        {"host%name", "host%name"},       {"[fe80::1]%4", "[fe80::1]%4"}};
  for (const Case& test : cases) EXPECT_EQ(host_header_without_zone(test.value), test.sent) << test.value;
}

TEST(FeatureTable, OnlyTheSecondNumberOfEachVersionCounts) {
  struct Case {
    const char* server_version;
    bool supported[5];  // FoldableOnly, FoldableAndTDTable, Parkbox, StampSelection, FoldCApabilities
  };
  const Case cases[] = {
      {"1.3.0.0", {false, true, true, true, true}}, {"1.0.5.2", {true, false, false, false, false}},
      {"2.0", {true, false, false, false, false}},  {"1.2", {false, true, true, true, false}},
      {"", {true, false, false, false, false}},     {"1", {true, false, false, false, false}},
      {"1.1", {false, true, true, false, false}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.server_version);
    for (std::int32_t feature = 0; feature < 5; ++feature)
      EXPECT_EQ(feature_supported(feature, test.server_version), test.supported[feature]) << feature;
    EXPECT_FALSE(feature_supported(5, test.server_version));
    // Feature numbers outside 0 to 4 are never supported, whatever the version.
    EXPECT_FALSE(feature_supported(-1, test.server_version));
  }
}

TEST(ConstraintLists, IdsCountOnlyWhole) {
  struct Case {
    const char* id;
    const char* value;
    bool listed;
  };
  // Space, tab, ',', ';', brackets and bytes above 0x7F end an id; '.', '-', ':' and '_' join it.
  // So "M1.5" does not list M1, while "M1_b M1" does through its second word. Matching keeps
  // letter case. An empty id, or one that holds a space, is never listed.
  const Case cases[] = {
      {"M1", "M10 M2", false}, {"M1", "M10 M1", true}, {"M1", "M1", true},      {"M1", "M1,M2", true},
      {"M1", "M2;M1", true},   {"M1", "[M1]", true},   {"M1", "XM1", false},    {"M1", "M1.5", false},
      {"M1", "M1-a", false},   {"M1", "a:M1", false},  {"M1", "M1_b M1", true}, {"M1", "", false},
      {"", "M1", false},       {"m1", "M1", false},    {"M1", "M1\tM2", true},  {"M1", "M1\xE2\x82\xAC", true},
      {"M 1", "M 1", false},   {"M", "M 1", true},
  };
  for (const Case& test : cases) {
    const std::string value = test.value;
    ListedIds ids;
    ids.add(value);
    EXPECT_EQ(ids.contains(test.id), test.listed) << test.id << " in " << test.value;
  }
}

TEST(CallResults, EachOutcomeHasItsCode) {
  struct Case {
    int soap_error;
    int result;
  };
  // Any code not mapped to its own result is a plain failure. 404 counts as an HTTP failure, while
  // 500 counts as a plain failure.
  const Case cases[] = {{SOAP_OK, UX_OK},
                        {SOAP_TCP_ERROR, UX_TCP_ERROR},
                        {SOAP_HTTP_ERROR, UX_HTTP_ERROR},
                        {404, UX_HTTP_ERROR},
                        {500, UX_FAILURE},
                        {SOAP_SVR_FAULT, UX_FAILURE},
                        {SOAP_EOF, UX_FAILURE},
                        {SOAP_EOM, UX_FAILURE},
                        {SOAP_SYNTAX_ERROR, UX_FAILURE}};
  for (const Case& test : cases) EXPECT_EQ(result_of_call(test.soap_error), test.result) << test.soap_error;
}

// One operation of a proxy made without a context, with an endpoint that nothing listens on.
template <typename Binding, typename Request, typename Answer>
int call_without_context(int (Binding::*operation)(Request&, Answer&)) {
  // Built with a null context; every call below must return without touching the endpoint.
  Binding proxy(nullptr);
  // Port 1 on loopback has no listener, so an attempt to connect would show as a TCP error rather
  // than SOAP_EOM.
  proxy.set_endpoint("http://127.0.0.1:1/ulvo");
  Request request;
  Answer answer;
  return (proxy.*operation)(request, answer);
}

TEST(ServiceProxies, WithoutAContextNothingIsSent) {
  const int results[] = {
      call_without_context(&LoginBinding::login),
      call_without_context(&LoginBinding::logout),
      call_without_context(&LoginBinding::getClientSessionStatus),
      call_without_context(&PrintCapabilitiesBinding::getQueueConfiguration),
      call_without_context(&PrintCapabilitiesBinding::getPrintServerConfiguration),
      call_without_context(&PrintCapabilitiesBinding::startMonitoringConfigurations),
      call_without_context(&PrintCapabilitiesBinding::popQueueConfigurationUpdates),
      call_without_context(&PrintCapabilitiesBinding::popPrintServerConfigurationUpdates),
      call_without_context(&PrintCapabilitiesBinding::stopMonitoringConfigurations),
      call_without_context(&StatusMonitoringBinding::getPrintServerStatus),
      call_without_context(&StatusMonitoringBinding::getQueueStatus),
      call_without_context(&StatusMonitoringBinding::startMonitoringStatuses),
      call_without_context(&StatusMonitoringBinding::popPrintServerStatusUpdates),
      call_without_context(&StatusMonitoringBinding::popQueueStatusUpdates),
      call_without_context(&StatusMonitoringBinding::stopMonitoringStatuses),
  };
  // Each of the fifteen operations must answer SOAP_EOM; the index in the message is the
  // operation's position in the array.
  for (std::size_t i = 0; i < std::size(results); ++i) EXPECT_EQ(results[i], SOAP_EOM) << "operation " << i;
  EXPECT_EQ(result_of_call(SOAP_EOM), UX_FAILURE);
}

}  // namespace
}  // namespace ulvo::client
