// The printer administration program, run as a second process on the test's machine root.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/winerror.h"
#include "base/winplat.h"
#include "spooler/spooler.h"
#include "spooler/winspool.h"
#include "testing/machine_root_fixture.h"
#include "testing/peer_process.h"

namespace {

using winplat::testing::output_dir;

int run_printui(const std::vector<std::string>& args) {
  return winplat::testing::finish_peer(winplat::testing::start_program(output_dir() / "winplat-printui", args));
}

class PrintuiAppTest : public winplat::testing::MachineRootTest {
 protected:
  std::string output_file(const char* name) { return winplat::to_utf8(winplat::to_windows_path(output_dir() / name)); }
};

TEST_F(PrintuiAppTest, InstallsADriverAndAPrinterThatOpens) {
  ASSERT_EQ(run_printui({"add-driver", "Demo Driver", output_file("fixtureplain.dll"), output_file("fixturepui.dll"),
                         output_file("fixtureplain.dll")}),
            0);
  ASSERT_EQ(run_printui({"add-printer", "Demo Printer", "Demo Driver"}), 0);

  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Demo Printer"), &printer, nullptr));
  const auto info = winplat::spooler::fetch_sized([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
    return GetPrinterDriverW(printer, nullptr, 2, buffer, size, needed);
  });
  ASSERT_FALSE(info.empty());
  const auto* driver = reinterpret_cast<const DRIVER_INFO_2W*>(info.data());
  EXPECT_EQ(std::u16string(driver->pName), u"Demo Driver");
  // The files were copied into the driver folder.
  EXPECT_EQ(std::u16string(driver->pConfigFile), winplat::driver_folder() + u"\\fixturepui.dll");
  ClosePrinter(printer);
}

TEST_F(PrintuiAppTest, AnswersOneWhenTheSpoolerRefusesAndTwoForBadArguments) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
  };
  const Case cases[] = {
      {{"add-printer", "Lonely Printer", "No Such Driver"}, 1},
      {{"add-driver", "Missing", "no-such.dll", "no-such.dll", "no-such.dll"}, 1},
      {{}, 2},
      {{"add-printer", "Only a name"}, 2},
      {{"add-driver", "Name", "driver.dll"}, 2},
      {{"remove-everything"}, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(run_printui(c.args), c.exit_code) << (c.args.empty() ? "" : c.args[0]);
}

}  // namespace
