#pragma once
// The RPC path's tests: the module folder C:\bc with the real client library and reachability DLL, the
// service credential the library logs in with, and the controller model of the library's tests (the impacket
// peer) on port 65200 of "printer.example", a hosts-map name of the loopback.

#include <gtest/gtest.h>

#include <sstream>

#include "backchannel_test_support.h"
#include "kmi_controller_members.h"
#include "kmi_library_fixture.h"
#include "net/network_seams.h"
#include "rpc/busy_pause.h"
#include "scoped_host_variable.h"

namespace backchannel_test {

inline constexpr char16_t kPrinterHost[] = u"printer.example";

class RpcPathTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    const auto folder = winplat::map_path(kModuleFolder);
    ASSERT_TRUE(folder);
    fs::create_directories(*folder);
    for (const char* module : {"jivfykkmi.dll", "jivfyknet.dll"}) {
      fs::copy_file(winplat::testing::output_dir() / module, *folder / module, fs::copy_options::overwrite_existing);
    }
    const fs::path fixtures = winplat::testing::test_bin_dir() / "backchannel_fixtures";
    for (const char* module : {"kmibusy.dll", "kminoset.dll"}) {
      fs::copy_file(fixtures / module, *folder / module, fs::copy_options::overwrite_existing);
    }
    winplat::trace::enable(true);
    kmi_tests::provision_service_credential();
    winplat::seams::map_host("printer.example", {"127.0.0.1"});
    SeedBusyPauses(1);
  }

  // Starts the controller model with these members.
  void Serve(const std::string& members) {
    controller_.reset();
    controller_ = std::make_unique<kmi_tests::Controller>(members);
    ASSERT_EQ(controller_->failure(), "");
  }

  // A query of the printer over the RPC path, as after an earlier RPC success.
  static QueryRecords RpcQuery(std::uint32_t flags, std::uint32_t timeoutMs = 20000) {
    QueryRecords query(kPrinterHost, flags, timeoutMs);
    SetFieldText(query.in.networkLibraryName, u"jivfyknet.dll");
    query.in.rpcPathWorked = 1;
    return query;
  }

  // Traced lines equal to `text`.
  static std::size_t TracedTimes(const std::u16string& text) {
    std::size_t times = 0;
    for (const std::u16string& line : winplat::trace::read_all()) times += line == text ? 1 : 0;
    return times;
  }

  std::unique_ptr<kmi_tests::Controller> controller_;

 private:
  // KmiInit sets the variable in the process environment; each test puts it back.
  winplat::testing::ScopedHostVariable debugOutput_{"DBG_STDERR", std::getenv("DBG_STDERR")};
};

}  // namespace backchannel_test
