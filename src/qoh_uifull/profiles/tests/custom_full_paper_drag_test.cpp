// Drag and drop in the Custom size dialog: an entry moves onto the other list's root (a shared one into the
// local list even without write access, a local one into the shared list only with it); a drop onto its own
// root, onto an entry, onto a list the user may not change, onto a full list or onto a list that holds the
// entry's name leaves everything as it was.

#include <stdexcept>
#include <string>
#include <vector>

#include "custom_full_paper_test_support.h"
#include "ui/drag_images.h"

namespace custom_size_test {
namespace {

class CustomSizeDragTest : public CustomFullPaperTest {
 protected:
  void SetUp() override {
    CustomFullPaperTest::SetUp();
    StoreShared({Size(u"Poster", 600, 900), Size(u"Banner", 914, 3000)});
    StoreLocal({Size(u"Mine", 300, 500)});
  }

  // Drags the entry to the item: pressed on it, moved over the tree and the item, the timer fired, released.
  static void Drag(DialogSession& s, HTREEITEM entry, HTREEITEM onto) {
    s.begin_tree_drag(IDC_CUSTOM_TREE, entry);
    const auto image = winplat::ui::current_drag_image();
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->shown);
    EXPECT_EQ(image->hotspot.x, 30);
    EXPECT_EQ(image->hotspot.y, 15);
    EXPECT_EQ(GetCapture(), s.handle());
    s.move_mouse(IDC_CUSTOM_TREE, POINT{5, 2});
    s.move_mouse(IDC_CUSTOM_TREE, s.tree_item_point(IDC_CUSTOM_TREE, onto));
    s.fire_timer(kCustomSizeDragTimer);
    EXPECT_EQ(Next(s, nullptr, TVGN_DROPHILITE), onto);
    s.release_mouse();
    EXPECT_FALSE(winplat::ui::current_drag_image());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Next(s, nullptr, TVGN_DROPHILITE), nullptr);
    EXPECT_EQ(ButtonsOf(s), (Buttons{false, false, false}));
  }
};

TEST_F(CustomSizeDragTest, SharedEntryMovesToTheLocalListWithoutWriteAccess) {
  DenySharedWrites();
  RunDialog([&](DialogSession& s) {
    Drag(s, Child(s, SharedRoot(s), u"Poster"), LocalRoot(s));
    EXPECT_EQ(Children(s, SharedRoot(s)), std::vector<std::u16string>{u"Banner"});
    EXPECT_EQ(Children(s, LocalRoot(s)), (std::vector<std::u16string>{u"Mine", u"Poster"}));
    EXPECT_EQ(ItemText(s, Next(s, nullptr, TVGN_CARET)), u"Poster");
    s.ok();
  });
  EXPECT_TRUE(modified_);
  const std::vector<CustomSizeEntry> local = StoredLocal();
  EXPECT_EQ(Names(local), (std::vector<std::u16string>{u"Mine", u"Poster"}));
  EXPECT_EQ(local[1].width, 6000);
  EXPECT_EQ(local[1].length, 9000);
  EXPECT_EQ(Names(StoredShared()), (std::vector<std::u16string>{u"Poster", u"Banner"}))
      << "the shared list is not written without write access";
}

TEST_F(CustomSizeDragTest, LocalEntryMovesToTheSharedListWithWriteAccess) {
  RunDialog([&](DialogSession& s) {
    Drag(s, Child(s, LocalRoot(s), u"Mine"), SharedRoot(s));
    s.ok();
  });
  EXPECT_TRUE(modified_);
  EXPECT_TRUE(StoredLocal().empty());
  EXPECT_EQ(Names(StoredShared()), (std::vector<std::u16string>{u"Poster", u"Banner", u"Mine"}));
}

TEST_F(CustomSizeDragTest, DropsThatMoveNothing) {
  struct Case {
    const char* what;
    bool writeAccess;
    bool fromShared;
    const char16_t* entry;
    int onto;  // 0 the shared root, 1 the local root, 2 the entry "Banner"
  };
  const Case cases[] = {
      {"onto its own root", true, false, u"Mine", 1},
      {"onto an entry", true, false, u"Mine", 2},
      {"onto the shared root without write access", false, false, u"Mine", 0},
      {"a shared entry onto its own root", true, true, u"Poster", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.writeAccess) DenySharedWrites();
    RunDialog([&](DialogSession& s) {
      const HTREEITEM targets[] = {SharedRoot(s), LocalRoot(s), Child(s, SharedRoot(s), u"Banner")};
      Drag(s, Child(s, c.fromShared ? SharedRoot(s) : LocalRoot(s), c.entry), targets[c.onto]);
      EXPECT_EQ(Children(s, SharedRoot(s)), (std::vector<std::u16string>{u"Poster", u"Banner"}));
      EXPECT_EQ(Children(s, LocalRoot(s)), std::vector<std::u16string>{u"Mine"});
      EXPECT_EQ(ItemText(s, Next(s, nullptr, TVGN_CARET)), c.entry) << "the dragged entry stays selected";
      s.ok();
    });
    EXPECT_FALSE(modified_);
  }
}

