// The whole print road: an application prints one job with CreateDCW, StartDocW, a page and EndDoc on a
// printer whose driver is the built jivfyk.dll behind the built jivfykpui.dll, jivfykmui.dll and
// jivfyksui.dll; the job hand-off program (the hand-off peer in the role of "jivfykcom.exe") answers user and
// account ids, and the ticket of the job's print data carries them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "backchannel_records.h"
#include "base/time.h"
#include "base/trace.h"
#include "controller_peer.h"
#include "entry/connection_caller_token.h"
#include "entry/tests/entry_test_support.h"
#include "entry/tests/spooled_ticket.h"
#include "net/network_seams.h"
#include "settings/acquired_results.h"
#include "settings/definition_keys.h"
#include "ui/modal_driver.h"
#include "print_road_support.h"
#include "web_service/controller_answers.h"
#include "printer_types.h"
#include "web_service_models.h"

namespace {

using entry_test::TicketOf;
using print_road::kPrinter;
using print_road::PrintRoadTest;
namespace fs = std::filesystem;

// The user-interface DLL is loaded for each document event and unloaded after it, so the hand-off must
// reach the post-start event whatever the module's load count; and each document of one process gets a
// hand-off of its own.
TEST_F(PrintRoadTest, EachDocumentInARowGetsItsOwnHandOff) {
  const auto devmode = AccountingDevMode();
  for (const char* user : {"u-first", "u-second", "u-third"}) {
    HandoffAnswer({"NumJob=1", std::string("UserID=") + user});
    const std::u16string ticket = TicketOf(PrintOneJob(*devmode));
    EXPECT_NE(ticket.find(u"\nUserId \"" + winplat::from_utf8(user) + u"\""), std::u16string::npos)
        << user << ": " << winplat::to_utf8(ticket);
  }
}

TEST_F(PrintRoadTest, TheHandOffProgramCancelsTheJob) {
  HandoffAnswer({"Cancel="});
  const auto devmode = AccountingDevMode();
  HDC dc = CreateDCW(u"WINSPOOL", kPrinter, nullptr, &devmode->dmPublic);
  ASSERT_NE(dc, nullptr) << GetLastError();
  DOCINFOW info{sizeof(DOCINFOW), u"Cancelled drawing", nullptr, nullptr, 0};
  const int job = StartDocW(dc, &info);
  ASSERT_GT(job, 0) << GetLastError();
  DWORD needed = 0;
  EXPECT_FALSE(GetJobW(printer_, static_cast<DWORD>(job), 1, nullptr, 0, &needed)) << "the job is gone";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  AbortDoc(dc);
  DeleteDC(dc);
}

TEST_F(PrintRoadTest, TheHandedOffUserAndAccountReachTheTicket) {
  HandoffAnswer({"NumJob=1", "UserID=u-road-7", "AccountID=acct-road-9"});
  const std::string data = PrintOneJob(*AccountingDevMode());

  EXPECT_TRUE(fs::exists(root() / "jivfykcom_peer" / "record.txt")) << "the hand-off program ran";
  ASSERT_FALSE(data.empty());

  const std::u16string ticket = TicketOf(data);
  ASSERT_NE(ticket.find(u"BeginTicket"), std::u16string::npos) << data.substr(0, 200);
  EXPECT_NE(ticket.find(u"\nUserId \"u-road-7\""), std::u16string::npos) << winplat::to_utf8(ticket);
  EXPECT_NE(ticket.find(u"\nAccountId \"acct-road-9\""), std::u16string::npos) << winplat::to_utf8(ticket);
}

// The printer queries of the driver with the backchannel component, the reachability DLL, the web-service
// client modules and the RPC client library installed beside jivfykmui.dll: a hosts-map name of the loopback
// answers the echo but no controller answers its web service, and none listens on the RPC port, which ends the
// failsafe attempt (2: model not supported); an unknown name ends at the reachability test (0); a hundred queries in
// a row leave no thread, file descriptor or module behind.
class BackchannelRoadTest : public PrintRoadTest {
 protected:
  void SetUp() override {
    PrintRoadTest::SetUp();
    if (HasFatalFailure()) return;
    folder_ = entry_test::DriverFolderOf(printer_);
    winplat::seams::map_host("plotter-loop.example", {"127.0.0.1"});
    // Nothing answers the web service's port on the loopback unless a test starts a controller there.
    winplat::seams::map_port(winplat::net::Transport::tcp, "", 80, "127.0.0.1", 1);
    winplat::trace::enable(true);
  }

  // Whether the lines traced since `from` show a query through the real modules that ended after the
  // failsafe attempt.
  static void ExpectFailsafeQuerySince(std::size_t from) {
    const auto traced = winplat::trace::read_all();
    const std::vector<std::u16string> lines(traced.begin() + static_cast<std::ptrdiff_t>(from), traced.end());
    for (const char16_t* line : {
             u" --> i_BackchannelConnection /w TIMER::ENTERING",
             u"    |--> _Th_2.0-BackchannelPingThread::Loading .NET library succeeded.",
             u"  |--> _Th_1_BackchannelMonitorThread::PING successful",
             u"    |--> _Th_2.1-BackchannelConnectionThread::instantiation of an KMI-typed BackchannelInterface "
             u"object on heap (FAILSAFE PATH)",
             u" --> i_BackchannelConnection /w TIMER::Connection FAILED"}) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << winplat::to_utf8(line);
    }
  }

