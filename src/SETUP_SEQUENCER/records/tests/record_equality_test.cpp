// When two records are the same: connected printers in the discovered list, an orphan driver among the
// installed ones, and the installed port that the services recommend.

#include <gtest/gtest.h>

#include <functional>

#include "records/connected_printer.h"
#include "records/driver_record.h"
#include "records/model.h"
#include "records/port_record.h"

namespace {

// A connected printer with every field that equality compares set to a value the cases below can
// change.
CConnectedPrinter Controller() {
  CConnectedPrinter printer;
  printer.m_nModelId = 25;
  printer.m_eBackchannelKind = 2;
  printer.m_strAddress = u"plotter.test";
  printer.m_strIpAddress = u"127.0.0.9";
  printer.m_strDescription = u"hall";
  printer.m_bIpV4 = 1;
  printer.m_Release = {9, 0, 1, 2};
  printer.m_nErrorCode = 0;
  return printer;
}

TEST(RecordEqualityTest, ConnectedPrinters) {
  struct Case {
    const char* name;
    std::function<void(CConnectedPrinter&)> change;
    bool equal;
  };
  // Release, error code and owned flag are ignored; model, backchannel kind, address with its
  // case, IP address, description and IPv4 flag each make the printers differ.
  const Case cases[] = {
      {"unchanged", [](CConnectedPrinter&) {}, true},
      {"another release",
       [](CConnectedPrinter& p) {
         p.m_Release = {9, 1, 0, 0};
       },
       true},
      {"another error code", [](CConnectedPrinter& p) { p.m_nErrorCode = 28; }, true},
      {"owned", [](CConnectedPrinter& p) { p.m_bOwned = 1; }, true},
      {"model", [](CConnectedPrinter& p) { p.m_nModelId = 1; }, false},
      {"backchannel kind", [](CConnectedPrinter& p) { p.m_eBackchannelKind = 1; }, false},
      {"address", [](CConnectedPrinter& p) { p.m_strAddress = u"PLOTTER.test"; }, false},
      {"IP address", [](CConnectedPrinter& p) { p.m_strIpAddress = u"127.0.0.8"; }, false},
      {"third text", [](CConnectedPrinter& p) { p.m_strDescription = u""; }, false},
      {"IPv4 flag", [](CConnectedPrinter& p) { p.m_bIpV4 = 0; }, false},
  };
  const CConnectedPrinter listed = Controller();
  // A record is equal to itself.
  EXPECT_TRUE(listed.IsEqual(listed));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CConnectedPrinter found = Controller();
    c.change(found);
    EXPECT_EQ(listed.IsEqual(found), c.equal);
    // Both directions are checked, so equality must not depend on which record is asked.
    EXPECT_EQ(found.IsEqual(listed), c.equal);
  }
}

TEST(RecordEqualityTest, Drivers) {
  CModelList models;
  // Two models with the same name and id in separate list nodes; drivers compare their model
  // pointers, so a driver of twAgain differs from one of tw.
  CModel* tw = models.Append(CModel(u"Jiv TW 2100", 1));
  CModel* twAgain = models.Append(CModel(u"Jiv TW 2100", 1));
  // Builds a driver in use with model tw and a version and file version that differ only in the
  // last part.
  const auto driver = [&] {
    CDriverRecord record;
    record.m_eArchitecture = 2;
    record.m_pModel = tw;
    record.m_Version = {7, 0, 3, 2};
    record.m_FileVersion = {7, 0, 3, 5};
    record.m_bInUse = 1;
    return record;
  };
  struct Case {
    const char* name;
    std::function<void(CDriverRecord&)> change;
    bool equal;
  };
  // The in-use and installed flags are ignored; architecture, model pointer, a missing model,
  // version and file version each make the drivers differ.
  const Case cases[] = {
      {"unchanged", [](CDriverRecord&) {}, true},
      {"not in use, not installed",
       [](CDriverRecord& d) {
         d.m_bInUse = 0;
         d.m_bInstalled = 1;
       },
       true},
      {"architecture", [](CDriverRecord& d) { d.m_eArchitecture = 1; }, false},
      {"a model of the same name and id elsewhere", [&](CDriverRecord& d) { d.m_pModel = twAgain; }, false},
      {"no model", [](CDriverRecord& d) { d.m_pModel = nullptr; }, false},
      {"version", [](CDriverRecord& d) { d.m_Version.revision = 3; }, false},
      {"file version", [](CDriverRecord& d) { d.m_FileVersion.major = 6; }, false},
  };
  const CDriverRecord installed = driver();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDriverRecord orphan = driver();
    c.change(orphan);
    EXPECT_EQ(installed.IsEqual(orphan), c.equal);
  }
}

// A port of either network type with name, queue, host, IP and byte counting all set, so each case
// changes one field.
CPortRecord PortOfType(std::int32_t type) {
  CPortRecord port;
  port.m_strPortName = u"PLOTTER-HALL_JIVPRINT";
  port.m_strQueueName = u"jivprint";
  port.m_strHostAddress = u"plotter-hall";
  port.m_strIpAddress = u"127.0.0.5";
  port.m_ePortType = type;
  port.m_bByteCounting = 1;
  return port;
}

TEST(RecordEqualityTest, PortsAreFoundByNameAloneForLprAndByEverythingOtherwise) {
  struct Case {
    const char* name;
    std::function<void(CPortRecord&)> change;
    bool equalTcp;  // the searched port is a TCP/IP one
    bool equalLpr;  // the searched port is an LPR one
  };
  // For TCP/IP, names and queues compare without case, a match of host or IP is enough, and byte
  // counting and type count; for LPR only the name counts, also without case.
  const Case cases[] = {
      {"unchanged", [](CPortRecord&) {}, true, true},
      {"names differ in case", [](CPortRecord& p) { p.m_strPortName = u"plotter-hall_jivprint"; }, true, true},
      {"another name", [](CPortRecord& p) { p.m_strPortName = u"PLOTTER-HALL_JIVPRINT_1"; }, false, false},
      {"queue in upper case", [](CPortRecord& p) { p.m_strQueueName = u"JIVPRINT"; }, true, true},
      {"another queue", [](CPortRecord& p) { p.m_strQueueName = u"jivcolour"; }, false, true},
      {"another host, same IP", [](CPortRecord& p) { p.m_strHostAddress = u"plotter-b"; }, true, true},
      {"same host, another IP", [](CPortRecord& p) { p.m_strIpAddress = u"127.0.0.6"; }, true, true},
      {"another host and IP",
       [](CPortRecord& p) {
         p.m_strHostAddress = u"plotter-b";
         p.m_strIpAddress = u"127.0.0.6";
       },
       false, true},
      {"byte counting", [](CPortRecord& p) { p.m_bByteCounting = 0; }, false, true},
      {"installed as the other type",
       [](CPortRecord& p) { p.m_ePortType = p.m_ePortType == kPortTypeLpr ? kPortTypeTcpIp : kPortTypeLpr; }, false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each change is applied once to a TCP/IP pair and once to an LPR pair, and the expected
    // column is chosen by the searched type.
    for (const std::int32_t type : {kPortTypeTcpIp, kPortTypeLpr}) {
      const CPortRecord searched = PortOfType(type);
      CPortRecord installed = PortOfType(type);
      c.change(installed);
      EXPECT_EQ(searched.IsEqual(installed), type == kPortTypeLpr ? c.equalLpr : c.equalTcp) << type;
    }
  }
}

}  // namespace
