#pragma once
// Shared pieces of the driver tests: the records of one query in the caller's form (a 552-byte result buffer
// whose last four bytes are a canary), the scripted reachability module in the module folder C:\bc, and
// scripted backchannels that the connection factory hands out in place of the client-library ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/sync.h"
#include "base/time.h"
#include "base/trace.h"
#include "base/winplat.h"
#include "driver/backchannel_exports.h"
#include "driver/backchannel_interface.h"
#include "driver/connection_factory.h"
#include "driver/query_texts.h"
#include "net/winsock2.h"
#include "operations/result_memory.h"
#include "testing/machine_root_fixture.h"

namespace backchannel_test {

namespace fs = std::filesystem;

inline constexpr char16_t kModuleFolder[] = u"C:\\bc";
inline constexpr std::uint32_t kCanary = 0xC0FFEE42u;
inline constexpr std::size_t kCallerOutBytes = 552;

inline std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }
inline std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The result record with the values a caller starts every query with.
inline void InitialiseOut(BackchannelConnectionOut& out) {
  std::memset(&out, 0, sizeof out);
  out.finisherStatus.words[6] = -1;
  out.accounting.advancedAccounting = 2;
  out.parkbox = {2, 3};
  out.printerStatus.inkBlack = out.printerStatus.inkCyan = out.printerStatus.inkMagenta =
      out.printerStatus.inkYellow = 0xffff;
  SetFieldText(out.printerInfo.controllerVersion, u"Unknown");
  out.printerInfo.margin = 0xffff;
  out.printerInfo.rpcInfoValue = -1;
}

// The three records of one query as a caller prepares them.
struct QueryRecords {
  explicit QueryRecords(const std::u16string& hostText, std::uint32_t flags = 0, std::uint32_t timeoutMs = 10000) {
    SetFieldText(host, hostText);
    in.queryFlags = flags;
    in.timeoutMs = timeoutMs;
    SetFieldText(in.moduleFolder, kModuleFolder);
    SetFieldText(in.rpcLibraryName, u"jivfykkmi.dll");
    SetFieldText(in.networkLibraryName, u"pingtest.dll");
    SetFieldText(in.helperProgramName, u"jivfykcom.exe");
    InitialiseOut(out());
    std::memcpy(outBuffer + sizeof(BackchannelConnectionOut), &kCanary, sizeof kCanary);
  }

  BackchannelConnectionOut& out() { return *reinterpret_cast<BackchannelConnectionOut*>(outBuffer); }
  std::uint32_t canary() const {
    std::uint32_t value = 0;
    std::memcpy(&value, outBuffer + sizeof(BackchannelConnectionOut), sizeof value);
    return value;
  }
  int Run() { return BackchannelConnection(host, &in, &out()); }
  std::u16string Host() const { return FieldText(host); }

  char16_t host[128] = {};
  BackchannelConnectionIn in{};
  alignas(8) std::uint8_t outBuffer[kCallerOutBytes] = {};
};

// The number of threads of this process.
inline std::size_t ThreadCount() {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()));
}

// The number of threads once those that have ended have also left the system's list (a thread whose end was
// signalled is still unwinding for a moment); waits at most five seconds for it to fall to `expected`.
inline std::size_t SettledThreadCount(std::size_t expected) {
  for (int look = 0; look < 500 && ThreadCount() > expected; ++look) Sleep(10);
  return ThreadCount();
}

// What a scripted backchannel does. Operations are logged by name with their result ("web open=8",
// "GetParkboxStatus=8"); a blocked operation reads from a silent loopback peer until the query's scope ends it.
struct Script {
  int webOpen = StatusSuccess;
  int rpcOpen = StatusSuccess;
  int detectedType = 0;
  int printerInfoType = 0;  // what GetPrinterInformation reports
  int operationResult = StatusSuccess;
  std::string blockIn;      // the operation ("open" or an operation name) that blocks
  std::uint16_t silentPort = 0;
  HANDLE openGate = nullptr;  // when set, opening waits (at most 20 s) for this event first

