// The port records' operations against the real port services and the spooler stand-in's monitors: free port
// names, ports made of each type, the server check through the stand-in backchannel component, the proposals
// for a new port, records made from the listed ports and monitors, and their description in the log.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "net/network_seams.h"
#include "port_services.h"
#include "records/service_access.h"
#include "records_test_support.h"

namespace velnor_test {
namespace {

// Fixture for port records against the real port services, on top of the records' base fixture
// that binds every record class to the log at level 1.
class PortRecordTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    // BindServices loads the services and rebinds every record class to them; the port services
    // are kept here for listing installed ports and for reading their last error in failure
    // messages.
    services_ = BindServices()->GetIPortServices();
    ASSERT_NE(services_, nullptr);
    winplat::seams::map_host("plotter-hall", {"127.0.0.5"});
  }

  // Local ports get only a name and a type; TCP/IP and LPR ports also get host plotter-hall, queue
  // jivprint and byte counting on, the values the proposals below produce for kTw2100.
  static CPortRecord Port(std::int32_t type, const std::u16string& name) {
    CPortRecord port;
    port.m_strPortName = name;
    port.m_ePortType = type;
    if (type != kPortTypeLocal) {
      port.m_strHostAddress = u"plotter-hall";
      port.m_strQueueName = u"jivprint";
      port.m_bByteCounting = 1;
    }
    return port;
  }
  // The installed port of the name as a record, or an empty record.
  CPortRecord Installed(const std::u16string& name) {
    // The list is asked for with argument 0 and is held in Released for the whole search.
    const Released<IPortList> ports(services_->GetSupportedPrintPortList(0));
    // A null list ends the loop at once, so the empty record is returned.
    for (std::int32_t i = 0; ports && i < ports->GetCount(); ++i) {
      // The first port whose name text equals the one searched becomes the record.
      if (TextOf(ports->GetAt(i)->GetName()) == name) return CPortRecord(ports->GetAt(i));
    }
    return CPortRecord();
  }

  IPortServices* services_ = nullptr;
};

// Each port type is installed through its monitor, read back from the installed list with its type
// and all fields intact, and then refused when its name is installed again.
TEST_F(PortRecordTest, PortsOfEachTypeAreMadeThroughTheirMonitorsAndFoundAgain) {
  struct Case {
    std::int32_t type;
    std::u16string name;
  };
  const Case cases[] = {
      {kPortTypeTcpIp, u"PLOTTER-HALL_JIVPRINT"},
      {kPortTypeLpr, u"PLOTTER-HALL:JIVPRINT"},
      {kPortTypeLocal, u"C:\\PLOTS\\HALL.PRN"},
  };
  // The trace shows the type number, so a failure names the row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CPortRecord port = Port(c.type, c.name);
    ASSERT_TRUE(port.InstallPrintPort()) << services_->GetLastError();
    EXPECT_EQ(port.m_nOperation, CPortRecord::kInstall);
    EXPECT_EQ(port.m_nErrorCode, 0);
    EXPECT_EQ(port.m_bCreated, 1);
    const CPortRecord installed = Installed(c.name);
    EXPECT_EQ(installed.m_ePortType, c.type);
    EXPECT_TRUE(port.IsEqual(installed));
  }
  // Installations that succeed write nothing to the log at level 1.
  EXPECT_EQ(TakeLog(), Lines{});

  // The name is already installed by the first row, so the services refuse it with their error 11
  // and the record holds 35.
  CPortRecord again = Port(kPortTypeTcpIp, u"PLOTTER-HALL_JIVPRINT");
  EXPECT_FALSE(again.InstallPrintPort());
  EXPECT_EQ(again.m_nErrorCode, 35);
  EXPECT_EQ(again.m_bCreated, 1) << "the installation was attempted";
  EXPECT_EQ(TakeLog(), Lines{u"CDriverServices::InstallPrintPort FAILED with error:11"});
}

