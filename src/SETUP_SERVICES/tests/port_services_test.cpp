// The port services against the spooler stand-in's monitors and ports: listings, the recommendation for a new
// printer, proposed names, and ports made and deleted through the monitors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/winplat.h"
#include "net/network_seams.h"
#include "package/owned_value.h"
#include "ports/port_services_class.h"
#include "spooler/spooler.h"
#include "spooler/tcpxcv.h"
#include "spooler/winspool.h"
#include "testing/machine_root_fixture.h"
#include "testing/test_printers.h"

namespace {

// Model 1 of the port table: queue "jivprint", byte counting 1, inverted above release 7.0, local ports.
constexpr std::int32_t kPrintModel = 1;
// Model 3: queue "jivcolour", byte counting 0, no local ports.
constexpr std::int32_t kColourModel = 3;
// The two releases on either side of the inversion. With 7.0 a forced TCP/IP recommendation for
// the print model keeps byte counting 1. With 7.1 the same call comes back with 0, as the Tavrel
// cases show.
constexpr VersionRecord kRelease70{7, 0, 0, 0};
constexpr VersionRecord kRelease71{7, 1, 0, 0};

// A null text prints as "(none)", so an absent host, address or queue has a fixed spelling that
// the expected strings can match.
std::string Utf8(const WCHAR* text) { return text ? winplat::to_utf8(text) : "(none)"; }

// A port value in one line: kind, name, host, IP address, queue and byte counting.
std::string Describe(IPrintPort* port) {
  // A null port, which is what a refused recommendation returns, becomes "(no port)". The Tavrel
  // cases compare against that string.
  if (!port) return "(no port)";
  // The kind comes first as a bare number: 0 for the device ports, and 1, 2 and 3 for the kinds
  // the first test pairs with the TCP/IP, LPR and local monitors. Byte counting prints as 0 or 1.
  return std::to_string(port->GetKind()) + " " + Utf8(port->GetName()) + " host " + Utf8(port->GetHostName()) + " ip " +
         Utf8(port->GetIpAddress()) + " queue " + Utf8(port->GetQueueName()) + " count " +
         std::to_string(port->IsByteCountEnabled());
}

// A null list yields an empty vector, because the loop tests the pointer before each GetCount, so
// a failed listing compares as no lines.
std::vector<std::string> Describe(IPortList* ports) {
  std::vector<std::string> lines;
  for (std::int32_t i = 0; ports && i < ports->GetCount(); ++i) lines.push_back(Describe(ports->GetAt(i)));
  return lines;
}

// Each monitor prints as its kind and name only. GetAt is called once for each of the two fields.
std::vector<std::string> Describe(IMonitorList* monitors) {
  std::vector<std::string> lines;
  for (std::int32_t i = 0; monitors && i < monitors->GetCount(); ++i) {
    lines.push_back(std::to_string(monitors->GetAt(i)->GetKind()) + " " + Utf8(monitors->GetAt(i)->GetName()));
  }
  return lines;
}

// The eight device ports that every expected port listing here starts with. The local monitor
// reports them before any port a test makes, and none of them has a host, address or queue.
const std::vector<std::string> kDevicePorts = {
    "0 LPT1: host (none) ip (none) queue (none) count 0", "0 LPT2: host (none) ip (none) queue (none) count 0",
    "0 LPT3: host (none) ip (none) queue (none) count 0", "0 COM1: host (none) ip (none) queue (none) count 0",
    "0 COM2: host (none) ip (none) queue (none) count 0", "0 COM3: host (none) ip (none) queue (none) count 0",
    "0 COM4: host (none) ip (none) queue (none) count 0", "0 FILE: host (none) ip (none) queue (none) count 0"};

// Each test works on the machine root prepared by the base fixture, with one CPortServices whose
// GetLastError reflects only that test's calls.
class PortServicesTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override { winplat::seams::map_host("plotter-hall", {"127.0.0.5"}); }