  std::mutex mutex;
  std::vector<std::string> log;
  std::vector<std::u16string> hosts;        // as the factory received them
  std::vector<std::u16string> modulePaths;  // as the factory received them
  std::u16string eventName;
  std::u16string helperPath;

  void Record(const std::string& entry) {
    std::lock_guard lock(mutex);
    log.push_back(entry);
  }
  std::vector<std::string> Log() {
    std::lock_guard lock(mutex);
    return log;
  }
};

// Scripts by the host the factory receives; a host without a script gets an empty one.
class ScriptBook {
 public:
  static ScriptBook& Instance() {
    static ScriptBook book;
    return book;
  }
  Script& ForHost(const std::u16string& host) {
    std::lock_guard lock(mutex_);
    auto& script = scripts_[host];
    if (!script) script = std::make_unique<Script>();
    return *script;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    scripts_.clear();
  }

 private:
  std::mutex mutex_;
  std::map<std::u16string, std::unique_ptr<Script>> scripts_;
};

// Reads from a loopback peer that never answers until the calling thread's cancellation scope ends the read.
inline void ReadFromSilentPeer(std::uint16_t port) {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(port);
  peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(socket, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0) {
    char byte = 0;
    recv(socket, &byte, 1, 0);
  }
  closesocket(socket);
  WSACleanup();
}

class ScriptedBackchannel : public BackChannelOperations {
 public:
  ScriptedBackchannel(Script& script, int type) : script_(script), web_(type == BackchannelTypeWebService) {}

  int OpenConnection(int* detectedType) override {
    if (script_.openGate) WaitForSingleObject(script_.openGate, 20000);
    *detectedType = script_.detectedType;
    int result = web_ ? script_.webOpen : script_.rpcOpen;
    if (script_.blockIn == "open") {
      ReadFromSilentPeer(script_.silentPort);
      result = StatusFailure;
    }
    open_ = result == StatusSuccess;
    script_.Record(std::string(web_ ? "web" : "rpc") + " open=" + std::to_string(result));
    return result;
  }
  int CloseConnection() override {
    script_.Record("close");
    open_ = false;
    return 1;
  }
  int Interrupt() override {
    script_.Record("interrupt");
    if (open_) interrupted_ = true;
    return open_ ? 1 : 0;
  }
  void SetInterruptionEventName(const std::u16string& name) override {
    script_.Record("SetInterruptionEventName");
    std::lock_guard lock(script_.mutex);
    script_.eventName = name;
  }
  void SetHelperPath(const std::u16string& path) override {
    script_.Record("SetHelperPath");
    std::lock_guard lock(script_.mutex);
    script_.helperPath = path;
  }
  int IsAccountingAvailable(AccountingBlock* accounting) override {
    return Ask("IsAccountingAvailable", [&] { accounting->accountingAvailable = 5; });
  }
  int IsAdvancedAccountingAvailable(AccountingBlock* accounting) override {
    return Ask("IsAdvancedAccountingAvailable", [&] { accounting->advancedAccounting = 5; });
  }
  int GetFeedersConfiguration(O_CFeedConfig* feeders) override {
    return Ask("GetFeedersConfiguration", [&] {
      FeederEntry* entries = AllocateResultElements<FeederEntry>(2);
      entries[0].kind = 1;
      entries[0].media.set(AllocateResultElements<MediaEntry>(1));
      entries[1].kind = 2;
      feeders->rolls = 1;
      feeders->trays = 1;
      feeders->feederTotal = 2;
      feeders->feederEntries.set(entries);
    });
  }
  int GetFinisherStatus(FinisherBlock* finisher) override {
    return Ask("GetFinisherStatus", [&] { finisher->words[4] = 1; });
  }
  int GetPrinterStatus(PrinterStatusBlock* status) override {
    return Ask("GetPrinterStatus", [&] { status->state = 2; });
  }
  int GetPrinterInformation(PrinterInfoBlock* information) override {
    return Ask("GetPrinterInformation", [&] { information->typeCode = script_.printerInfoType; });
  }
  int GetParkboxStatus(ParkboxBlock* parkbox) override {
    return Ask("GetParkboxStatus", [&] { parkbox->parkboxWebDestination = 1; });
  }
  int GetMediaTypeList(MediaEntryList* mediaTypes) override {
    return Ask("GetMediaTypeList", [&] {
      mediaTypes->entries.set(AllocateResultElements<MediaEntry>(3));
      mediaTypes->count = 3;
    });
  }
  int GetRollSizeList(RollSizeEntryList* rollSizes) override {
    return Ask("GetRollSizeList", [&] {
      rollSizes->entries.set(AllocateResultElements<RollSizeEntry>(2));
      rollSizes->count = 2;
    });
  }
  int QueryAll(BackchannelConnectionOut*) override { return Ask("QueryAll", [] {}); }
  int IsStampAvailable(std::int32_t* stampAvailable) override {
    return Ask("IsStampAvailable", [&] { *stampAvailable = 1; });
  }

