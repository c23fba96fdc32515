// Port monitors, print ports, the recommended port for a typed or discovered printer, and discovery run
// twice against the responder peer in the role of the controllers on the network.

#include <cwctype>

#include "context_test_support.h"
#include "discovery_responder.h"
#include "port_services.h"
#include "records/connected_printer.h"
#include "records/model.h"
#include "records/monitor_record.h"
#include "records/package.h"
#include "records/port_record.h"

namespace context_test {
namespace {

using tervo_test::ControllerReply;
using tervo_test::DiscoveryResponder;
using tervo_test::ReplyText;

class PortsTest : public ContextTest {
 protected:
  void SetUp() override {
    // The discovery reads the local package's own models, which only a single-platform package has.
    context_ = MakeAnalysedContext(PackageInf(velnor_test::kPackagex86), PackageInf(velnor_test::kPackagex64));
    // Name resolution answers these loopback addresses for the two test host names for the whole
    // test.
    winplat::seams::map_host("plotter-a.test", {"127.0.0.2"});
    winplat::seams::map_host("plotter-b.test", {"127.0.0.3"});
  }

  // Returns addresses in list order, which the discovery test relies on, and checks that no
  // discovered printer is flagged as owned.
  std::vector<std::u16string> DiscoveredAddresses() const {
    std::vector<std::u16string> addresses;
    for (const CConnectedPrinter& printer : *context_->m_pDiscoveredPrinters) {
      EXPECT_EQ(printer.m_bOwned, 0);
      addresses.push_back(printer.m_strAddress);
    }
    return addresses;
  }

  std::unique_ptr<CSetupContext> context_;
};

// The test port exists before the first pass; running each acquisition twice checks that a second
// pass does not duplicate monitors or ports.
TEST_F(PortsTest, MonitorsAndPrintPorts) {
  ASSERT_TRUE(winplat::testing::add_test_port(u"PLOT1:"));
  for (int acquisition = 0; acquisition < 2; ++acquisition) {
    ASSERT_TRUE(context_->AcquireMonitors());
    ASSERT_TRUE(context_->AcquirePrintPorts());
  }
  std::vector<std::int32_t> monitorTypes;
  for (const CMonitorRecord& monitor : *context_->m_pPortMonitors) {
    monitorTypes.push_back(monitor.m_ePortType);
    // Each monitor's name must appear on its own log line.
    EXPECT_TRUE(Logged(u"\t *" + monitor.m_strName));
  }
  std::sort(monitorTypes.begin(), monitorTypes.end());
  EXPECT_EQ(monitorTypes, (std::vector<std::int32_t>{1, 2, 3})) << "TCP/IP, Local and LPR, each once";
  const CPortRecord* plot =
      context_->m_pPrintPorts->FindIf([](const CPortRecord& port) { return port.m_strPortName == u"PLOT1:"; });
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->m_bCreated, 1);
  EXPECT_EQ(plot->m_bListed, 1);
  // The added test port is expected to be of type 2.
  EXPECT_EQ(plot->m_ePortType, 2);
  // The total number of ports depends on what the machine holds, so the expected log line is built
  // from the list's own count.
  const auto count = context_->m_pPrintPorts->GetCount();
  EXPECT_TRUE(Logged(u"AcquirePrintPorts::Retrieved " + winplat::from_utf8(std::to_string(count)) +
                     u" print port(s) installed:"));
  EXPECT_TRUE(Logged(u"AcquireMonitors::Found 3 port monitor(s) installed:"));
}

TEST_F(PortsTest, TavrelWithATypedAddressIgnoresThePrinterConnection) {
  ASSERT_TRUE(winplat::testing::add_test_port(u"PLOT1:"));
  ASSERT_TRUE(context_->AcquirePrintPorts());
  // Tavrel needs a selected model; the first model of the local list is used.
  context_->m_pSelectedModel = context_->m_pLocalModelList->MoveFirst();
  // The connection has its own host and IP address, so the test can show that a typed address
  // takes precedence over it.
  auto* connection = new CConnectedPrinter;
  connection->m_strAddress = u"plotter-b.test";
  connection->m_strIpAddress = u"127.0.0.3";
  connection->m_Release = {7, 1, 0, 3};
  connection->m_bOwned = 1;
  context_->m_pPrinterConnection = connection;

  struct Case {
    std::int32_t forcedType;
    std::int32_t portType;
  };
  // For each forced monitor type, 1 and then 3, the recommended port takes that type.
  for (const Case& c : {Case{1, 1}, Case{3, 3}}) {
    SCOPED_TRACE(c.forcedType);
    ClearLog();
    // A new-port recommendation is not an entry of the print ports (listed 0), so the test owns
    // and frees it.
    std::unique_ptr<CPortRecord> port(context_->Tavrel(c.forcedType, u"plotter-a.test"));
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->m_strHostAddress, u"plotter-a.test");
    EXPECT_EQ(port->m_strIpAddress, u"") << "no IP address goes with a typed address";
    EXPECT_EQ(port->m_ePortType, c.portType);
    EXPECT_EQ(port->m_bListed, 0);
    EXPECT_TRUE(Logged(u"Tavrel: recommend creating a new print port:"));
    EXPECT_TRUE(Logged(u"Tavrel() invoked with PORT_MONITOR_TYPE forced to:" +
                       winplat::from_utf8(std::to_string(c.forcedType))));
  }

  // The connection gives host and IP address when nothing is typed.
  std::unique_ptr<CPortRecord> fromConnection(context_->Tavrel(0, u""));
  ASSERT_NE(fromConnection, nullptr);
  EXPECT_EQ(fromConnection->m_strHostAddress, u"plotter-b.test");
}

