// The framework's wait cursor: BeginWaitCursor shows it, nested calls keep it, and the last EndWaitCursor
// brings back the cursor from before; an EndWaitCursor without a BeginWaitCursor changes nothing.

#include <gtest/gtest.h>

#include "testing/machine_root_fixture.h"
#include "ui/afxwin.h"

namespace {

class WaitCursor : public winplat::testing::MachineRootTest {
 protected:
  void TearDown() override {
    SetCursor(nullptr);
    MachineRootTest::TearDown();
  }
};

TEST_F(WaitCursor, NestedCallsKeepItUntilTheLastEnd) {
  const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  ASSERT_NE(arrow, wait);
  SetCursor(arrow);
  CCmdTarget outer;
  CCmdTarget inner;
  outer.BeginWaitCursor();
  EXPECT_EQ(GetCursor(), wait);
  inner.BeginWaitCursor();
  SetCursor(arrow);  // a message box in between changed it
  inner.EndWaitCursor();
  EXPECT_EQ(GetCursor(), arrow) << "an inner end leaves the cursor as it is";
  outer.BeginWaitCursor();
  EXPECT_EQ(GetCursor(), wait);
  outer.EndWaitCursor();
  outer.EndWaitCursor();
  EXPECT_EQ(GetCursor(), arrow) << "the cursor from before the first begin";
  SetCursor(wait);
  outer.EndWaitCursor();
  EXPECT_EQ(GetCursor(), wait) << "an end without a begin changes nothing";
}

}  // namespace