 private:
  template <class Fill>
  int Ask(const std::string& name, Fill fill) {
    int result = script_.operationResult;
    if (interrupted_) {
      result = StatusTimeout;
    } else if (script_.blockIn == name) {
      ReadFromSilentPeer(script_.silentPort);
      result = StatusFailure;  // the failure path leaves the block as it was
    } else {
      fill();
    }
    script_.Record(name + "=" + std::to_string(result));
    return result;
  }

  Script& script_;
  bool web_;
  std::atomic<bool> open_{false};
  std::atomic<bool> interrupted_{false};
};

inline BackChannelOperations* CreateScriptedBackchannel(int type, const std::u16string& host,
                                                        const std::u16string& modulePath) {
  Script& script = ScriptBook::Instance().ForHost(host);
  {
    std::lock_guard lock(script.mutex);
    script.hosts.push_back(host);
    script.modulePaths.push_back(modulePath);
  }
  return new ScriptedBackchannel(script, type);
}

// A machine root with the scripted reachability module in C:\bc and the scripted backchannels in the factory.
class DriverTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    const auto folder = winplat::map_path(kModuleFolder);
    ASSERT_TRUE(folder);
    fs::create_directories(*folder);
    const fs::path fixtures = winplat::testing::test_bin_dir() / "backchannel_fixtures";
    for (const char* module : {"pingtest.dll", "pingnone.dll"}) {
      fs::copy_file(fixtures / module, *folder / module, fs::copy_options::overwrite_existing);
    }
    winplat::trace::enable(true);
    SetBackchannelFactory(CreateScriptedBackchannel);
  }
  void TearDown() override {
    SetBackchannelFactory(nullptr);
    ScriptBook::Instance().Clear();
  }

  // Sets the scripted reachability module's answer.
  void SetPing(int result, const std::string& zone = "") {
    const auto path = winplat::map_path(u"C:\\bc\\ping.txt");
    std::ofstream(*path) << "result=" << result << "\nzone=" << zone << "\n";
  }
  // The calls the scripted reachability module received: "<host>|<zone buffer given>".
  std::vector<std::string> PingCalls() {
    std::vector<std::string> calls;
    std::ifstream in(*winplat::map_path(u"C:\\bc\\ping_calls.txt"));
    for (std::string line; std::getline(in, line);) calls.push_back(line);
    return calls;
  }
  Script& ScriptOf(const std::u16string& host) { return ScriptBook::Instance().ForHost(host); }

  // The traced lines that begin with the prefix, without it.
  static std::vector<std::string> TracedWith(std::u16string_view prefix) {
    std::vector<std::string> lines;
    for (const std::u16string& line : winplat::trace::read_all()) {
      if (line.starts_with(prefix)) lines.push_back(Narrow(line.substr(prefix.size())));
    }
    return lines;
  }
};

}  // namespace backchannel_test
