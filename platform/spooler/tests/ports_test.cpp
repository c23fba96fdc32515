// Port monitors, ports and their configuration through XcvDataW.

#include <algorithm>
#include <cstring>
#include <functional>

#include "registry/user_rights.h"
#include "spooler/spooler.h"
#include "spooler/tcpxcv.h"
#include "spooler/tests/spooler_test_support.h"
#include "testing/test_printers.h"

namespace spooler_test {
namespace {

using Bytes = std::vector<BYTE>;

constexpr char16_t kLocal[] = u"Local Port";
constexpr char16_t kTcp[] = u"Standard TCP/IP Port";
constexpr char16_t kLpr[] = u"LPR Port";

struct ListedPort {
  std::u16string name;
  std::u16string monitor;
  std::u16string description;  // "(null)" when there is none
  bool operator==(const ListedPort&) const = default;
};

void PrintTo(const ListedPort& port, std::ostream* out) {
  *out << winplat::to_utf8(port.name) << " / " << winplat::to_utf8(port.monitor) << " / "
       << winplat::to_utf8(port.description);
}

// A record's bytes, cut or padded with zeros to `size` bytes.
template <class Record>
Bytes bytes_of(const Record& record, std::size_t size = sizeof(Record)) {
  Bytes bytes(size, 0);
  std::memcpy(bytes.data(), &record, std::min(size, sizeof(Record)));
  return bytes;
}

// A port name as the local and LPR monitors take it: the text with its NUL.
Bytes name_bytes(std::u16string_view name) {
  Bytes bytes((name.size() + 1) * sizeof(WCHAR), 0);
  std::memcpy(bytes.data(), name.data(), name.size() * sizeof(WCHAR));
  return bytes;
}

template <std::size_t N>
void put(WCHAR (&field)[N], std::u16string_view text) {
  std::copy(text.begin(), text.end(), field);
}

// An "AddPort" record for a Standard TCP/IP port in LPR mode on port 515, as an installer fills it.
PORT_DATA_1 tcp_port(std::u16string_view name, std::u16string_view host, std::u16string_view address = u"",
                     std::u16string_view queue = u"plotq", DWORD double_spool = 1) {
  PORT_DATA_1 data{};
  put(data.sztPortName, name);
  data.dwVersion = 1;
  data.dwProtocol = PROTOCOL_LPR_TYPE;
  data.cbSize = sizeof(PORT_DATA_1);
  put(data.sztHostAddress, host);
  put(data.sztIPAddress, address);
  put(data.sztQueue, queue);
  data.dwDoubleSpool = double_spool;
  data.dwPortNumber = 515;
  return data;
}

DELETE_PORT_DATA_1 deleted_tcp_port(std::u16string_view name) {
  DELETE_PORT_DATA_1 data{};
  put(data.psztPortName, name);
  data.dwVersion = 1;
  return data;
}

CONFIG_INFO_DATA_1 config_question() {
  CONFIG_INFO_DATA_1 question{};
  question.dwVersion = 1;
  return question;
}

const std::vector<ListedPort> kDevicePorts = {
    {u"LPT1:", kLocal, kLocal}, {u"LPT2:", kLocal, kLocal}, {u"LPT3:", kLocal, kLocal}, {u"COM1:", kLocal, kLocal},
    {u"COM2:", kLocal, kLocal}, {u"COM3:", kLocal, kLocal}, {u"COM4:", kLocal, kLocal}, {u"FILE:", kLocal, kLocal},
};

class PortsTest : public SpoolerTest {
 protected:
  void TearDown() override {
    for (HANDLE handle : handles_) ClosePrinter(handle);
  }

  // A configuration handle on ",XcvMonitor <monitor>" or ",XcvPort <port>"; null with the last error.
  HANDLE open_xcv(std::u16string name, ACCESS_MASK access = SERVER_ACCESS_ADMINISTER) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    HANDLE handle = nullptr;
    if (!OpenPrinterW(name.data(), &handle, &defaults)) return nullptr;
    handles_.push_back(handle);
    return handle;
  }