  using DoPrinterConnectionFunction = int (*)(int, int, WCHAR*, LPCWSTR, int, HANDLE, HWND);

  std::u16string folder_;
};

TEST_F(BackchannelRoadTest, TheInstalledComponentEndsAsTheSilentControllerSays) {
  const HMODULE component = LoadLibraryW((folder_ + u"jivfykcom.dll").c_str());
  ASSERT_NE(component, nullptr);
  using ConnectFunction = int(WINAPI*)(WCHAR*, BackchannelConnectionIn*, BackchannelConnectionOut*);
  const auto connect = reinterpret_cast<ConnectFunction>(GetProcAddress(component, "BackchannelConnection"));
  ASSERT_NE(connect, nullptr);
  for (const auto& [host, result] : {std::pair{u"plotter-loop.example", 2}, std::pair{u"unknown.example", 0}}) {
    SCOPED_TRACE(winplat::to_utf8(host));
    BackchannelConnectionIn in{};
    in.expectedPrinterType = 16;
    in.queryFlags = QueryPrinterInfo;
    in.timeoutMs = 10000;
    folder_.copy(in.moduleFolder, 259);
    std::u16string(u"jivfykkmi.dll").copy(in.rpcLibraryName, 13);
    std::u16string(u"jivfyknet.dll").copy(in.networkLibraryName, 13);
    std::u16string(u"jivfykcom.exe").copy(in.helperProgramName, 13);
    BackchannelConnectionOut out{};
    InitBackchannelResults(&out);
    WCHAR hostBuffer[128] = {};
    std::u16string(host).copy(hostBuffer, 127);
    EXPECT_EQ(connect(hostBuffer, &in, &out), result);
    EXPECT_EQ(out.hostUsed[0], u'\0') << "no connection opened";
  }
  FreeLibrary(component);
}

TEST_F(BackchannelRoadTest, InitialisationAndDoPrinterConnectionRunTheRealModules) {
  std::u16string name = u"Nimbel Road Plotter 2";
  std::u16string port = u"plotter2:9100";
  std::u16string driver = print_road::kDriver;
  std::u16string location = u"<JIVFYK_HOSTNAME>HOSTNAME=plotter-loop.example</JIVFYK_HOSTNAME>";
  std::u16string processor = u"winprint";
  PRINTER_INFO_2W info{};
  info.pPrinterName = name.data();
  info.pPortName = port.data();
  info.pDriverName = driver.data();
  info.pLocation = location.data();
  info.pPrintProcessor = processor.data();
  std::size_t traced = winplat::trace::read_all().size();
  ASSERT_TRUE(winplat::testing::add_test_port(port)) << GetLastError();
  const HANDLE tagged = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(tagged, nullptr) << GetLastError();
  ExpectFailsafeQuerySince(traced);

  const HMODULE ui = LoadLibraryW((folder_ + u"jivfykmui.dll").c_str());
  ASSERT_NE(ui, nullptr);
  const auto doConnection =
      reinterpret_cast<DoPrinterConnectionFunction>(GetProcAddress(ui, "DoPrinterConnection"));
  ASSERT_NE(doConnection, nullptr);
  traced = winplat::trace::read_all().size();
  WCHAR host[128] = u"plotter-loop.example";
  EXPECT_EQ(doConnection(10000, 0, host, kConnectionCallerToken, 0, tagged, nullptr), 0);
  ExpectFailsafeQuerySince(traced);

  // Interactively, for the host the printer keeps, the status goes to the error dialog's request.
  CRegistryOperations store(tagged);
  ASSERT_EQ(store.StorePrinterHost(u"plotter-loop.example", 1), 0);
  traced = winplat::trace::read_all().size();
  // Interactively the user first confirms the host the printer-name prompt offers.
  winplat::ui::ModalDriver::instance().reset();
  winplat::ui::ModalDriver::instance().expect_dialog([](winplat::ui::DialogSession& prompt) { prompt.ok(); });
  EXPECT_EQ(doConnection(10000, 1, host, kConnectionCallerToken, 0, tagged, nullptr), 2) << "not possible";
  ExpectFailsafeQuerySince(traced);
  const auto lines = winplat::trace::read_all();
  EXPECT_NE(std::find(lines.begin() + static_cast<std::ptrdiff_t>(traced), lines.end(),
                      u"----->ReportBackchannelStatus call - status 2"),
            lines.end());
  FreeLibrary(ui);
  ClosePrinter(tagged);
}