TEST_F(PortsTest, TavrelAnswersTheListedPortItRecommends) {
  ASSERT_TRUE(winplat::testing::add_test_port(u"PLOT1:"));
  ASSERT_TRUE(context_->AcquirePrintPorts());
  context_->m_pSelectedModel = context_->m_pLocalModelList->MoveFirst();
  // The port recommended first is created, as the install step does, and then recommended again.
  std::unique_ptr<CPortRecord> created(context_->Tavrel(0, u"plotter-a.test"));
  ASSERT_NE(created, nullptr);
  ASSERT_TRUE(created->InstallPrintPort());
  ASSERT_TRUE(context_->AcquirePrintPorts());
  // The listed entry spells its name otherwise (port names ignore case), so the details show which is logged.
  CPortRecord* respelled = context_->m_pPrintPorts->FindIf(
      [&](const CPortRecord& record) { return record.m_strPortName == created->m_strPortName; });
  ASSERT_NE(respelled, nullptr);
  std::u16string lowerName = respelled->m_strPortName;
  for (char16_t& c : lowerName) c = static_cast<char16_t>(std::towlower(c));
  // The lowercase spelling has to differ from the created name, or the log could not show which
  // record's details were written.
  ASSERT_NE(lowerName, created->m_strPortName);
  respelled->m_strPortName = lowerName;

  ClearLog();
  // Kept as a raw pointer because the answer should be the list's own entry, which the test must
  // not free.
  CPortRecord* port = context_->Tavrel(0, u"plotter-a.test");
  ASSERT_NE(port, nullptr);
  const CPortRecord* listed = context_->m_pPrintPorts->FindIf([&](const CPortRecord& entry) { return &entry == port; });
  EXPECT_NE(listed, nullptr) << "the answer is the entry of the print ports";
  EXPECT_EQ(port->m_strPortName, lowerName);
  EXPECT_TRUE(Logged(u"Tavrel: recommend using a port already installed:"));
  // The details line carries the lowercase spelling, so it comes from the listed entry and not
  // from the recommended record.
  EXPECT_TRUE(Logged(u"\t * " + lowerName + u" is of LPR type")) << "the details of the entry answered";
  EXPECT_FALSE(Logged(u"\t * " + created->m_strPortName + u" is of LPR type"));
  // The pointer is freed only if it is not a list entry, so nothing leaks and nothing is freed
  // twice.
  if (!listed) delete port;

  // A recommended port the print ports do not hold: no entry to answer, no details.
  context_->m_pPrintPorts->RemoveIf([&](const CPortRecord& record) { return record.m_strPortName == lowerName; });
  ClearLog();
  EXPECT_EQ(context_->Tavrel(0, u"plotter-a.test"), nullptr);
  const std::vector<std::u16string> lines = LogLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), u"Tavrel: recommend using a port already installed:");
}

// Without a prior AcquirePrintPorts call, Tavrel returns null and logs that no port is stored.
TEST_F(PortsTest, TavrelNeedsPrintPorts) {
  EXPECT_EQ(context_->Tavrel(0, u"plotter-a.test"), nullptr);
  EXPECT_TRUE(Logged(u"Tavrel::No print port stored in setup context - exiting"));
}

TEST_F(PortsTest, DiscoveringTwiceKeepsThePrintersFoundFirst) {
  // Controllers at addresses the hosts map names nothing for, so each is listed by its address.
  {
    // Each responder lives only in its block, under its own directory, so a pass sees only that
    // responder's controllers.
    DiscoveryResponder responder(root() / "first", {{"127.0.0.6", ReplyText("TW2100", "6.2", "ulvo_bc")},
                                                    {"127.0.0.7", ReplyText("CW3600", "8.1.2", "ULVO_BC")}});
    ASSERT_TRUE(context_->AcquireConnectedPrinters());
  }
  const std::vector<std::u16string> found = DiscoveredAddresses();
  std::vector<std::u16string> first = found;
  std::sort(first.begin(), first.end());
  EXPECT_EQ(first, (std::vector<std::u16string>{u"127.0.0.6", u"127.0.0.7"}));
  EXPECT_TRUE(Logged(u"AcquireConnectedPrinters::Found 2 printer(s) on your network:"));
  EXPECT_TRUE(Logged(u"\t * 127.0.0.6 has model id:1"));
  EXPECT_TRUE(Logged(u"\t * 127.0.0.6 has controller version:6.2.0.0"));

  {
    DiscoveryResponder responder(root() / "second", {{"127.0.0.7", ReplyText("CW3600", "8.1.2", "ULVO_BC")},
                                                     {"127.0.0.8", ReplyText("TW2100", "7.0", "ulvo_bc")}});
    ASSERT_TRUE(context_->AcquireConnectedPrinters());
  }
  const std::vector<std::u16string> both = DiscoveredAddresses();
  ASSERT_EQ(both.size(), 3u) << "the printer found again is not listed twice";
  EXPECT_EQ(std::vector<std::u16string>(both.begin(), both.begin() + 2), found) << "the first ones stay first";
  EXPECT_EQ(both[2], u"127.0.0.8") << "new printers go to the end";

  {
    // A responder with no controllers: the acquisition still succeeds, the earlier printers stay
    // and "No printer detected!" is logged.
    DiscoveryResponder quiet(root() / "quiet", {});
    ClearLog();
    ASSERT_TRUE(context_->AcquireConnectedPrinters());
  }
  EXPECT_EQ(context_->m_pDiscoveredPrinters->GetCount(), 3);
  EXPECT_TRUE(Logged(u"AcquireConnectedPrinters::No printer detected!"));
}

}  // namespace
}  // namespace context_test