  HANDLE monitor(std::u16string_view name) {
    HANDLE handle = open_xcv(u",XcvMonitor " + std::u16string(name));
    EXPECT_NE(handle, nullptr) << GetLastError();
    return handle;
  }

  // The monitor's status for a command without output; the call itself must reach the monitor.
  static DWORD command(HANDLE xcv, const char16_t* name, Bytes input) {
    DWORD needed = 0xDEAD;
    DWORD status = 0xDEAD;
    EXPECT_TRUE(XcvDataW(xcv, name, input.data(), static_cast<DWORD>(input.size()), nullptr, 0, &needed, &status))
        << GetLastError();
    return status;
  }

  DWORD add(std::u16string_view monitor_name, Bytes input) {
    return command(monitor(monitor_name), u"AddPort", std::move(input));
  }

  std::vector<ListedPort> ports() {
    const Buffer buffer = fetch([](LPBYTE data, DWORD size, LPDWORD needed) {
      DWORD returned = 0;
      return EnumPortsW(nullptr, 2, data, size, needed, &returned);
    });
    DWORD needed = 0;
    DWORD returned = 0;
    Buffer again(buffer.size());
    EXPECT_TRUE(EnumPortsW(nullptr, 2, again.data(), static_cast<DWORD>(again.size()), &needed, &returned));
    std::vector<ListedPort> listed;
    const auto* info = reinterpret_cast<const PORT_INFO_2W*>(again.data());
    for (DWORD index = 0; index < returned; ++index) {
      EXPECT_EQ(info[index].fPortType, PORT_TYPE_WRITE);
      listed.push_back({text(info[index].pPortName), text(info[index].pMonitorName), text(info[index].pDescription)});
    }
    return listed;
  }

  std::vector<ListedPort> ports_beyond_devices() {
    auto listed = ports();
    EXPECT_GE(listed.size(), kDevicePorts.size());
    EXPECT_TRUE(std::equal(kDevicePorts.begin(), kDevicePorts.end(), listed.begin()));
    listed.erase(listed.begin(), listed.begin() + static_cast<std::ptrdiff_t>(kDevicePorts.size()));
    return listed;
  }

  // The configuration of a port as "GetConfigInfo" answers it; the status through `status`.
  PORT_DATA_1 config_of(std::u16string port, DWORD* status) {
    HANDLE xcv = open_xcv(u",XcvPort " + port);
    EXPECT_NE(xcv, nullptr) << GetLastError();
    CONFIG_INFO_DATA_1 question = config_question();
    PORT_DATA_1 answer{};
    DWORD needed = 0;
    EXPECT_TRUE(XcvDataW(xcv, u"GetConfigInfo", reinterpret_cast<PBYTE>(&question), sizeof(question),
                         reinterpret_cast<PBYTE>(&answer), sizeof(answer), &needed, status));
    return answer;
  }

