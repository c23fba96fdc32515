// The printer information tree's pictures: every bitmap its image list takes is in the module, 16 x 16.

#include <gtest/gtest.h>

#include <set>

#include "sheet/printer_info_tree.h"
#include "testing/machine_root_fixture.h"
#include "ui/afxwin.h"

namespace {

class TreeBitmapsTest : public winplat::testing::MachineRootTest {};

TEST_F(TreeBitmapsTest, EveryImageOfTheTreeIsASixteenPixelSquareOfItsOwn) {
  std::set<std::int32_t> ids;
  for (const std::int32_t id : PrinterInfoTreeBitmaps()) {
    SCOPED_TRACE(id);
    ids.insert(id);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(static_cast<UINT>(id)));
    BITMAP size{};
    ASSERT_NE(bitmap.GetBitmap(&size), 0);
    EXPECT_EQ(size.bmWidth, 16);
    EXPECT_EQ(size.bmHeight, 16);
  }
  EXPECT_EQ(ids.size(), 29u);
}

}  // namespace
