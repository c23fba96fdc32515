// The rule by which an installed port stands for a candidate port.

#include <gtest/gtest.h>

#include "print_port.h"

namespace {

// One candidate's settings, passed to CPrintPort through its setters; null texts are passed
// through as they are.
struct PortFields {
  std::int32_t kind;
  const char16_t* name;
  const char16_t* host;
  const char16_t* address;
  const char16_t* queue;
  bool byteCounting;
};

// Builds a port from the fields, so every case sets the same six properties in the same order.
CPrintPort PortOf(const PortFields& f) {
  CPrintPort port;
  port.SetKind(f.kind);
  port.SetName(f.name);
  port.SetHostName(f.host);
  port.SetIpAddress(f.address);
  port.SetQueueName(f.queue);
  port.SetByteCountEnabled(f.byteCounting);
  return port;
}

// Read across the cases, the rule is as follows. Kinds must be equal. The device and local cases
// compare names only, ignoring case. The TCP/IP and LPR cases ignore names but need equal queues,
// where both absent counts as equal. With hosts on both sides, the hosts decide. With a host on
// one side only, the addresses must be equal or both absent. Byte counting must agree only for
// TCP/IP. Any other equal kind matches outright. Empty texts count as null, and texts compare
// ignoring case.
TEST(PortMatchTest, KindsNamesQueuesAddressesAndHosts) {
  const struct {
    const char* what;
    PortFields a, b;
    bool match;
  } cases[] = {
      {"device ports by name, ignoring case",
       {0, u"LPT1:", nullptr, nullptr, nullptr, false}, {0, u"lpt1:", u"h", nullptr, u"q", true}, true},
      {"device ports of other names", {0, u"LPT1:", nullptr, nullptr, nullptr, false},
       {0, u"LPT2:", nullptr, nullptr, nullptr, false}, false},
      {"a device port and a local port of the same name", {0, u"FILE:", nullptr, nullptr, nullptr, false},
       {3, u"FILE:", nullptr, nullptr, nullptr, false}, false},
      {"local ports by name, ignoring case", {3, u"C:\\Out.prn", nullptr, nullptr, nullptr, false},
       {3, u"c:\\out.PRN", nullptr, nullptr, nullptr, true}, true},
      {"local ports of other names", {3, u"A", nullptr, nullptr, nullptr, false},
       {3, u"B", nullptr, nullptr, nullptr, false}, false},
      {"TCP/IP and LPR ports of the same host and queue", {1, u"P", u"plotter", nullptr, u"q", false},
       {2, u"P", u"plotter", nullptr, u"q", false}, false},
      {"TCP/IP ports of the same host and queue, names aside", {1, u"A", u"Plotter", nullptr, u"Q", true},
       {1, u"B", u"plotter", nullptr, u"q", true}, true},
      {"TCP/IP ports that differ in byte counting", {1, u"A", u"plotter", nullptr, u"q", true},
       {1, u"A", u"plotter", nullptr, u"q", false}, false},
      {"LPR ports that differ in byte counting", {2, u"A", u"plotter", nullptr, u"q", true},
       {2, u"A", u"plotter", nullptr, u"q", false}, true},
      {"different queues", {2, u"A", u"plotter", nullptr, u"q1", false}, {2, u"A", u"plotter", nullptr, u"q2", false},
       false},
      {"a queue on one side only", {2, u"A", u"plotter", nullptr, u"q", false},
       {2, u"A", u"plotter", nullptr, nullptr, false}, false},
      {"no queue on both sides", {2, u"A", u"plotter", nullptr, nullptr, false},
       {2, u"B", u"plotter", nullptr, nullptr, false}, true},
      {"same address, hosts absent", {1, u"A", nullptr, u"10.0.0.5", u"q", false},
       {1, u"B", nullptr, u"10.0.0.5", u"q", false}, true},
      {"different addresses", {1, u"A", nullptr, u"10.0.0.5", u"q", false},
       {1, u"A", nullptr, u"10.0.0.6", u"q", false}, false},
      {"IPv6 addresses ignoring case", {2, u"A", nullptr, u"FE80::1", u"q", false},
       {2, u"A", nullptr, u"fe80::1", u"q", false}, true},
      {"same address, different hosts", {1, u"A", u"one", u"10.0.0.5", u"q", false},
       {1, u"A", u"two", u"10.0.0.5", u"q", false}, false},
      {"one host, both addresses equal", {1, u"A", u"plotter", u"10.0.0.5", u"q", false},
       {1, u"A", nullptr, u"10.0.0.5", u"q", false}, true},
      {"one host, address on one side only", {1, u"A", u"plotter", u"10.0.0.5", u"q", false},
       {1, u"A", nullptr, nullptr, u"q", false}, false},
      {"one host, no address on either side", {1, u"A", u"plotter", nullptr, u"q", false},
       {1, u"A", nullptr, nullptr, u"q", false}, true},
      {"same host, address on one side only", {2, u"A", u"plotter", u"10.0.0.5", u"q", false},
       {2, u"A", u"PLOTTER", nullptr, u"q", false}, true},
      {"another kind: equal kinds suffice", {5, u"A", u"x", nullptr, u"q", false}, {5, u"B", u"y", u"1", nullptr, true},
       true},
      {"empty texts count as absent", {2, u"A", u"", u"", u"q", false}, {2, u"A", nullptr, nullptr, u"q", false},
       true},
  };
  // Each pair is checked in both orders, so the rule must not depend on which port is the
  // installed one.
  for (const auto& c : cases) {
    const CPrintPort a = PortOf(c.a);
    const CPrintPort b = PortOf(c.b);
    EXPECT_EQ(PortsMatch(a, b), c.match) << c.what;
    EXPECT_EQ(PortsMatch(b, a), c.match) << c.what << " (the other way round)";
  }
}

// A port with every field set, byte counting included, must match itself.
TEST(PortMatchTest, APortMatchesItself) {
  const CPrintPort port = PortOf({1, u"A", u"plotter", u"10.0.0.5", u"q", true});
  EXPECT_TRUE(PortsMatch(port, port));
}

}  // namespace