 private:
  std::vector<HANDLE> handles_;
};

std::vector<std::pair<std::u16string, std::u16string>> monitors() {
  const Buffer buffer = fetch([](LPBYTE data, DWORD size, LPDWORD needed) {
    DWORD returned = 0;
    return EnumMonitorsW(nullptr, 2, data, size, needed, &returned);
  });
  DWORD needed = 0;
  DWORD returned = 0;
  Buffer again(buffer.size());
  EXPECT_TRUE(EnumMonitorsW(nullptr, 2, again.data(), static_cast<DWORD>(again.size()), &needed, &returned));
  std::vector<std::pair<std::u16string, std::u16string>> listed;
  const auto* info = reinterpret_cast<const MONITOR_INFO_2W*>(again.data());
  for (DWORD index = 0; index < returned; ++index) {
    EXPECT_EQ(text(info[index].pEnvironment), u"Windows x64");
    listed.emplace_back(text(info[index].pName), text(info[index].pDLLName));
  }
  return listed;
}

TEST_F(PortsTest, MonitorsAreListedWithTheirModulesAndAnUninstalledOneIsLeftOut) {
  using Listed = std::vector<std::pair<std::u16string, std::u16string>>;
  EXPECT_EQ(monitors(), (Listed{{kLocal, u"localspl.dll"}, {kTcp, u"tcpmon.dll"}, {kLpr, u"lprmon.dll"}}));
  winplat::spooler::testing::set_monitor_installed(kLpr, false);
  EXPECT_EQ(monitors(), (Listed{{kLocal, u"localspl.dll"}, {kTcp, u"tcpmon.dll"}}));
  winplat::spooler::testing::set_monitor_installed(kLpr, true);
  EXPECT_EQ(monitors().size(), 3u);
}

TEST_F(PortsTest, EnumerationsRefuseOtherLevelsServersAndMissingCounters) {
  std::u16string remote = u"\\\\elsewhere";
  DWORD needed = 0;
  DWORD returned = 0;
  using Enum = BOOL(WINAPI*)(LPWSTR, DWORD, LPBYTE, DWORD, LPDWORD, LPDWORD);
  for (Enum call : {Enum{EnumMonitorsW}, Enum{EnumPortsW}}) {
    EXPECT_FALSE(call(nullptr, 1, nullptr, 0, &needed, &returned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
    EXPECT_FALSE(call(remote.data(), 2, nullptr, 0, &needed, &returned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(RPC_S_SERVER_UNAVAILABLE));
    EXPECT_FALSE(call(nullptr, 2, nullptr, 0, nullptr, &returned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
}

TEST_F(PortsTest, AFreshMachineHasTheLocalDevicePorts) { EXPECT_EQ(ports(), kDevicePorts); }

TEST_F(PortsTest, AddedPortsAreListedByMonitorWithTheirDescriptions) {
  EXPECT_EQ(add(kLpr, name_bytes(u"plotter.test:plotq")), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(add(kTcp, bytes_of(tcp_port(u"PLOTTER_PLOTQ", u"plotter.test"))), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(add(kLocal, name_bytes(u"C:\\plots\\out.plt")), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(ports_beyond_devices(), (std::vector<ListedPort>{{u"C:\\plots\\out.plt", kLocal, kLocal},
                                                             {u"PLOTTER_PLOTQ", kTcp, kTcp},
                                                             {u"plotter.test:plotq", kLpr, u"(null)"}}));
  // Without its monitor an LPR port is not there either.
  winplat::spooler::testing::set_monitor_installed(kLpr, false);
  EXPECT_EQ(ports_beyond_devices().size(), 2u);
  winplat::spooler::testing::set_monitor_installed(kLpr, true);
}

struct AddPortCase {
  const char* what;
  const char16_t* monitor;
  std::function<Bytes()> input;
  DWORD status;
  const char16_t* created;  // the port listed afterwards; null when nothing may be created
};

TEST_F(PortsTest, AddPortAnswersEachRecordAndCreatesOnlyWhatItAccepts) {
  auto changed = [](std::function<void(PORT_DATA_1&)> change) {
    PORT_DATA_1 data = tcp_port(u"BAD", u"plotter.test");
    change(data);
    return bytes_of(data);
  };
  const AddPortCase cases[] = {
      {"tcp, host and address", kTcp, [] { return bytes_of(tcp_port(u"IP_127.0.0.1", u"127.0.0.1", u"127.0.0.1")); },
       ERROR_SUCCESS, u"IP_127.0.0.1"},
      {"tcp raw without queue", kTcp,
       [] {
         PORT_DATA_1 data = tcp_port(u"RAW_9100", u"plotter.test", u"", u"");
         data.dwProtocol = PROTOCOL_RAWTCP_TYPE;
         data.dwPortNumber = 9100;
         return bytes_of(data);
       },
       ERROR_SUCCESS, u"RAW_9100"},
      {"tcp record one byte short", kTcp, [] { return bytes_of(tcp_port(u"SHORT", u"h"), 963); },
       ERROR_INVALID_PARAMETER, nullptr},
      {"tcp record one byte long", kTcp, [] { return bytes_of(tcp_port(u"LONG", u"h"), 965); }, ERROR_INVALID_PARAMETER,
       nullptr},
      {"tcp record of version 2", kTcp, [&] { return changed([](PORT_DATA_1& d) { d.dwVersion = 2; }); },
       ERROR_INVALID_PARAMETER, nullptr},
      {"tcp record stating another size", kTcp, [&] { return changed([](PORT_DATA_1& d) { d.cbSize = 960; }); },
       ERROR_INVALID_PARAMETER, nullptr},
      {"tcp name filling its field", kTcp,
       [&] {
         return changed([](PORT_DATA_1& d) { std::fill(std::begin(d.sztPortName), std::end(d.sztPortName), u'N'); });
       },
       ERROR_INVALID_PARAMETER, nullptr},
      {"tcp queue filling its field", kTcp,
       [&] { return changed([](PORT_DATA_1& d) { std::fill(std::begin(d.sztQueue), std::end(d.sztQueue), u'Q'); }); },
       ERROR_INVALID_PARAMETER, nullptr},
      {"tcp without host", kTcp, [] { return bytes_of(tcp_port(u"NOHOST", u"")); }, ERROR_INVALID_PARAMETER, nullptr},
      {"tcp lpr without queue", kTcp, [] { return bytes_of(tcp_port(u"NOQUEUE", u"h", u"", u"")); },
       ERROR_INVALID_PARAMETER, nullptr},
      {"tcp unknown protocol", kTcp, [&] { return changed([](PORT_DATA_1& d) { d.dwProtocol = 3; }); },
       ERROR_INVALID_PARAMETER, nullptr},
      {"tcp name of a device port", kTcp, [] { return bytes_of(tcp_port(u"lpt1:", u"h")); }, ERROR_ALREADY_EXISTS,
       nullptr},
      {"tcp name taken in another case", kTcp, [] { return bytes_of(tcp_port(u"ip_127.0.0.1", u"h")); },
       ERROR_ALREADY_EXISTS, nullptr},
      {"lpr host and queue", kLpr, [] { return name_bytes(u"127.0.0.1:PLOTQ"); }, ERROR_SUCCESS, u"127.0.0.1:PLOTQ"},
      {"lpr without queue", kLpr, [] { return name_bytes(u"127.0.0.1:"); }, ERROR_INVALID_PARAMETER, nullptr},
      {"lpr without colon", kLpr, [] { return name_bytes(u"plotq"); }, ERROR_INVALID_PARAMETER, nullptr},
      {"lpr name without NUL", kLpr,
       [] {
         Bytes bytes = name_bytes(u"h:q");
         bytes.resize(bytes.size() - sizeof(WCHAR));
         return bytes;
       },
       ERROR_INVALID_PARAMETER, nullptr},
      {"local share", kLocal, [] { return name_bytes(u"\\\\server\\plotter"); }, ERROR_SUCCESS, u"\\\\server\\plotter"},
      {"local name with comma", kLocal, [] { return name_bytes(u"a,b"); }, ERROR_INVALID_PARAMETER, nullptr},
      {"local empty name", kLocal, [] { return name_bytes(u""); }, ERROR_INVALID_PARAMETER, nullptr},
      {"local without input", kLocal, [] { return Bytes{}; }, ERROR_INVALID_PARAMETER, nullptr},
      {"local FILE: in lower case", kLocal, [] { return name_bytes(u"file:"); }, ERROR_ALREADY_EXISTS, nullptr},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    const std::size_t before = ports().size();
    EXPECT_EQ(add(row.monitor, row.input()), row.status);
    const auto after = ports();
    if (!row.created) {
      EXPECT_EQ(after.size(), before);
      continue;
    }
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_TRUE(std::any_of(after.begin(), after.end(), [&](const ListedPort& port) {
      return port.name == row.created && port.monitor == row.monitor;
    }));
  }
}

TEST_F(PortsTest, GetConfigInfoGivesBackTheRecordAStandardTcpPortWasAddedWith) {
  PORT_DATA_1 added = tcp_port(u"PLOTTER_PLOTQ", u"plotter.test", u"127.0.0.1", u"plotq", 1);
  added.dwSNMPEnabled = 1;
  added.dwSNMPDevIndex = 4;
  put(added.sztSNMPCommunity, u"public");
  ASSERT_EQ(add(kTcp, bytes_of(added)), static_cast<DWORD>(ERROR_SUCCESS));
  DWORD status = 0xDEAD;
  // Asked for in another case, as the port services ask with upper-cased names.
  const PORT_DATA_1 answer = config_of(u"plotter_plotq", &status);
  EXPECT_EQ(status, static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(std::memcmp(&answer, &added, sizeof(answer)), 0);
}

TEST_F(PortsTest, GetConfigInfoRefusesWrongQuestionsShortBuffersAndOtherMonitorsPorts) {
  ASSERT_EQ(add(kTcp, bytes_of(tcp_port(u"PLOTTER_PLOTQ", u"plotter.test"))), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE xcv = open_xcv(u",XcvPort PLOTTER_PLOTQ");
  ASSERT_NE(xcv, nullptr);
  struct Case {
    const char* what;
    Bytes question;
    DWORD output_size;
    DWORD status;
    DWORD needed;
  };
  CONFIG_INFO_DATA_1 version_two = config_question();
  version_two.dwVersion = 2;
  const Case cases[] = {
      {"answer one byte short", bytes_of(config_question()), sizeof(PORT_DATA_1) - 1, ERROR_INSUFFICIENT_BUFFER,
       sizeof(PORT_DATA_1)},
      {"no answer buffer", bytes_of(config_question()), 0, ERROR_INSUFFICIENT_BUFFER, sizeof(PORT_DATA_1)},
      {"question of version 2", bytes_of(version_two), sizeof(PORT_DATA_1), ERROR_INVALID_PARAMETER, 0},
      {"question one byte long", bytes_of(config_question(), sizeof(CONFIG_INFO_DATA_1) + 1), sizeof(PORT_DATA_1),
       ERROR_INVALID_PARAMETER, 0},
      {"no question", Bytes{}, sizeof(PORT_DATA_1), ERROR_INVALID_PARAMETER, 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    Bytes question = row.question;
    Bytes answer(sizeof(PORT_DATA_1), 0xAB);
    DWORD needed = 0xDEAD;
    DWORD status = 0xDEAD;
    EXPECT_TRUE(XcvDataW(xcv, u"GetConfigInfo", question.data(), static_cast<DWORD>(question.size()),
                         row.output_size ? answer.data() : nullptr, row.output_size, &needed, &status));
    EXPECT_EQ(status, row.status);
    EXPECT_EQ(needed, row.needed);
    EXPECT_EQ(answer, Bytes(sizeof(PORT_DATA_1), 0xAB));
  }
  DWORD status = 0;
  config_of(u"FILE:", &status);
  EXPECT_EQ(status, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(PortsTest, DeletePortRemovesOnlyAFreePortOfItsOwnMonitor) {
  install_driver();
  ASSERT_EQ(add(kTcp, bytes_of(tcp_port(u"TCP_FREE", u"plotter.test"))), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_EQ(add(kTcp, bytes_of(tcp_port(u"TCP_USED", u"plotter.test"))), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_EQ(add(kLpr, name_bytes(u"plotter.test:plotq")), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_EQ(add(kLocal, name_bytes(u"C:\\plots\\out.plt")), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE printer = winplat::testing::add_test_printer(kPrinter, kDriver, u"TCP_USED");
  ASSERT_NE(printer, nullptr) << GetLastError();
  ClosePrinter(printer);
  DELETE_PORT_DATA_1 version_two = deleted_tcp_port(u"TCP_FREE");
  version_two.dwVersion = 2;
  struct Case {
    const char* what;
    const char16_t* monitor;
    Bytes input;
    DWORD status;
  };
  const Case cases[] = {
      {"record of version 2", kTcp, bytes_of(version_two), ERROR_INVALID_PARAMETER},
      {"record one byte short", kTcp, bytes_of(deleted_tcp_port(u"TCP_FREE"), sizeof(DELETE_PORT_DATA_1) - 1),
       ERROR_INVALID_PARAMETER},
      {"port a printer uses, in another case", kTcp, bytes_of(deleted_tcp_port(u"tcp_used")), ERROR_BUSY},
      {"another monitor's port", kTcp, bytes_of(deleted_tcp_port(u"plotter.test:plotq")), ERROR_UNKNOWN_PORT},
      {"unknown port", kLocal, name_bytes(u"nowhere:"), ERROR_UNKNOWN_PORT},
      {"device port", kLocal, name_bytes(u"lpt1:"), ERROR_ACCESS_DENIED},
      {"free tcp port", kTcp, bytes_of(deleted_tcp_port(u"tcp_free")), ERROR_SUCCESS},
      {"lpr port", kLpr, name_bytes(u"PLOTTER.TEST:PLOTQ"), ERROR_SUCCESS},
      {"local file port", kLocal, name_bytes(u"c:\\plots\\out.plt"), ERROR_SUCCESS},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(command(monitor(row.monitor), u"DeletePort", row.input), row.status);
  }
  EXPECT_EQ(ports_beyond_devices(), (std::vector<ListedPort>{{u"TCP_USED", kTcp, kTcp}}));
}

TEST_F(PortsTest, ConfigurationHandlesOpenOnlyExistingObjectsForThoseAllowed) {
  const std::u16string here = u"\\\\" + winplat::computer_name() + u"\\,XcvMonitor Local Port";
  EXPECT_NE(open_xcv(here), nullptr) << GetLastError();
  EXPECT_NE(open_xcv(u",XcvPort FILE:"), nullptr) << GetLastError();
  struct Case {
    const char* what;
    std::u16string name;
    DWORD error;
  };
  const Case refused[] = {
      {"unknown monitor", u",XcvMonitor Fax Port", ERROR_INVALID_PRINTER_NAME},
      {"unknown port", u",XcvPort NOWHERE:", ERROR_INVALID_PRINTER_NAME},
      {"no space after the keyword", u",XcvMonitorLocal Port", ERROR_INVALID_PRINTER_NAME},
  };
  for (const auto& row : refused) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(open_xcv(row.name), nullptr);
    EXPECT_EQ(GetLastError(), row.error);
  }
  // The seam refuses the named object only.
  winplat::spooler::testing::deny_xcv_access(kTcp, true);
  EXPECT_EQ(open_xcv(u",XcvMonitor Standard TCP/IP Port"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_NE(open_xcv(u",XcvMonitor LPR Port"), nullptr);
  winplat::spooler::testing::deny_xcv_access(kTcp, false);
  EXPECT_NE(open_xcv(u",XcvMonitor Standard TCP/IP Port"), nullptr);
  // The LPR monitor is not there on a machine without it.
  winplat::spooler::testing::set_monitor_installed(kLpr, false);
  EXPECT_EQ(open_xcv(u",XcvMonitor LPR Port"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  winplat::spooler::testing::set_monitor_installed(kLpr, true);
}

TEST_F(PortsTest, ChangingPortsNeedsTheRightToAdministerTheServer) {
  winplat::set_user_is_administrator(false);
  EXPECT_EQ(open_xcv(u",XcvMonitor Local Port"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  HANDLE enumerating = open_xcv(u",XcvMonitor Local Port", SERVER_ACCESS_ENUMERATE);
  winplat::set_user_is_administrator(true);
  ASSERT_NE(enumerating, nullptr) << GetLastError();
  EXPECT_EQ(command(enumerating, u"AddPort", name_bytes(u"C:\\out.plt")), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ports(), kDevicePorts);
}

TEST_F(PortsTest, ConfigurationCallsRefuseOtherHandlesCommandsAndMissingOutputs) {
  install_driver();
  HANDLE printer = add_printer();
  ASSERT_NE(printer, nullptr) << GetLastError();
  HANDLE local = monitor(kLocal);
  Bytes input = name_bytes(u"C:\\out.plt");
  DWORD needed = 0;
  DWORD status = 0xDEAD;
  EXPECT_FALSE(
      XcvDataW(printer, u"AddPort", input.data(), static_cast<DWORD>(input.size()), nullptr, 0, &needed, &status));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(
      XcvDataW(local, u"AddPort", input.data(), static_cast<DWORD>(input.size()), nullptr, 0, &needed, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(XcvDataW(local, u"AddPort", nullptr, 4, nullptr, 0, &needed, &status));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(command(local, u"ConfigurePortUI", input), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(command(open_xcv(u",XcvPort FILE:"), u"AddPort", input), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // A configuration handle is no printer.
  DWORD size = 0;
  EXPECT_FALSE(GetPrinterW(local, 2, nullptr, 0, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(ports(), kDevicePorts);
  ClosePrinter(printer);
}

// AddPrinterW at level 2 on a port as given, without adding the port first.
HANDLE add_printer_on(std::u16string name, std::u16string port) {
  std::u16string driver = kDriver;
  PRINTER_INFO_2W info{};
  info.pPrinterName = name.data();
  info.pPortName = port.data();
  info.pDriverName = driver.data();
  return AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
}

TEST_F(PortsTest, PrintersAreAddedAndMovedOnlyOntoPortsThatExist) {
  install_driver();
  const struct {
    const char* what;
    std::u16string port;
    DWORD error;
  } cases[] = {
      {"unknown port", u"plotter1:9100", ERROR_UNKNOWN_PORT},
      {"empty port", u"", ERROR_UNKNOWN_PORT},
      {"device port in lower case", u"lpt2:", ERROR_SUCCESS},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    const std::u16string name = u"Printer on " + row.port;
    HANDLE printer = add_printer_on(name, row.port);
    EXPECT_EQ(printer == nullptr ? GetLastError() : ERROR_SUCCESS, row.error);
    if (printer) ClosePrinter(printer);
    std::u16string opened = name;
    HANDLE again = nullptr;
    EXPECT_EQ(OpenPrinterW(opened.data(), &again, nullptr), row.error == ERROR_SUCCESS);
    if (again) ClosePrinter(again);
  }
  // Moving a printer: onto an unknown port is refused, onto a port added meanwhile it goes.
  HANDLE printer = open_printer(u"Printer on lpt2:");
  std::u16string port = u"plotter1:9100";
  PRINTER_INFO_2W info{};
  info.pPortName = port.data();
  EXPECT_FALSE(SetPrinterW(printer, 2, reinterpret_cast<LPBYTE>(&info), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PORT));
  ASSERT_TRUE(winplat::testing::add_test_port(port)) << GetLastError();
  EXPECT_TRUE(SetPrinterW(printer, 2, reinterpret_cast<LPBYTE>(&info), 0)) << GetLastError();
  const Buffer buffer = get_printer(printer, 2);
  EXPECT_EQ(text(reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data())->pPortName), port);
  ClosePrinter(printer);
}

// A finished job goes to the output file its document names, else to its printer's port. The platform drives
// no device and no network: every port, even a local port named by a path, writes to its port's file in the
// machine root, and the job has printed. A job whose output file cannot be written ends at once and
// EndDocPrinter says why. No job is left waiting.
TEST_F(PortsTest, AFinishedJobGoesToItsOutputFileOrItsPortAndNeverWaits) {
  install_driver();
  ASSERT_EQ(add(kTcp, bytes_of(tcp_port(u"PLOTTER_PLOTQ", u"plotter.test"))), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_EQ(add(kLpr, name_bytes(u"plotter.test:plotq")), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_EQ(add(kLocal, name_bytes(u"C:\\plots\\out.plt")), static_cast<DWORD>(ERROR_SUCCESS));
  fs::create_directories(root() / "c/plots");
  std::string data = "IN;PU0,0;PD100,100;";
  struct Case {
    const char* what;
    std::u16string port;
    const char16_t* output;  // none when null
    DWORD error;             // EndDocPrinter's
    const char* port_file;   // the port's file in the machine root's "ports" folder, where the data went
  };
  const Case cases[] = {
      {"Standard TCP/IP port", u"PLOTTER_PLOTQ", nullptr, ERROR_SUCCESS, "PLOTTER_PLOTQ"},
      {"LPR port", u"plotter.test:plotq", nullptr, ERROR_SUCCESS, "plotter.test:plotq"},
      {"local port named by a path", u"C:\\plots\\out.plt", nullptr, ERROR_SUCCESS, "C:%5Cplots%5Cout.plt"},
      {"device port", u"COM1:", nullptr, ERROR_SUCCESS, "COM1:"},
      {"print-to-file port, output file", u"FILE:", u"C:\\plots\\drawing.plt", ERROR_SUCCESS, nullptr},
      {"device port, output file", u"COM1:", u"C:\\plots\\drawing.plt", ERROR_SUCCESS, nullptr},
      {"output file in a missing folder", u"FILE:", u"C:\\missing\\drawing.plt", ERROR_PATH_NOT_FOUND, nullptr},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(root() / "c/plots/drawing.plt");
    fs::remove_all(root() / "ports");
    HANDLE printer = add_printer_on(u"Plotter " + winplat::from_utf8(std::to_string(++number)), c.port);
    ASSERT_NE(printer, nullptr) << GetLastError();
    std::u16string document = u"Drawing";
    std::u16string output = c.output ? c.output : u"";
    DOC_INFO_1W info{document.data(), c.output ? output.data() : nullptr, nullptr};
    const DWORD job = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(job, 0u) << GetLastError();
    DWORD written = 0;
    EXPECT_TRUE(WritePrinter(printer, data.data(), static_cast<DWORD>(data.size()), &written));
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(EndDocPrinter(printer), c.error == ERROR_SUCCESS);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_TRUE(job_statuses(printer).empty());
    EXPECT_FALSE(fs::exists(winplat::spooler::spool_file_path(job)));
    EXPECT_EQ(read_file(root() / "c/plots/drawing.plt"), c.output && c.error == ERROR_SUCCESS ? data : "");
    if (c.port_file) {
      EXPECT_EQ(winplat::spooler::port_file_path(c.port), root() / "ports" / c.port_file);
      EXPECT_EQ(read_file(root() / "ports" / c.port_file), data);
    } else {
      EXPECT_FALSE(fs::exists(root() / "ports"));
    }
    EXPECT_FALSE(fs::exists(root() / "c/plots/out.plt"));
    ClosePrinter(printer);
  }
}

// Windows asks for the file's name when a document starts on the print-to-file port without one; nobody
// answers here, as when the question is cancelled: the document is refused before any job exists.
TEST_F(PortsTest, ADocumentOnThePrintToFilePortNamesItsFileWhenItStarts) {
  install_driver();
  fs::create_directories(root() / "c/plots");
  struct Case {
    const char* what;
    const char16_t* port;
    const char16_t* output;  // none when null
    bool started;
  };
  const Case cases[] = {
      {"no output file", u"FILE:", nullptr, false},
      {"an empty output file name", u"FILE:", u"", false},
      {"the port in lower case", u"file:", nullptr, false},
      {"an output file", u"FILE:", u"C:\\plots\\drawing.plt", true},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HANDLE printer = add_printer_on(u"File plotter " + winplat::from_utf8(std::to_string(++number)), c.port);
    ASSERT_NE(printer, nullptr) << GetLastError();
    std::u16string document = u"Drawing";
    std::u16string output = c.output ? c.output : u"";
    DOC_INFO_1W info{document.data(), c.output ? output.data() : nullptr, nullptr};
    const DWORD job = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
    EXPECT_EQ(job != 0, c.started);
    EXPECT_EQ(job_statuses(printer).size(), c.started ? 1u : 0u);
    if (!c.started) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANCELLED));
      EXPECT_TRUE(fs::is_empty(root() / "c/windows/system32/spool/printers"));
      DWORD written = 0;
      EXPECT_FALSE(WritePrinter(printer, document.data(), 2, &written));
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPL_NO_STARTDOC));
    }
    EXPECT_EQ(EndDocPrinter(printer), c.started);
    ClosePrinter(printer);
  }
}

}  // namespace
}  // namespace spooler_test
