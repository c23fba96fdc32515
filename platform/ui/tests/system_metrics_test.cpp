// GetSystemMetrics: the server-R2 index follows the machine profile, the sizes of window parts are fixed;
// indexes not built here answer 0.

#include <gtest/gtest.h>

#include "base/seams.h"
#include "testing/machine_root_fixture.h"
#include "ui/winuser.h"

namespace {

class SystemMetrics : public winplat::testing::MachineRootTest {};

TEST_F(SystemMetrics, ServerR2FollowsTheMachineProfile) {
  constexpr int kScreenWidth = 0;  // SM_CXSCREEN: no screen here
  EXPECT_EQ(GetSystemMetrics(SM_SERVERR2), 0) << "a fresh root's workstation";
  winplat::seams::OsProfile r2;
  r2.major = 5;
  r2.minor = 2;
  r2.product_type = 3;  // VER_NT_SERVER
  r2.server_r2 = true;
  winplat::seams::set_os_profile(r2);
  EXPECT_EQ(GetSystemMetrics(SM_SERVERR2), 1);
  EXPECT_EQ(GetSystemMetrics(kScreenWidth), 0);
  r2.server_r2 = false;
  winplat::seams::set_os_profile(r2);
  EXPECT_EQ(GetSystemMetrics(SM_SERVERR2), 0);
}

// The sizes a dialog measures its lists by: those of Windows at 96 dpi, whatever the machine profile.
TEST_F(SystemMetrics, WindowPartsHaveTheirFixedSizes) {
  struct Case {
    int index;
    int size;
  };
  constexpr Case kCases[] = {{SM_CXEDGE, 2}, {SM_CXVSCROLL, 17}};
  for (const Case& c : kCases) EXPECT_EQ(GetSystemMetrics(c.index), c.size) << "index " << c.index;
  winplat::seams::OsProfile r2;
  r2.server_r2 = true;
  winplat::seams::set_os_profile(r2);
  for (const Case& c : kCases) EXPECT_EQ(GetSystemMetrics(c.index), c.size) << "index " << c.index;
}

}  // namespace
