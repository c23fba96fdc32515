// A drag scripted as a user makes it in a tree: pressed on an item (the parent hears TVN_BEGINDRAG with the
// item and the point), moved over the tree (the window holding the capture hears the moves in its own
// coordinates, the cursor follows), a timer fired, and released where the mouse rests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_ids.h"
#include "ui/commctrl.h"
#include "ui/winuser.h"
#include "ui_test_support.h"

namespace {

// Filled by tree_proc and reset in SetUp, so each test starts from empty vectors and null handles.
struct HeardInDrag {
  HTREEITEM dragged = nullptr;
  LPARAM draggedParam = 0;
  POINT dragPoint{};
  std::vector<POINT> moves;       // dialog client coordinates
  std::vector<WPARAM> moveKeys;
  std::vector<POINT> cursorAtTimer;
  std::vector<POINT> releases;
  std::vector<HWND> captureTakers;  // the lParam of each WM_CAPTURECHANGED
};
HeardInDrag heard_in_drag;

// On TVN_BEGINDRAGW the dialog records the item, its lParam and the drag point, then takes the
// capture and starts timer 7 at 50 ms. Other notifications answer FALSE.
INT_PTR CALLBACK tree_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_NOTIFY: {
      const auto* notice = reinterpret_cast<const NMTREEVIEWW*>(lparam);
      if (notice->hdr.code != TVN_BEGINDRAGW) return FALSE;
      heard_in_drag.dragged = notice->itemNew.hItem;
      heard_in_drag.draggedParam = notice->itemNew.lParam;
      heard_in_drag.dragPoint = notice->ptDrag;
      SetCapture(dialog);
      SetTimer(dialog, 7, 50, nullptr);
      return TRUE;
    }
    case WM_MOUSEMOVE:
      // Each coordinate goes through short so that a position left of or above the client area
      // keeps its sign.
      heard_in_drag.moves.push_back({static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))});
      heard_in_drag.moveKeys.push_back(wparam);
      return TRUE;
    case WM_TIMER: {
      POINT cursor{};
      GetCursorPos(&cursor);
      heard_in_drag.cursorAtTimer.push_back(cursor);
      return TRUE;
    }
    case WM_LBUTTONUP:
      heard_in_drag.releases.push_back({static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))});
      // The release kills timer 7 and gives up the capture. A later fire_timer(7) then throws, and
      // GetCapture answers null.
      KillTimer(dialog, 7);
      ReleaseCapture();
      return TRUE;
    case WM_CAPTURECHANGED:
      // lParam names the window gaining the capture, and it is null when the capture is released.
      heard_in_drag.captureTakers.push_back(reinterpret_cast<HWND>(lparam));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) EndDialog(dialog, IDOK);
      return TRUE;
  }
  return FALSE;
}

HTREEITEM insert(HWND tree, const char16_t* text, HTREEITEM parent, LPARAM param) {
  // pszText needs a writable pointer, so the text is copied into a string that lives through the
  // SendMessageW call.
  std::u16string copy(text);
  TVINSERTSTRUCTW record{};
  record.hParent = parent;
  record.hInsertAfter = TVI_LAST;
  record.item.mask = TVIF_TEXT | TVIF_PARAM;
  record.item.pszText = copy.data();
  record.item.lParam = param;
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&record)));
}

class ScriptedDragTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    heard_in_drag = HeardInDrag{};
  }
};

