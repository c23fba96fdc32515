// Drag images: a tree item's image taken into a drag list of its own, shown, moved, hidden and ended.

#include <gtest/gtest.h>

#include "ui/afxcmn.h"
#include "ui/drag_images.h"
#include "ui_test_support.h"

namespace {

class DragImageTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The popup is placed at screen position 10,20; the ClientToScreen check in the first test
    // depends on that position.
    tree_ = CreateWindowExW(0, u"SysTreeView32", u"", WS_POPUP | WS_VISIBLE, 10, 20, 200, 100, nullptr, nullptr,
                            nullptr, nullptr);
    ASSERT_NE(tree_, nullptr);
    // The list has two 16x16 slots, and the order of adding sets the indices: folder_ is image 0
    // and entry_ is image 1. An item's iImage therefore picks the handle that a drag reports.
    images_ = ImageList_Create(16, 16, ILC_COLOR24, 2, 0);
    ImageList_Add(images_, folder_, nullptr);
    ImageList_Add(images_, entry_, nullptr);
    SendMessageW(tree_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images_));
    // The root is drawn with image 0 (folder_) and the child with image 1 (entry_).
    root_ = insert(u"Local", TVI_ROOT, 0);
    child_ = insert(u"Poster", root_, 1);
  }
  void TearDown() override {
    // Drag state is read through free functions, not through a list, so it outlives any one list.
    // Ending it first keeps a drag that a failed or unfinished test left running from carrying
    // into the next test.
    ImageList_EndDrag();
    DestroyWindow(tree_);
    ImageList_Destroy(images_);
    UiTest::TearDown();
  }
  HTREEITEM insert(const char16_t* text, HTREEITEM parent, int image) {
    // The insert record takes a non-const text pointer, so the text is copied into a local string.
    // That string lives until the insert message returns.
    std::u16string copy(text);
    TVINSERTSTRUCTW record{};
    record.hParent = parent;
    record.hInsertAfter = TVI_LAST;
    record.item.mask = TVIF_TEXT | TVIF_IMAGE;
    record.item.pszText = copy.data();
    record.item.iImage = image;
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&record)));
  }
  HWND tree_ = nullptr;
  HIMAGELIST images_ = nullptr;
  HTREEITEM root_ = nullptr;
  HTREEITEM child_ = nullptr;
  // Only the identity of these handles matters: the tests compare them with the image a drag
  // reports.
  HBITMAP folder_ = reinterpret_cast<HBITMAP>(0x5010);
  HBITMAP entry_ = reinterpret_cast<HBITMAP>(0x5020);
};

TEST_F(DragImageTest, ATreeItemIsDraggedShownMovedAndEnded) {
  CImageList drag_list;
  ASSERT_TRUE(drag_list.Attach(
      reinterpret_cast<HIMAGELIST>(SendMessageW(tree_, TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(child_)))));
  EXPECT_EQ(drag_list.GetImageCount(), 1);
  // The hotspot 30,15 is kept exactly as given, and ImageList_GetDragImage hands it back below.
  ASSERT_TRUE(drag_list.BeginDrag(0, CPoint(30, 15)));
  POINT at{}, hotspot{};
  const HIMAGELIST dragged = ImageList_GetDragImage(&at, &hotspot);
  EXPECT_NE(dragged, nullptr);
  EXPECT_NE(dragged, drag_list.m_hImageList) << "the drag works on a list of its own";
  EXPECT_EQ(hotspot.x, 30);
  EXPECT_EQ(hotspot.y, 15);
  auto view = winplat::ui::current_drag_image();
  ASSERT_TRUE(view);
  // The child was inserted with image 1, so its drag image is entry_.
  EXPECT_EQ(view->image, entry_) << "the item's own image is dragged";
  EXPECT_FALSE(view->shown);

  POINT screen{40, 50};
  // The client origin is the window's own 10,20, so the client point 40,50 maps to screen 50,70.
  ASSERT_TRUE(ClientToScreen(tree_, &screen));
  EXPECT_EQ(screen.x, 50);
  EXPECT_EQ(screen.y, 70);
  // With no window to lock, the position is taken against the screen, which is why the screen
  // point is passed.
  EXPECT_TRUE(CImageList::DragEnter(nullptr, CPoint(screen.x, screen.y)));
  view = winplat::ui::current_drag_image();
  EXPECT_TRUE(view->shown);
  EXPECT_EQ(view->position.x, 50);

  // The image is hidden first to show that a move made while hidden still updates the position
  // without showing the image again.
  EXPECT_TRUE(CImageList::DragShowNolock(FALSE));
  EXPECT_TRUE(CImageList::DragMove(CPoint(60, 80)));
  view = winplat::ui::current_drag_image();
  EXPECT_FALSE(view->shown);
  EXPECT_EQ(view->position.y, 80);
  EXPECT_TRUE(CImageList::DragShowNolock(TRUE));

  // DragLeave only hides the image; the drag stays current until EndDrag clears it.
  EXPECT_TRUE(CImageList::DragLeave(nullptr));
  EXPECT_FALSE(winplat::ui::current_drag_image()->shown);
  CImageList::EndDrag();
  EXPECT_FALSE(winplat::ui::current_drag_image());
  EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
}

TEST_F(DragImageTest, DragCallsRefuseWhatTheyCannotDo) {
  EXPECT_FALSE(ImageList_DragMove(1, 1)) << "no drag in progress";
  EXPECT_FALSE(ImageList_DragEnter(tree_, 1, 1));
  EXPECT_FALSE(ImageList_DragShowNolock(TRUE));
  // Only images 0 and 1 exist, so index 2 is out of range.
  EXPECT_FALSE(ImageList_BeginDrag(images_, 2, 0, 0)) << "no image 2";
  EXPECT_FALSE(ImageList_BeginDrag(nullptr, 0, 0, 0));
  EXPECT_EQ(SendMessageW(tree_, TVM_CREATEDRAGIMAGE, 0, 0x7777), 0) << "no such item";
  ASSERT_TRUE(ImageList_BeginDrag(images_, 0, 1, 2));
  EXPECT_FALSE(ImageList_DragEnter(reinterpret_cast<HWND>(0x3), 0, 0)) << "a stale window cannot be locked";
  // A live window becomes the lock, and image 0 of the fixture's list is folder_.
  EXPECT_TRUE(ImageList_DragEnter(tree_, 3, 4));
  EXPECT_EQ(winplat::ui::current_drag_image()->lock, tree_);
  EXPECT_EQ(winplat::ui::current_drag_image()->image, folder_);
}

TEST_F(DragImageTest, ATreeWithoutImagesDragsItsDrawnLabel) {
  // Clearing the normal list leaves the tree with no item images to copy.
  SendMessageW(tree_, TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
  const auto list = reinterpret_cast<HIMAGELIST>(SendMessageW(tree_, TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(root_)));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(list), 1);
  // The drag works on a list of its own (see the first test), so destroying this list below leaves
  // the running drag for TearDown to end.
  ASSERT_TRUE(ImageList_BeginDrag(list, 0, 0, 0));
  // The drawn label is not one of the fixture's bitmaps, so the drag reports no bitmap handle.
  EXPECT_EQ(winplat::ui::current_drag_image()->image, nullptr);
  ImageList_Destroy(list);
}

}  // namespace
