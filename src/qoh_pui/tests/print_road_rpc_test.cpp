// A printer whose controller answers only over the RPC interface, queried through the installed modules: the
// first query finds no web service, opens the RPC path as its failsafe, and the user-interface DLL stores
// what the controller told.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/trace.h"
#include "entry/connection_caller_token.h"
#include "entry/tests/entry_test_support.h"
#include "kmi_library_fixture.h"
#include "net/network_seams.h"
#include "print_road_support.h"
#include "printer_types.h"
#include "rpc_controller_models.h"
#include "settings/definition_keys.h"
#include "settings/printer_description.h"
#include "settings/registry_operations.h"

namespace {

using DoPrinterConnectionFunction = int (*)(int, int, WCHAR*, LPCWSTR, int, HANDLE, HWND);

class RpcRoadTest : public print_road::PrintRoadTest {
 protected:
  void SetUp() override {
    PrintRoadTest::SetUp();
    if (HasFatalFailure()) return;
    winplat::seams::map_host("plotter-rpc.example", {"127.0.0.1"});
    // Nothing answers the web service's port on the loopback.
    winplat::seams::map_port(winplat::net::Transport::tcp, "", 80, "127.0.0.1", 1);
    winplat::trace::enable(true);
    kmi_tests::provision_service_credential();
  }

 private:
  // The client library sets the variable in the process environment; each test puts it back.
  winplat::testing::ScopedHostVariable debugOutput_{"DBG_STDERR", std::getenv("DBG_STDERR")};
};

TEST_F(RpcRoadTest, DoPrinterConnectionStoresWhatTheRpcControllerAnswers) {
  // The road's definition is of a model that only the web service serves: the printer becomes model 1.
  PrinterDescription description{};
  ASSERT_TRUE(CRegistryOperations(printer_).ReadStoredDescription(&description));
  description.DrVer = 1;
  ASSERT_TRUE(CRegistryOperations(printer_).WritePrinterValue(u"4650F", &description, REG_BINARY, sizeof description));
  const std::int32_t expected = product_data::PrinterTypeOfModelCode(ReadModelCode(printer_));
  const auto models = product_data::RpcControllerModels();
  const auto row = std::find_if(models.begin(), models.end(), [&](const auto& m) { return m.printerType == expected; });
  ASSERT_NE(row, models.end()) << "the road printer's type is served over RPC: " << expected;
  const kmi_tests::Controller controller(
      "\"objects\": {\"2\": {\"0\": {\"20821\": \"" + winplat::to_utf8(row->modelText) +
      "\", \"20822\": \"9.2.0.0\"}}, \"5\": {\"2005\": {\"12075\": 2421}}}, \"lists\": {\"8:800\": [[0]]}");
  ASSERT_EQ(controller.failure(), "");

  const HMODULE ui = LoadLibraryW((entry_test::DriverFolderOf(printer_) + u"jivfykmui.dll").c_str());
  ASSERT_NE(ui, nullptr);
  const auto doConnection = reinterpret_cast<DoPrinterConnectionFunction>(GetProcAddress(ui, "DoPrinterConnection"));
  ASSERT_NE(doConnection, nullptr);
  WCHAR host[128] = u"plotter-rpc.example";
  EXPECT_EQ(doConnection(10000, 0, host, kConnectionCallerToken, 0, printer_, nullptr), 0);
  const auto lines = winplat::trace::read_all();
  EXPECT_NE(std::find(lines.begin(), lines.end(), u" --> i_BackchannelConnection /w TIMER::Connection successful"),
            lines.end());
  FreeLibrary(ui);
  EXPECT_FALSE(controller.calls(0).empty()) << "the controller was reached over RPC";

  CRegistryOperations store(printer_);
  PrinterInfoBlock info{};
  ASSERT_EQ(store.ReadPrinterInfo(&info, 1), 0);
  EXPECT_EQ(std::u16string(info.controllerVersion), u"9.2.0.0");
  ParkboxBlock parkbox{};
  ASSERT_EQ(store.ReadParkboxState(&parkbox, 1), 0);
  EXPECT_EQ(parkbox.parkboxDestination, 1);
}

}  // namespace