// Of the services' failures only a name too long reaches the record here; any other gives 35 (see the tests
// without services).
TEST_F(PortRecordTest, ValidatePortNameLeavesItsOutcomeInTheErrorCode) {
  // Installing this name first makes it taken for the second row.
  ASSERT_TRUE(Port(kPortTypeTcpIp, u"PLOTTER-HALL_JIVPRINT").InstallPrintPort());
  struct Case {
    std::u16string name;
    std::u16string after;
    std::int32_t errorCode;
    Lines log;
  };
  // A free name stays unchanged with 0; a taken name is replaced in the record by a proposal with
  // _1 appended and gives 20; a 64-character name stays unchanged, gives 32 and logs the services'
  // error 7.
  const Case cases[] = {
      {u"PLOTTER-B_JIVPRINT", u"PLOTTER-B_JIVPRINT", 0, {}},
      {u"PLOTTER-HALL_JIVPRINT", u"PLOTTER-HALL_JIVPRINT_1", 20, {}},
      {std::u16string(64, u'P'),
       std::u16string(64, u'P'),
       32,
       {u"CDriverServices::ValidatePortName FAILED with error:7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(winplat::to_utf8(c.name));
    CPortRecord port = Port(kPortTypeTcpIp, c.name);
    // ValidatePortName returns nothing that is checked; its outcome is read from the record's
    // name, operation and error code.
    port.ValidatePortName();
    EXPECT_EQ(port.m_nOperation, CPortRecord::kValidateName);
    EXPECT_EQ(port.m_strPortName, c.after);
    EXPECT_EQ(port.m_nErrorCode, c.errorCode);
    EXPECT_EQ(TakeLog(), c.log);
  }
}

TEST_F(PortRecordTest, TheServerCheckKeepsTheControllersOwnAddress) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> answer;
    std::u16string host;
    std::int32_t result;
    std::u16string ipAfter;
    std::int32_t errorCode;
  };
  const Case cases[] = {
      {"its own address", {{"status", "8"}, {"ipv4", "127.0.0.5"}}, u"127.0.0.5", 1, u"kept", 0},
      {"another address", {{"status", "8"}, {"ipv4", "127.0.0.5"}}, u"plotter-hall", 1, u"127.0.0.5", 0},
      {"no address of its own", {{"status", "8"}, {"zone", "7"}}, u"plotter-hall", 1, u"kept", 0},
      {"no answer", {{"status", "0"}}, u"plotter-hall", 0, u"kept", 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnswerBackchannel(c.answer);
    CPortRecord port = Port(kPortTypeTcpIp, u"P");
    port.m_strHostAddress = c.host;
    // "kept" is a marker that shows whether ValidateServer wrote the IP address.
    port.m_strIpAddress = u"kept";
    EXPECT_EQ(port.ValidateServer(), c.result);
    EXPECT_EQ(port.m_nOperation, CPortRecord::kValidateServer);
    EXPECT_EQ(port.m_strIpAddress, c.ipAfter);
    EXPECT_EQ(port.m_nErrorCode, c.errorCode);
  }
  EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(PortRecordTest, ProposalsForANewPortConvertThePortType) {
  // The proposed name is the host in upper case joined to the model's queue name, with _ for
  // TCP/IP and : for LPR.
  EXPECT_EQ(CPortRecord::PrefetchPortName(u"plotter-hall", kTw2100, kPortTypeTcpIp), u"PLOTTER-HALL_JIVPRINT");
  EXPECT_EQ(CPortRecord::PrefetchPortName(u"plotter-hall", kTw2100, kPortTypeLpr), u"PLOTTER-HALL:JIVPRINT");
  EXPECT_EQ(CPortRecord::PrefetchQueueName(kTw2100), u"jivprint");
  EXPECT_EQ(CPortRecord::PrefetchByteCountEnabled(kTw2100), 1);
  // Byte counting is proposed on for kTw2100 and off for kCw3600.
  EXPECT_EQ(CPortRecord::PrefetchByteCountEnabled(kCw3600), 0);
  EXPECT_EQ(TakeLog(), Lines{});

  // A local type gets no proposed name and logs error 5; an unknown model id 999 gets no queue
  // name and logs error 1.
  EXPECT_EQ(CPortRecord::PrefetchPortName(u"plotter-hall", kTw2100, kPortTypeLocal), u"");
  EXPECT_EQ(CPortRecord::PrefetchQueueName(999), u"");
  EXPECT_EQ(TakeLog(), (Lines{u"PrefetchPortName::PrefetchPortName FAILED with error:5",
                              u"PrefetchPortName::PrefetchQueueName FAILED with error:1"}));
}

// Each listed monitor becomes a record with the monitor's name and a port type converted from its
// kind.
TEST_F(PortRecordTest, MonitorsBecomeRecordsOfTheSequencersTypes) {
  const Released<IMonitorList> monitors(services_->GetSupportedPortMonitorList());
  ASSERT_NE(monitors, nullptr);
  std::vector<std::pair<std::int32_t, std::int32_t>> kinds;
  for (std::int32_t i = 0; i < monitors->GetCount(); ++i) {
    const CMonitorRecord record(monitors->GetAt(i));
    EXPECT_EQ(record.m_strName, TextOf(monitors->GetAt(i)->GetName()));
    kinds.emplace_back(monitors->GetAt(i)->GetKind(), record.m_ePortType);
  }
  // Sorting makes the check independent of the order the services list monitors in; kinds 1, 2 and
  // 3 map to types 1, 3 and 2.
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 1}, {2, 3}, {3, 2}}));
}

TEST_F(PortRecordTest, TheDescriptionIsWrittenAtLevelOneOnly) {
  ASSERT_TRUE(Port(kPortTypeTcpIp, u"PLOTTER-HALL_JIVPRINT").InstallPrintPort());
  // LPT1: is installed on the machine and is read back as kPortTypeOther, which the description
  // calls System.
  const CPortRecord device = Installed(u"LPT1:");
  EXPECT_EQ(device.m_ePortType, kPortTypeOther);
  // Only the TCP/IP port writes its three detail lines; LPR and local ports write the type line
  // alone, and type 0 is described as Unknown!.
  Installed(u"PLOTTER-HALL_JIVPRINT").LogDetails();
  Port(kPortTypeLpr, u"PLOTTER-HALL:JIVPRINT").LogDetails();
  Port(kPortTypeLocal, u"C:\\HALL.PRN").LogDetails();
  device.LogDetails();
  Port(0, u"ODD").LogDetails();
  EXPECT_EQ(TakeLog(),
            (Lines{u"\t * PLOTTER-HALL_JIVPRINT is of TCP/IP type", u"\t\t * TCP/IP server name:plotter-hall",
                   u"\t\t * TCP/IP queue name:jivprint", u"\t\t * TCP/IP byte count enabled:1",
                   u"\t * PLOTTER-HALL:JIVPRINT is of LPR type", u"\t * C:\\HALL.PRN is of Local type",
                   u"\t * LPT1: is of System type", u"\t * ODD is of Unknown! type"}));
  // At level 2 the same description writes nothing, after the record binding is pointed at
  // LoggerBinding() again.
  SetLogLevel(2);
  CPortRecord::Binding().m_pLogger = LoggerBinding();
  device.LogDetails();
  EXPECT_EQ(TakeLog(), Lines{});
}

}  // namespace
}  // namespace velnor_test
