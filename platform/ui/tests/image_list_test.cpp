// Image lists: bitmaps added with and without a mask colour keep their order and count.

#include <gtest/gtest.h>

#include "gdi/wingdi.h"
#include "ui/commctrl_views.h"
#include "ui_test_support.h"

namespace {

using ImageListTest = UiTest;

TEST_F(ImageListTest, MaskedAndPlainBitmapsTakeTheNextIndex) {
  const HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR16 | ILC_MASK, 2, 2);
  ASSERT_NE(list, nullptr);
  const HBITMAP first = CreateBitmap(16, 16, 1, 16, nullptr);
  const HBITMAP second = CreateBitmap(16, 16, 1, 16, nullptr);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(ImageList_AddMasked(list, first, RGB(255, 0, 255)), 0);
  EXPECT_EQ(ImageList_Add(list, second, nullptr), 1);
  EXPECT_EQ(ImageList_AddMasked(list, second, RGB(0, 0, 0)), 2);
  EXPECT_EQ(ImageList_GetImageCount(list), 3);
  // Nothing to add: refused, the list unchanged.
  EXPECT_EQ(ImageList_AddMasked(list, nullptr, RGB(255, 0, 255)), -1);
  EXPECT_EQ(ImageList_AddMasked(nullptr, first, RGB(255, 0, 255)), -1);
  EXPECT_EQ(ImageList_GetImageCount(list), 3);
  EXPECT_TRUE(ImageList_Destroy(list));
  DeleteObject(first);
  DeleteObject(second);
}

}  // namespace