TEST_F(ScriptedDragTest, DragBeginsMovesFiresAndReleasesAsAUserMakesIt) {
  driver().expect_dialog([](winplat::ui::DialogSession& dialog) {
    const HWND tree = dialog.item(IDC_TREE);
    const HTREEITEM first = insert(tree, u"First", TVI_ROOT, 11);
    const HTREEITEM second = insert(tree, u"Second", TVI_ROOT, 22);
    // The point is in the tree's client coordinates, which is why it is later passed to
    // ClientToScreen with the tree.
    const POINT secondRow = dialog.tree_item_point(IDC_TREE, second);
    const POINT firstRow = dialog.tree_item_point(IDC_TREE, first);
    EXPECT_GT(secondRow.y, firstRow.y) << "one row below the other";

    dialog.begin_tree_drag(IDC_TREE, first);
    EXPECT_EQ(heard_in_drag.dragged, first);
    EXPECT_EQ(heard_in_drag.draggedParam, 11);
    // ptDrag is checked against firstRow, so it is reported in the tree's client coordinates.
    EXPECT_EQ(heard_in_drag.dragPoint.x, firstRow.x);
    EXPECT_EQ(heard_in_drag.dragPoint.y, firstRow.y);
    EXPECT_EQ(GetFocus(), tree);

    dialog.move_mouse(IDC_TREE, secondRow);
    ASSERT_EQ(heard_in_drag.moves.size(), 1u) << "the dialog holds the capture and hears the move";
    // The expected point goes from tree client to screen to check the cursor, then to dialog
    // client. The dialog holds the capture and hears the move in its own coordinates.
    POINT expected = secondRow;
    ClientToScreen(tree, &expected);
    POINT cursor{};
    ASSERT_TRUE(GetCursorPos(&cursor));
    EXPECT_EQ(cursor.x, expected.x);
    EXPECT_EQ(cursor.y, expected.y);
    ScreenToClient(dialog.handle(), &expected);
    EXPECT_EQ(heard_in_drag.moves[0].x, expected.x);
    EXPECT_EQ(heard_in_drag.moves[0].y, expected.y);
    EXPECT_EQ(heard_in_drag.moveKeys[0], static_cast<WPARAM>(MK_LBUTTON));
    TVHITTESTINFO hit{};
    hit.pt = secondRow;
    // The hit test confirms the mouse now rests over the second item.
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))), second);

    dialog.fire_timer(7);
    ASSERT_EQ(heard_in_drag.cursorAtTimer.size(), 1u);
    // The timer handler reads the cursor where the move left it.
    EXPECT_EQ(heard_in_drag.cursorAtTimer[0].x, cursor.x);

    dialog.release_mouse();
    ASSERT_EQ(heard_in_drag.releases.size(), 1u);
    EXPECT_EQ(heard_in_drag.releases[0].x, expected.x);
    EXPECT_EQ(heard_in_drag.releases[0].y, expected.y);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_THROW(dialog.fire_timer(7), std::runtime_error) << "the release killed the timer";
    dialog.ok();
  });
  // The script's ok reaches tree_proc as WM_COMMAND IDOK, and EndDialog returns IDOK here.
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_BROWSER), nullptr, tree_proc, 0), IDOK);
}

TEST_F(ScriptedDragTest, AnItemThatIsNotShownCannotBePointedAt) {
  driver().expect_dialog([](winplat::ui::DialogSession& dialog) {
    const HWND tree = dialog.item(IDC_TREE);
    const HTREEITEM root = insert(tree, u"Root", TVI_ROOT, 1);
    const HTREEITEM hidden = insert(tree, u"Child", root, 2);
    // The child's parent is not expanded, so the child has no point to aim at and tree_item_point
    // throws.
    EXPECT_THROW(dialog.tree_item_point(IDC_TREE, hidden), std::runtime_error) << "its parent is collapsed";
    dialog.ok();
  });
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_BROWSER), nullptr, tree_proc, 0), IDOK);
}

TEST_F(ScriptedDragTest, ADisabledTreeCannotBeDragged) {
  driver().expect_dialog([](winplat::ui::DialogSession& dialog) {
    const HWND tree = dialog.item(IDC_TREE);
    const HTREEITEM item = insert(tree, u"Item", TVI_ROOT, 1);
    EnableWindow(tree, FALSE);
    // The disabled tree refuses the drag, so no TVN_BEGINDRAGW reaches tree_proc.
    EXPECT_THROW(dialog.begin_tree_drag(IDC_TREE, item), std::runtime_error);
    EXPECT_EQ(heard_in_drag.dragged, nullptr);
    dialog.ok();
  });
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_BROWSER), nullptr, tree_proc, 0), IDOK);
}

TEST_F(ScriptedDragTest, TheWindowLosingTheCaptureHearsWhoTakesIt) {
  driver().expect_dialog([](winplat::ui::DialogSession& dialog) {
    const HWND tree = dialog.item(IDC_TREE);
    SetCapture(dialog.handle());
    // Setting the capture to the window that already holds it sends no WM_CAPTURECHANGED.
    SetCapture(dialog.handle());
    EXPECT_TRUE(heard_in_drag.captureTakers.empty()) << "taking the capture again loses nothing";
    SetCapture(tree);
    EXPECT_EQ(heard_in_drag.captureTakers, std::vector<HWND>{tree});
    // The tree's own loss is not heard here: tree_proc hears only the dialog's messages. So the
    // release adds just nullptr.
    SetCapture(dialog.handle());
    ReleaseCapture();
    EXPECT_EQ(heard_in_drag.captureTakers, (std::vector<HWND>{tree, nullptr}));
    EXPECT_EQ(GetCapture(), nullptr);
    dialog.ok();
  });
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_BROWSER), nullptr, tree_proc, 0), IDOK);
}

}  // namespace