  // resolve 0 lists the ports as stored. 1 adds each mapped host's address, as the second listing
  // in the creation test shows.
  std::vector<std::string> Ports(std::int32_t resolve = 0) {
    // The list is held in Owned, so it is released only after Describe has copied every text into
    // std::string.
    const Owned<IPortList> ports(services_.GetSupportedPrintPortList(resolve));
    return Describe(ports.get());
  }
  // Prefixes kDevicePorts, so each expected listing names only the ports a test made, in listing
  // order.
  std::vector<std::string> WithDevicePorts(const std::vector<std::string>& others) {
    std::vector<std::string> all = kDevicePorts;
    all.insert(all.end(), others.begin(), others.end());
    return all;
  }
  // Marks the LPR monitor uninstalled in the spooler's test state. It stays that way for the rest
  // of the test, so later calls in the same test see no LPR monitor.
  static void RemoveLprMonitor() { winplat::spooler::testing::set_monitor_installed(u"LPR Port", false); }

  CPortServices services_;
};

// The full listing comes in local, TCP/IP, LPR order. The colour model, which has no local ports,
// loses the local monitor. An unknown model gets null, and removing the LPR monitor drops it from
// later listings.
TEST_F(PortServicesTest, MonitorsOfTheThreeKindsAndThoseAModelMayUse) {
  Owned<IMonitorList> monitors(services_.GetSupportedPortMonitorList());
  EXPECT_EQ(Describe(monitors.get()),
            (std::vector<std::string>{"3 Local Port", "1 Standard TCP/IP Port", "2 LPR Port"}));
  Owned<IMonitorList> colour(services_.GetSupportedPortMonitorListForModel(kColourModel));
  EXPECT_EQ(Describe(colour.get()), (std::vector<std::string>{"1 Standard TCP/IP Port", "2 LPR Port"}));
  // Model 99 has no row in the port table, so no list is returned and the error names an unknown
  // model.
  EXPECT_EQ(services_.GetSupportedPortMonitorListForModel(99), nullptr);
  EXPECT_EQ(services_.GetLastError(), kPortModelUnknown);
  RemoveLprMonitor();
  // reset releases the earlier list before holding the one taken after the monitor was removed.
  monitors.reset(services_.GetSupportedPortMonitorList());
  EXPECT_EQ(Describe(monitors.get()), (std::vector<std::string>{"3 Local Port", "1 Standard TCP/IP Port"}));
}

TEST_F(PortServicesTest, EveryKindIsCreatedAndListedWithItsNameInUpperCase) {
  struct Case {
    const char16_t* name;
    std::int32_t kind;
    const char16_t* host;
    const char16_t* queue;
    const char16_t* address;
    std::uint8_t counting;
  };
  // Five ports over three kinds: a TCP/IP port by host with byte counting 1, a TCP/IP port by
  // numeric address, an LPR port, a local file path, and a local share path.
  const Case cases[] = {
      {u"plotter-hall_jivprint", 1, u"plotter-hall", u"jivprint", nullptr, 1},
      {u"10.1.2.3_lp", 1, nullptr, u"lp", u"10.1.2.3", 0},
      {u"plotter-hall:jivcolour", 2, u"plotter-hall", u"jivcolour", nullptr, 0},
      {u"C:\\plots\\out.plt", 3, nullptr, nullptr, nullptr, 0},
      {u"\\\\plotserver\\hall", 3, nullptr, nullptr, nullptr, 0},
  };
  for (const Case& c : cases) {
    // Every case must succeed. A failure message carries the name and the error code, which tells
    // which check refused it.
    EXPECT_TRUE(services_.InstallPrintPort(c.name, c.kind, c.host, c.queue, c.address, c.counting))
        << Utf8(c.name) << " " << services_.GetLastError();
  }
  // The local monitor's ports first (device ports, then the others in the order they were made), then the
  // TCP/IP and the LPR monitor's.
  const std::vector<std::string> plain = {
      "3 C:\\PLOTS\\OUT.PLT host (none) ip (none) queue (none) count 0",
      "3 \\\\PLOTSERVER\\HALL host PLOTSERVER ip (none) queue HALL count 0",
      "1 10.1.2.3_LP host 10.1.2.3 ip 10.1.2.3 queue lp count 0",
      "1 PLOTTER-HALL_JIVPRINT host plotter-hall ip (none) queue jivprint count 1",
      "2 PLOTTER-HALL:JIVCOLOUR host PLOTTER-HALL ip (none) queue JIVCOLOUR count 0"};
  // Names are stored upper-cased. The LPR port also upper-cases its host and queue, while the
  // TCP/IP ports keep theirs as given. The port made by address shows it as both host and IP. The
  // share path is split into host PLOTSERVER and queue HALL. The TCP/IP ports come in the order
  // shown here, not the order they were made.
  EXPECT_EQ(Ports(), WithDevicePorts(plain));
  // Resolved: a name of the hosts map goes with its address, a numeric address stands alone.
  const std::vector<std::string> resolved = {
      "3 C:\\PLOTS\\OUT.PLT host (none) ip (none) queue (none) count 0",
      "3 \\\\PLOTSERVER\\HALL host PLOTSERVER ip (none) queue HALL count 0",
      "1 10.1.2.3_LP host 10.1.2.3 ip 10.1.2.3 queue lp count 0",
      "1 PLOTTER-HALL_JIVPRINT host plotter-hall ip 127.0.0.5 queue jivprint count 1",
      "2 PLOTTER-HALL:JIVCOLOUR host PLOTTER-HALL ip 127.0.0.5 queue JIVCOLOUR count 0"};
  // Only the mapped host changes: both plotter-hall ports gain 127.0.0.5. The numeric port keeps
  // its own address, and the file and share ports still have none.
  EXPECT_EQ(Ports(1), WithDevicePorts(resolved));

  // The model without local ports keeps the plain file port but not the printer share.
  const Owned<IPortList> colour(services_.GetSupportedPrintPortListForModel(kColourModel));
  // The colour model drops only plain[1], the share path. It keeps the local file port, both
  // TCP/IP ports and the LPR port.
  EXPECT_EQ(Describe(colour.get()), WithDevicePorts({plain[0], plain[2], plain[3], plain[4]}));
}

