// Drawing an image list's images: icons as DrawIconEx draws them, bitmaps copied, at the list's size.

#include "base/resources.h"
#include "ui/commctrl_views.h"
#include "ui/tests/ui_test_support.h"

namespace {

using ImageListDrawTest = UiTest;

TEST_F(ImageListDrawTest, IconsAndBitmapsAreDrawnAtTheListsSize) {
  const HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1);
  ASSERT_NE(list, nullptr);
  const HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
  const HBITMAP bitmap = CreateBitmap(16, 16, 1, 32, nullptr);
  ASSERT_EQ(ImageList_AddIcon(list, icon), 0);
  ASSERT_EQ(ImageList_Add(list, bitmap, nullptr), 1);

  winplat::ui::RecordingDC window(reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x7070)));
  EXPECT_TRUE(ImageList_Draw(list, 0, window.handle(), 4, 5, ILD_TRANSPARENT));
  EXPECT_TRUE(ImageList_Draw(list, 1, window.handle(), 30, 5, ILD_NORMAL));
  // No such image, no list, no context: refused, nothing drawn.
  EXPECT_FALSE(ImageList_Draw(list, 2, window.handle(), 0, 0, ILD_NORMAL));
  EXPECT_FALSE(ImageList_Draw(list, -1, window.handle(), 0, 0, ILD_NORMAL));
  EXPECT_FALSE(ImageList_Draw(nullptr, 0, window.handle(), 0, 0, ILD_NORMAL));
  EXPECT_FALSE(ImageList_Draw(list, 0, nullptr, 0, 0, ILD_NORMAL));

  const auto calls = winplat::ui::drawn_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].operation, "DrawIconEx");
  EXPECT_EQ(calls[0].object, icon);
  EXPECT_EQ(calls[0].rect.left, 4);
  EXPECT_EQ(calls[0].rect.top, 5);
  EXPECT_EQ(calls[0].rect.right, 20);
  EXPECT_EQ(calls[0].rect.bottom, 21);
  EXPECT_EQ(calls[1].operation, "BitBlt");
  EXPECT_EQ(calls[1].rect.left, 30);
  EXPECT_EQ(calls[1].rect.right, 46);
  EXPECT_EQ(calls[1].rect.bottom, 21);

  EXPECT_TRUE(ImageList_Destroy(list));
  DeleteObject(bitmap);
}

}  // namespace
