#pragma once
// The kit's tests: a fresh machine root, a fresh modal driver, and a check that every script was used and
// nothing went unanswered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/winplat.h"
#include "testing/machine_root_fixture.h"
#include "ui/modal_driver.h"
#include "ui/recording_dc.h"

class UiTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    driver().reset();
    winplat::ui::clear_drawn_calls();
  }
  void TearDown() override {
    for (const std::string& error : driver().errors()) ADD_FAILURE() << error;
    EXPECT_EQ(driver().scripts_left(), 0u) << "scripts queued but never used";
    driver().reset();
    MachineRootTest::TearDown();
  }
  static winplat::ui::ModalDriver& driver() { return winplat::ui::ModalDriver::instance(); }
};

// Texts of the kit as UTF-8, for comparisons and failure messages.
inline std::string utf8(std::u16string_view text) { return winplat::to_utf8(text); }