TEST_F(PortServicesTest, ACreatedStandardTcpIpPortReadsBackThroughGetConfigInfo) {
  // Made with both a host and an address, so the read-back can tell the two fields apart.
  ASSERT_TRUE(services_.InstallPrintPort(u"PLOTTER-HALL_JIVPRINT", 1, u"plotter-hall", u"jivprint", u"127.0.0.5", 1));
  // The leading comma and XcvPort open the monitor's configuration channel for this port rather
  // than a printer. The name is the upper-case one the port is stored under.
  std::u16string object = u",XcvPort PLOTTER-HALL_JIVPRINT";
  // Administer access is asked for on the channel handle that XcvDataW then uses.
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
  HANDLE port = nullptr;
  ASSERT_TRUE(OpenPrinterW(object.data(), &port, &defaults));
  CONFIG_INFO_DATA_1 question{};
  // dwVersion 1 asks for the level-1 layout, which matches the PORT_DATA_1 buffer passed for the
  // answer.
  question.dwVersion = 1;
  PORT_DATA_1 config{};
  DWORD needed = 0;
  // status starts at 1, so the later check for 0 shows that the monitor wrote it.
  DWORD status = 1;
  ASSERT_TRUE(XcvDataW(port, u"GetConfigInfo", reinterpret_cast<PBYTE>(&question), sizeof question,
                       reinterpret_cast<PBYTE>(&config), sizeof config, &needed, &status));
  // The handle is closed before the checks. PORT_DATA_1 holds its texts in fixed arrays inside
  // config, so they remain readable.
  ClosePrinter(port);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(std::u16string(config.sztPortName), u"PLOTTER-HALL_JIVPRINT");
  // The port reads back as the LPR protocol on port 515 with SNMP off. The byte counting of 1
  // given at creation appears as dwDoubleSpool 1.
  EXPECT_EQ(config.dwProtocol, static_cast<DWORD>(PROTOCOL_LPR_TYPE));
  EXPECT_EQ(config.dwPortNumber, 515u);
  EXPECT_EQ(std::u16string(config.sztHostAddress), u"plotter-hall");
  EXPECT_EQ(std::u16string(config.sztIPAddress), u"127.0.0.5");
  EXPECT_EQ(std::u16string(config.sztQueue), u"jivprint");
  EXPECT_EQ(config.dwDoubleSpool, 1u);
  EXPECT_EQ(config.dwSNMPEnabled, 0u);
}

