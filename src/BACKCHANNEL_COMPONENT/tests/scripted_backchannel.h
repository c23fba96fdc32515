/*
 * Tests fill the single X86Script from X86Script::Current before a query and read its log and
 * hosts afterwards. CreateScriptedX86Backchannel records the host and returns a web or RPC
 * ScriptedX86Backchannel according to its type argument. OpenConnection writes the scripted
 * detected type and returns the open result of its path, and every operation appends its name to
 * the log under the script's mutex. Reset must run between tests, since the script is never
 * rebuilt.
 */
#pragma once
// A scripted backchannel that the connection factory hands out in place of the client-library ones: it opens
// with the scripted result of its path, answers every question with success after writing the scripted values,
// and logs each operation by name ("web open", "GetParkboxStatus", ...).

#include <mutex>
#include <string>
#include <vector>

#include "driver/backchannel_interface.h"
#include "driver/connection_factory.h"

namespace x86_test {

struct X86Script {
  int webOpen = StatusSuccess;
  int rpcOpen = StatusSuccess;
  int detectedType = 0;
  std::int32_t accountingAnswer = AccountingUnknown;
  std::int32_t printerType = 0;  // what GetPrinterInformation writes

  // Taken for every change to log or hosts, and by Reset.
  std::mutex mutex;
  std::vector<std::string> log;
  std::vector<std::u16string> hosts;

  void Record(const std::string& entry) {
    const std::lock_guard lock(mutex);
    log.push_back(entry);
  }
  // A function-local static: built on first use and shared by every backchannel in the process.
  static X86Script& Current() {
    static X86Script script;
    return script;
  }
  void Reset() {
    const std::lock_guard lock(mutex);
    webOpen = rpcOpen = StatusSuccess;
    detectedType = 0;
    accountingAnswer = AccountingUnknown;
    printerType = 0;
    log.clear();
    hosts.clear();
  }
};

// web_ only decides which open result and which log entry OpenConnection uses.
class ScriptedX86Backchannel : public BackChannelOperations {
 public:
  explicit ScriptedX86Backchannel(bool web) : web_(web) {}
  int OpenConnection(int* detectedType) override {
    X86Script& script = X86Script::Current();
    script.Record(web_ ? "web open" : "rpc open");
    *detectedType = script.detectedType;
    return web_ ? script.webOpen : script.rpcOpen;
  }
  int CloseConnection() override { return Logged("CloseConnection"); }
  int IsAdvancedAccountingAvailable(std::int32_t* answer) override {
    *answer = X86Script::Current().accountingAnswer;
    return Logged("IsAdvancedAccountingAvailable");
  }
  int GetFeedersConfiguration(O_CFeedConfigX86&) override { return Logged("GetFeedersConfiguration"); }
  int GetFinisherStatus(FinisherBlockX86&) override { return Logged("GetFinisherStatus"); }
  int GetPrinterStatus(BackchannelConnectionOutX86&) override { return Logged("GetPrinterStatus"); }
  int GetPrinterInformation(BackchannelConnectionOutX86& out) override {
    out.printerType = X86Script::Current().printerType;
    return Logged("GetPrinterInformation");
  }
  int GetParkboxStatus(BackchannelConnectionOutX86&) override { return Logged("GetParkboxStatus"); }
  int GetMediaTypeList(BackchannelConnectionOutX86&) override { return Logged("GetMediaTypeList"); }
  int IsStampAvailable(std::int32_t*) override { return Logged("IsStampAvailable"); }

 private:
  static int Logged(const std::string& name) {
    X86Script::Current().Record(name);
    return StatusSuccess;
  }
  bool web_;
};

// Any type but BackchannelTypeWebService gives the RPC variant; the third argument is unused, and
// the object made with new is not kept here.
inline BackChannelOperations* CreateScriptedX86Backchannel(int type, const std::u16string& host,
                                                          const std::u16string&) {
  X86Script& script = X86Script::Current();
  {
    const std::lock_guard lock(script.mutex);
    script.hosts.push_back(host);
  }
  return new ScriptedX86Backchannel(type == BackchannelTypeWebService);
}

}  // namespace x86_test