// A printer whose host is a web-service controller: the query runs through the installed client modules and
// the user-interface DLL stores what it learnt, then hands the heap parts back to the component.
TEST_F(BackchannelRoadTest, DoPrinterConnectionStoresWhatTheWebServiceAnswers) {
  backchannel_test::ControllerAnswers answers;
  const std::int32_t expected = product_data::PrinterTypeOfModelCode(ReadModelCode(printer_));
  answers.model = "not in the table";
  for (const product_data::WebServiceModel& row : product_data::WebServiceModels()) {
    if (row.printerType == expected) answers.model = winplat::to_utf8(row.modelText);
  }
  ulvo::client::testing::ControllerScenario scenario;
  scenario.status = answers.Status();
  scenario.configuration = answers.Configuration();
  const ulvo::client::testing::ControllerPeer peer(scenario);
  ASSERT_EQ(peer.failure(), "");
  const HMODULE ui = LoadLibraryW((folder_ + u"jivfykmui.dll").c_str());
  ASSERT_NE(ui, nullptr);
  const auto doConnection =
      reinterpret_cast<DoPrinterConnectionFunction>(GetProcAddress(ui, "DoPrinterConnection"));
  ASSERT_NE(doConnection, nullptr);
  const std::size_t traced = winplat::trace::read_all().size();
  WCHAR host[128] = u"plotter-loop.example";
  EXPECT_EQ(doConnection(10000, 0, host, kConnectionCallerToken, 0, printer_, nullptr), 0);
  const auto lines = winplat::trace::read_all();
  EXPECT_NE(std::find(lines.begin() + static_cast<std::ptrdiff_t>(traced), lines.end(),
                      u" --> i_BackchannelConnection /w TIMER::Connection successful"),
            lines.end());
  FreeLibrary(ui);

  CRegistryOperations store(printer_);
  PrinterInfoBlock info{};
  ASSERT_EQ(store.ReadPrinterInfo(&info, 1), 0);
  EXPECT_EQ(std::u16string(info.controllerVersion), u"Controller 4.2.1 build ");
  EXPECT_EQ(info.margin, 5);
  O_CFeedConfig feeds{};
  ASSERT_EQ(store.ReadFeedConfig(&feeds, 1), 0);
  EXPECT_EQ(feeds.rolls, 2);
  EXPECT_EQ(feeds.trays, 1);
  EXPECT_EQ(feeds.feederTotal, 3);
  MediaEntryList media{};
  ASSERT_EQ(store.ReadMediaEntryList(&media, 1), 0);
  ASSERT_EQ(media.count, 2);
  EXPECT_EQ(std::u16string(media.entries.get()[1].mediaDescription), u"Film");
  FreeMediaEntryList(&media);
  ParkboxBlock parkbox{};
  ASSERT_EQ(store.ReadParkboxState(&parkbox, 1), 0);
  EXPECT_EQ(parkbox.parkboxWebDestination, 2);
  std::int32_t stamp = 0;
  ASSERT_EQ(store.ReadStampAvailability(&stamp, 1), 0);
  EXPECT_EQ(stamp, 1);
  BackchannelConnectionOut finisher{};
  ASSERT_EQ(store.ReadFinisherStatus(&finisher, 1), 0);
  EXPECT_EQ(finisher.finisherStatus.words[4], 1);
  EXPECT_EQ(GetModuleHandleW(u"jivfykulvo.dll"), nullptr);
  EXPECT_EQ(GetModuleHandleW(u"jivfykux1v6.dll"), nullptr);
}

TEST_F(BackchannelRoadTest, AHundredQueriesLeaveNothingBehind) {
  const HMODULE ui = LoadLibraryW((folder_ + u"jivfykmui.dll").c_str());
  ASSERT_NE(ui, nullptr);
  const auto doConnection =
      reinterpret_cast<DoPrinterConnectionFunction>(GetProcAddress(ui, "DoPrinterConnection"));
  ASSERT_NE(doConnection, nullptr);
  const auto query = [&] {
    WCHAR host[128] = u"plotter-loop.example";
    return doConnection(10000, 0, host, kConnectionCallerToken, 0, printer_, nullptr);
  };
  const auto count = [](const char* folder) {
    return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
  };
  EXPECT_EQ(query(), 0);  // the first query opens what the process keeps open (the registry's database)
  const auto threads = count("/proc/self/task");
  const auto descriptors = count("/proc/self/fd");
  for (int i = 0; i < 100; ++i) ASSERT_EQ(query(), 0) << i;
  // A thread whose end was signalled may still be unwinding for a moment, and closing what it held, also one
  // of the first query's when the counts before were taken: a leak shows as more threads or descriptors than
  // then, never fewer.
  const auto settled = [&] {
    return count("/proc/self/task") <= threads && count("/proc/self/fd") <= descriptors;
  };
  for (int look = 0; look < 500 && !settled(); ++look) Sleep(10);
  EXPECT_LE(count("/proc/self/task"), threads);
  EXPECT_LE(count("/proc/self/fd"), descriptors);
  EXPECT_EQ(GetModuleHandleW(u"jivfykcom.dll"), nullptr);
  EXPECT_EQ(GetModuleHandleW(u"jivfyknet.dll"), nullptr);
  EXPECT_EQ(GetModuleHandleW(u"jivfykkmi.dll"), nullptr);
  FreeLibrary(ui);
}


}  // namespace