TEST_F(PortServicesTest, InstallPrintPortChecksItsArgumentsInOrder) {
  // An existing LPR port that the duplicate-name case clashes with. It must also be the only port
  // made by the end of the test.
  ASSERT_TRUE(services_.InstallPrintPort(u"HALL:LP", 2, u"hall", u"lp", nullptr, 0));
  // The lengths sit on each side of the limits. A name of 65 is too long for LPR, and 64 is
  // already too long for TCP/IP. Queues behave likewise at 34 and 33. A host or address of 50 is
  // refused, while a TCP/IP host of 49 with no address reports a missing argument instead.
  const std::u16string name64(64, u'N');
  const std::u16string name65(65, u'N');
  const std::u16string queue33(33, u'q');
  const std::u16string queue34(34, u'q');
  const std::u16string host50(50, u'h');
  const std::u16string host49(49, u'h');
  struct Case {
    const char* what;
    const char16_t* name;
    std::int32_t kind;
    const char16_t* host;
    const char16_t* queue;
    const char16_t* address;
    std::int32_t error;
  };
  // Each case satisfies the checks that come before its own and breaks exactly one, so the
  // expected error names the first check to fail. For example, "no queue" has a valid name and
  // kind, so only the queue check can refuse it. Kind 7 is refused last. The duplicate check
  // matches hall:lp against HALL:LP regardless of case.
  const Case cases[] = {
      {"kind 0", u"X", 0, u"h", u"q", nullptr, kPortDevicePort},
      {"no name", nullptr, 2, u"h", u"q", nullptr, kPortMissingArgument},
      {"name of 65", name65.c_str(), 2, u"h", u"q", nullptr, kPortNameTooLong},
      {"no queue", u"X", 1, u"h", nullptr, nullptr, kPortMissingArgument},
      {"queue of 34", u"X", 2, u"h", queue34.c_str(), nullptr, kPortQueueTooLong},
      {"neither host nor address", u"X", 1, nullptr, u"q", nullptr, kPortMissingArgument},
      {"host of 50", u"X", 1, host50.c_str(), u"q", nullptr, kPortHostTooLong},
      {"address of 50", u"X", 1, nullptr, u"q", host50.c_str(), kPortHostTooLong},
      {"an existing name in another case", u"hall:lp", 2, u"h", u"q", nullptr, kPortExists},
      {"TCP/IP name of 64", name64.c_str(), 1, u"h", u"q", nullptr, kPortNameTooLong},
      {"TCP/IP queue of 33", u"X", 1, u"h", queue33.c_str(), nullptr, kPortQueueTooLong},
      {"TCP/IP host of 49 without an address", u"X", 1, host49.c_str(), u"q", nullptr, kPortMissingArgument},
      {"another kind", u"X", 7, u"h", u"q", nullptr, kPortKindUnsupported},
  };
  for (const Case& c : cases) {
    // Byte counting is 0 in every call, so it plays no part in any refusal.
    EXPECT_FALSE(services_.InstallPrintPort(c.name, c.kind, c.host, c.queue, c.address, 0)) << c.what;
    EXPECT_EQ(services_.GetLastError(), c.error) << c.what;
  }
  // Only HALL:LP remains besides the device ports, so no refused call left a port behind.
  EXPECT_EQ(Ports(), WithDevicePorts({"2 HALL:LP host HALL ip (none) queue LP count 0"})) << "nothing was made";

  RemoveLprMonitor();
  // With the LPR monitor gone, an otherwise valid LPR port is refused with kPortMonitorMissing.
  EXPECT_FALSE(services_.InstallPrintPort(u"Y", 2, u"h", u"q", nullptr, 0));
  EXPECT_EQ(services_.GetLastError(), kPortMonitorMissing);
  // Denying access to the local monitor's configuration channel makes a valid local port fail with
  // kPortAccessDenied.
  winplat::spooler::testing::deny_xcv_access(u"Local Port", true);
  EXPECT_FALSE(services_.InstallPrintPort(u"C:\\out.plt", 3, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(services_.GetLastError(), kPortAccessDenied);
}

TEST_F(PortServicesTest, DeletePrintPortRefusesDevicePortsAndPortsInUse) {
  ASSERT_TRUE(services_.InstallPrintPort(u"HALL_LP", 1, u"hall", u"lp", nullptr, 0));
  ASSERT_TRUE(services_.InstallPrintPort(u"HALL:LP", 2, u"hall", u"lp", nullptr, 0));
  ASSERT_TRUE(services_.InstallPrintPort(u"C:\\out.plt", 3, nullptr, nullptr, nullptr, 0));
  ASSERT_TRUE(services_.InstallPrintPort(u"C:\\busy.plt", 3, nullptr, nullptr, nullptr, 0));
  // A driver built from test fixture files, used only so that a printer can hold C:\busy.plt.
  ASSERT_TRUE(winplat::testing::add_test_driver(
      {u"Port Driver", winplat::to_windows_path(winplat::testing::output_dir() / "fixtureplain.dll"),
       winplat::to_windows_path(winplat::testing::output_dir() / "fixtureplain.dll"),
       winplat::to_windows_path(winplat::testing::output_dir() / "fixtureplain.dll")}));
  // The printer is given the port in lower case. Deleting C:\BUSY.PLT is still refused as in use,
  // so the in-use check matches names regardless of case.
  HANDLE printer = winplat::testing::add_test_printer(u"Busy Plotter", u"Port Driver", u"C:\\busy.plt");
  ASSERT_NE(printer, nullptr);
  // Only the handle is closed. The printer stays and keeps the port busy.
  ClosePrinter(printer);
  struct Case {
    const char16_t* name;
    std::int32_t error;
  };
  // lpt1: and FILE: are device ports in any case. NOWHERE: was never made, so it is reported as
  // not installed.
  const Case refused[] = {{u"lpt1:", kPortDevicePort},
                          {u"FILE:", kPortDevicePort},
                          {u"C:\\BUSY.PLT", kPortInUse},
                          {u"NOWHERE:", kPortNotInstalled}};
  for (const Case& c : refused) {
    EXPECT_FALSE(services_.DeletePrintPort(c.name)) << Utf8(c.name);
    EXPECT_EQ(services_.GetLastError(), c.error) << Utf8(c.name);
  }
  // Deletion accepts any case of the stored name: hall_lp removes HALL_LP and c:\out.plt removes
  // C:\OUT.PLT.
  for (const char16_t* name : {u"hall_lp", u"HALL:LP", u"c:\\out.plt"}) {
    EXPECT_TRUE(services_.DeletePrintPort(name)) << Utf8(name) << " " << services_.GetLastError();
  }
  // Only the busy port survives besides the device ports.
  EXPECT_EQ(Ports(), WithDevicePorts({"3 C:\\BUSY.PLT host (none) ip (none) queue (none) count 0"}));
}

TEST_F(PortServicesTest, ValidatePortNameAppendsTheFirstFreeNumber) {
  ASSERT_TRUE(services_.InstallPrintPort(u"HALL:LP", 2, u"hall", u"lp", nullptr, 0));
  // With HALL:LP and HALL:LP_1 both taken, the number search for hall:lp has to skip 1 and land on
  // 2.
  ASSERT_TRUE(services_.InstallPrintPort(u"HALL:LP_1", 2, u"hall", u"lp_1", nullptr, 0));
  const std::u16string name62(62, u'N');
  struct Case {
    std::u16string asked;
    const char* answer;
    std::int32_t error;
  };
  // A free name comes back unchanged. A taken one gets _N, with the lowest free N, appended to the
  // name as asked and in its case. For example, hall:lp tries _1, finds HALL:LP_1 taken, and gives
  // hall:lp_2. The device port lpt1: is taken too and becomes lpt1:_1. A numbered answer still
  // reports kPortNoError.
  const Case cases[] = {
      {u"FREE:LP", "FREE:LP", kPortNoError},       {u"hall:lp", "hall:lp_2", kPortNoError},
      {u"HALL:LP_1", "HALL:LP_1_1", kPortNoError}, {u"lpt1:", "lpt1:_1", kPortNoError},
      {name62 + u"_1", nullptr, kPortNoError},  // a free name of 64 characters is still too long
  };
  for (const Case& c : cases) {
    const Owned<IPrintPort> port(services_.ValidatePortName(c.asked.c_str()));
    // A null answer marks the length case, where the port itself must be null.
    if (c.answer) {
      ASSERT_NE(port, nullptr) << winplat::to_utf8(c.asked);
      EXPECT_EQ(Utf8(port->GetName()), c.answer);
      EXPECT_EQ(services_.GetLastError(), c.error);
    } else {
      EXPECT_EQ(port, nullptr);
      EXPECT_EQ(services_.GetLastError(), kPortNameTooLong);
    }
  }
}

TEST_F(PortServicesTest, TavrelRecommendsAPortForTheModel) {
  struct Case {
    const char* what;
    bool lprMonitor;
    std::int32_t model;
    VersionRecord release;
    const char16_t* host;
    const char16_t* address;
    std::int32_t forced;
    const char* port;  // nullptr: no recommendation
    std::uint8_t newPort;
    std::int32_t error;
  };
  // forced 0 lets Tavrel choose: LPR while its monitor is installed, TCP/IP otherwise. 1 and 2
  // force TCP/IP and LPR, and 3 is refused. The name is host or address, then _ for TCP/IP or :
  // for LPR, then the model's queue, all upper-cased; plotter-hall and jivprint give
  // PLOTTER-HALL_JIVPRINT. The LPR recommendation counts 0 even for the print model.
  const Case cases[] = {
      {"LPR monitor, automatic", true, kPrintModel, kRelease70, u"plotter-hall", nullptr, 0,
       "2 PLOTTER-HALL:JIVPRINT host plotter-hall ip (none) queue jivprint count 0", 1, kPortNoError},
      {"LPR monitor, forced TCP/IP, release 7.0", true, kPrintModel, kRelease70, u"plotter-hall", nullptr, 1,
       "1 PLOTTER-HALL_JIVPRINT host plotter-hall ip (none) queue jivprint count 1", 1, kPortNoError},
      {"forced TCP/IP, release 7.1 inverts", true, kPrintModel, kRelease71, u"plotter-hall", nullptr, 1,
       "1 PLOTTER-HALL_JIVPRINT host plotter-hall ip (none) queue jivprint count 0", 1, kPortNoError},
      {"no inversion for the model", true, kColourModel, kRelease71, nullptr, u"10.1.2.3", 1,
       "1 10.1.2.3_JIVCOLOUR host (none) ip 10.1.2.3 queue jivcolour count 0", 1, kPortNoError},
      {"no LPR monitor, automatic", false, kPrintModel, kRelease70, u"plotter-hall", nullptr, 0,
       "1 PLOTTER-HALL_JIVPRINT host plotter-hall ip (none) queue jivprint count 1", 1, kPortNoError},
      {"no LPR monitor, forced LPR", false, kPrintModel, kRelease70, u"plotter-hall", nullptr, 2, nullptr, 9,
       kPortMonitorMissing},
      {"another forced kind", true, kPrintModel, kRelease70, u"plotter-hall", nullptr, 3, nullptr, 9,
       kPortMonitorsUnreadableForModel},
      {"no host and no address", true, kPrintModel, kRelease70, u"", nullptr, 0, nullptr, 9, kPortMissingArgument},
      {"a model without a row", true, 99, kRelease70, u"plotter-hall", nullptr, 0, nullptr, 9, kPortModelUnknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set in every case, because the previous case may have left the LPR monitor off.
    winplat::spooler::testing::set_monitor_installed(u"LPR Port", c.lprMonitor);
    // 9 is neither 0 nor 1, so a case that expects 9 shows that a refusal leaves the flag
    // untouched. A 1 marks a port that still has to be made.
    std::uint8_t newPort = 9;
    // Host and address pass through as the case gives them, null or empty.
    const Owned<IPrintPort> port(services_.Tavrel(c.model, &c.release, c.host, c.address, &newPort, c.forced));
    EXPECT_EQ(Describe(port.get()), c.port ? c.port : "(no port)");
    EXPECT_EQ(newPort, c.newPort);
    EXPECT_EQ(services_.GetLastError(), c.error);
  }
  // Neither monitor: no automatic recommendation.
  winplat::spooler::testing::set_monitor_installed(u"LPR Port", false);
  // With both monitors off, even the automatic choice has nothing to use and gets the same error
  // as a forced kind 3. A null flag pointer is passed, and the call still returns null with the
  // error set.
  winplat::spooler::testing::set_monitor_installed(u"Standard TCP/IP Port", false);
  const Owned<IPrintPort> none(services_.Tavrel(kPrintModel, &kRelease70, u"plotter-hall", nullptr, nullptr, 0));
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(services_.GetLastError(), kPortMonitorsUnreadableForModel);
}

TEST_F(PortServicesTest, TavrelPrefersAMatchingInstalledPortAndNamesANewOneFree) {
  // An installed port of the same kind, queue, address and byte counting, under a name of its own.
  ASSERT_TRUE(services_.InstallPrintPort(u"Hall plotter", 1, u"plotter-hall", u"jivprint", nullptr, 1));
  std::uint8_t newPort = 9;
  Owned<IPrintPort> port(services_.Tavrel(kPrintModel, &kRelease70, u"plotter-hall", nullptr, &newPort, 1));
  EXPECT_EQ(Describe(port.get()), "1 HALL PLOTTER host plotter-hall ip 127.0.0.5 queue jivprint count 1");
  EXPECT_EQ(newPort, 0);
  // Another byte counting does not match; the built name is taken, so the new port gets the next free one.
  ASSERT_TRUE(services_.InstallPrintPort(u"PLOTTER-HALL_JIVPRINT", 1, u"elsewhere", u"jivprint", nullptr, 0));
  // At release 7.1 the wanted byte counting is 0, so "Hall plotter" with 1 no longer matches. The
  // new port is for another host. Its name is taken, so the recommendation gets _1 and newPort
  // becomes 1.
  port.reset(services_.Tavrel(kPrintModel, &kRelease71, u"plotter-hall", nullptr, &newPort, 1));
  EXPECT_EQ(Describe(port.get()), "1 PLOTTER-HALL_JIVPRINT_1 host plotter-hall ip (none) queue jivprint count 0");
  EXPECT_EQ(newPort, 1);
  // A host too long for a port name gives no recommendation.
  const std::u16string host(60, u'h');
  // 60 characters of host plus _JIVPRINT exceed the port-name limit, so there is no
  // recommendation.
  port.reset(services_.Tavrel(kPrintModel, &kRelease70, host.c_str(), nullptr, &newPort, 1));
  EXPECT_EQ(port, nullptr);
  EXPECT_EQ(services_.GetLastError(), kPortNameTooLong);
}

TEST_F(PortServicesTest, PrefetchedNamesQueuesAndByteCounting) {
  struct Case {
    const char16_t* host;
    std::int32_t model;
    std::int32_t kind;
    const char* name;
    std::int32_t error;
  };
  // An empty host puts ... in its place, and the separator follows the kind: : for 2 and _ for 1.
  // A null host is refused, and model 0 is unknown. Kind 3 gets no name and reports
  // kPortEnumerationFailed.
  const Case cases[] = {
      {u"", kPrintModel, 2, "...:JIVPRINT", kPortNoError},
      {u"", kColourModel, 1, "..._JIVCOLOUR", kPortNoError},
      {u"plotter-hall", kPrintModel, 2, "PLOTTER-HALL:JIVPRINT", kPortNoError},
      {nullptr, kPrintModel, 2, nullptr, kPortMissingArgument},
      {u"h", 0, 2, nullptr, kPortModelUnknown},
      {u"h", kPrintModel, 3, nullptr, kPortEnumerationFailed},
      {u"h", 99, 2, nullptr, kPortEnumerationFailed},  // no row: no queue, no name
  };
  for (const Case& c : cases) {
    const Owned<IString> name(services_.PrefetchPortName(c.host, c.model, c.kind));
    // A null result compares as "(none)". The message adds the host and model to tell the failing
    // cases apart.
    EXPECT_EQ(name ? Utf8(name->GetText()) : "(none)", c.name ? c.name : "(none)") << Utf8(c.host) << c.model;
    EXPECT_EQ(services_.GetLastError(), c.error);
  }
  // The queue comes back in the lower case it is stored in, unlike the upper-cased port names.
  const Owned<IString> queue(services_.PrefetchQueueName(kColourModel));
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(Utf8(queue->GetText()), "jivcolour");
  // An unknown model gives no queue and kPortMissingArgument, not the kPortModelUnknown that the
  // monitor listing reports.
  EXPECT_EQ(services_.PrefetchQueueName(99), nullptr);
  EXPECT_EQ(services_.GetLastError(), kPortMissingArgument);
  EXPECT_EQ(services_.PrefetchByteCountEnabled(kPrintModel), 1);
  EXPECT_EQ(services_.PrefetchByteCountEnabled(kColourModel), 0);
  EXPECT_EQ(services_.GetLastError(), kPortNoError);
  // A model with no row reads as byte counting 0, like the colour model, so only the error code
  // tells the two apart.
  EXPECT_EQ(services_.PrefetchByteCountEnabled(99), 0);
  EXPECT_EQ(services_.GetLastError(), kPortMissingArgument);
}

}  // namespace
