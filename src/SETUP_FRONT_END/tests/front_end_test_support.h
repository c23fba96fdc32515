#pragma once
// The setup program's tests: a machine root whose "C:\Setup" holds the setup services and the log writer, the
// fixture's driver packages, a stand-in of the sequencer that plays planned runs, and a fresh modal driver.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "testing/setup_machine.h"
#include "ui/modal_driver.h"

namespace dorvan_test {

// The key under which the system keeps the product's stored language and package paths.
inline constexpr char16_t kProductKey[] = u"{3597d6bd-0e73-11d5-ab8a-00d0b7a62d54}";

inline std::string Utf8(std::u16string_view text) { return winplat::to_utf8(text); }

class FrontEndTest : public velnor_test::SetupMachineTest {
 protected:
  void SetUp() override {
    SetupMachineTest::SetUp();
    driver().reset();
  }
  void TearDown() override {
    for (const std::string& error : driver().errors()) ADD_FAILURE() << error;
    EXPECT_EQ(driver().scripts_left(), 0u) << "scripts queued but never used";
    driver().reset();
    SetupMachineTest::TearDown();
  }
  static winplat::ui::ModalDriver& driver() { return winplat::ui::ModalDriver::instance(); }

  // Puts the stand-in sequencer into the setup folder with its plan: one line a run, "<Run's answer>
  // <GetResult's answer> [reboot] [hold] [long-x86] [long-x64]".
  static void UseStandInSequencer(const std::vector<std::string>& runs) {
    std::filesystem::copy_file(winplat::testing::test_bin_dir() / "dorvan_stand_in" / "Velnor.dll",
                               SetupFile("Velnor.dll"), std::filesystem::copy_options::overwrite_existing);
    std::ofstream plan(SetupFile("stand_in_runs.txt"), std::ios::trunc);
    for (const std::string& run : runs) plan << run << "\n";
  }
  // What the program handed the stand-in, one line a run.
  static std::vector<std::string> StandInRuns() {
    std::vector<std::string> lines;
    std::ifstream in(SetupFile("stand_in_calls.txt"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // A command line naming the setup folder and the fixture's single-platform packages.
  static std::u16string SessionLine(std::u16string_view commandText) {
    return SessionLine(commandText, PackageInf("x86"), PackageInf("x64"));
  }
  // The same naming the packages by these INF paths.
  static std::u16string SessionLine(std::u16string_view commandText, std::u16string_view x86Inf,
                                    std::u16string_view x64Inf) {
    return u"/cmd \"" + std::u16string(commandText) + u"\" /res \"C:\\Setup\" /x86 \"" + std::u16string(x86Inf) +
           u"\" /x64 \"" + std::u16string(x64Inf) + u"\"";
  }

  static bool Logged(std::u16string_view line) {
    const std::vector<std::u16string> lines = LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

}  // namespace dorvan_test