TEST_F(CustomSizeDragTest, AFullListTakesNoDroppedEntry) {
  StoreLocal(FullList());
  driver().expect_message_box(IDOK);
  RunDialog([&](DialogSession& s) {
    Drag(s, Child(s, SharedRoot(s), u"Poster"), LocalRoot(s));
    EXPECT_EQ(Children(s, SharedRoot(s)), (std::vector<std::u16string>{u"Poster", u"Banner"}));
    EXPECT_EQ(Children(s, LocalRoot(s)).size(), 100u);
    s.ok();
  });
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, u"Your list of local sizes is full (100 entries).");
  EXPECT_FALSE(modified_);
  EXPECT_EQ(StoredLocal().size(), 100u);
  EXPECT_EQ(Names(StoredShared()), (std::vector<std::u16string>{u"Poster", u"Banner"}));
}

// Names are unique within a list: a drop onto a list that holds the name is refused with the list's name.
TEST_F(CustomSizeDragTest, AListTakesNoSecondSizeOfAName) {
  StoreLocal({Size(u"Poster", 300, 500)});
  driver().expect_message_box(IDOK);
  RunDialog([&](DialogSession& s) {
    Drag(s, Child(s, SharedRoot(s), u"Poster"), LocalRoot(s));
    EXPECT_EQ(Children(s, SharedRoot(s)), (std::vector<std::u16string>{u"Poster", u"Banner"}));
    EXPECT_EQ(Children(s, LocalRoot(s)), std::vector<std::u16string>{u"Poster"});
    s.ok();
  });
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(Boxes()[0].text.starts_with(u"A custom size with the same name already exists in the list: Local page"));
  EXPECT_EQ(Boxes()[0].caption, u"Error");
  EXPECT_FALSE(modified_);
  EXPECT_EQ(Names(StoredLocal()), std::vector<std::u16string>{u"Poster"});
  EXPECT_EQ(StoredLocal()[0].width, 3000);
}

TEST_F(CustomSizeDragTest, ALostCaptureEndsTheDragWithoutADrop) {
  RunDialog([&](DialogSession& s) {
    const int cursorShown = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    s.begin_tree_drag(IDC_CUSTOM_TREE, Child(s, SharedRoot(s), u"Poster"));
    s.move_mouse(IDC_CUSTOM_TREE, s.tree_item_point(IDC_CUSTOM_TREE, LocalRoot(s)));
    s.fire_timer(kCustomSizeDragTimer);
    ASSERT_EQ(Next(s, nullptr, TVGN_DROPHILITE), LocalRoot(s));
    SetCapture(s.item(IDC_CUSTOM_NAME));
    EXPECT_EQ(GetCapture(), s.item(IDC_CUSTOM_NAME)) << "the dialog leaves the capture to its taker";
    EXPECT_FALSE(winplat::ui::current_drag_image());
    EXPECT_EQ(Next(s, nullptr, TVGN_DROPHILITE), nullptr);
    EXPECT_EQ(ShowCursor(FALSE) + 1, cursorShown);
    ShowCursor(TRUE);
    EXPECT_THROW(s.fire_timer(kCustomSizeDragTimer), std::runtime_error);
    ReleaseCapture();
    s.release_mouse();
    EXPECT_EQ(Children(s, SharedRoot(s)), (std::vector<std::u16string>{u"Poster", u"Banner"}));
    EXPECT_EQ(Children(s, LocalRoot(s)), std::vector<std::u16string>{u"Mine"});
    s.ok();
  });
  EXPECT_FALSE(modified_);
}

TEST_F(CustomSizeDragTest, ARootIsNotDragged) {
  RunDialog([&](DialogSession& s) {
    s.begin_tree_drag(IDC_CUSTOM_TREE, SharedRoot(s));
    EXPECT_FALSE(winplat::ui::current_drag_image());
    EXPECT_EQ(GetCapture(), nullptr);
    s.ok();
  });
  EXPECT_FALSE(modified_);
}

}  // namespace
}  // namespace custom_size_test
