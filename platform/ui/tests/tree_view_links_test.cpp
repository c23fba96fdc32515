// Tree views keep their items' order through inserts after an item, at the front, sorted and at the end, and
// through deleting single items, whole branches and everything: each level walks the same forwards and
// backwards, every item names its parent, deletions are announced child before parent, and deleted items are
// refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "ui/commctrl.h"
#include "ui/commctrl_views.h"
#include "ui_test_support.h"

namespace {

// The items' names by their data, and the names the owner heard deleted.
std::vector<std::string> tree_links_names;
// Each entry is appended by tree_links_owner_proc in the order the notices arrive. The test clears
// it again before probing deleted handles, so any entry added after that comes from a refused
// delete that was still announced.
std::vector<std::string> tree_links_deleted;

// The tree sends its notices to its parent, owner_, so every deletion passes through here. The
// name is found through the item's lParam, which is the index play stored. Any other message goes
// to DefWindowProcW.
LRESULT CALLBACK tree_links_owner_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == TVN_DELETEITEMW) {
    const auto* notice = reinterpret_cast<NMTREEVIEWW*>(lparam);
    // This works only because names are never removed from tree_links_names. If an lParam was not
    // set by play, .at throws instead of recording a wrong name.
    tree_links_deleted.push_back(tree_links_names.at(static_cast<std::size_t>(notice->itemOld.lParam)));
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// One step: "insert" `name` under `parent` (null: the top level) after `after` ("first", "last", "sort" or an
// item's name), or "delete" `name` (null: every item).
struct TreeLinksStep {
  const char* op;
  const char* name;
  // A null parent means the top level and "last" appends, so {"insert", "A"} adds A at the end of
  // the top level.
  const char* parent = nullptr;
  const char* after = "last";
};

// Example: tree "X A{x2 x1} B" is a top level of X, A and B, where A's children are x2 then x1.
// "deleted" lists the names space-separated, in notice order.
struct TreeLinksCase {
  const char* title;
  std::vector<TreeLinksStep> steps;
  const char* tree;     // top level first, children in braces
  const char* deleted;  // the deletion notices in order
};

// Failure messages name the case rather than dumping its bytes.
void PrintTo(const TreeLinksCase& tree_case, std::ostream* out) { *out << tree_case.title; }

// The tree is created as child id 21 of a popup owner, so its TVN_DELETEITEMW notices reach
// tree_links_owner_proc.
class TreeViewLinksTest : public UiTest, public ::testing::WithParamInterface<TreeLinksCase> {
 protected:
  // The globals are cleared before any window exists. An ASSERT here ends SetUp early and fails
  // the test.
  void SetUp() override {
    UiTest::SetUp();
    tree_links_names.clear();
    tree_links_deleted.clear();
    WNDCLASSW owner{};
    owner.lpfnWndProc = tree_links_owner_proc;
    owner.lpszClassName = u"TreeLinksOwner";
    ASSERT_NE(RegisterClassW(&owner), 0);
    owner_ = CreateWindowExW(0, u"TreeLinksOwner", u"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    tree_ = CreateWindowExW(0, WC_TREEVIEWW, u"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, owner_,
                            reinterpret_cast<HMENU>(21), nullptr, nullptr);
    ASSERT_NE(tree_, nullptr);
  }
  // The owner is destroyed before its class is unregistered, because a class with live windows
  // cannot be unregistered. Without this, the next test's RegisterClassW would fail.
  void TearDown() override {
    DestroyWindow(owner_);
    UnregisterClassW(u"TreeLinksOwner", nullptr);
    UiTest::TearDown();
  }

  // This answers null when there is no item in the asked direction, which ends the loops in walk.
  HTREEITEM next(UINT flag, HTREEITEM from) const {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_GETNEXTITEM, flag, reinterpret_cast<LPARAM>(from)));
  }
  // Only lParam is requested. A handle the tree refuses makes TVM_GETITEMW fail, which gives "?",
  // and the test reads "?" as "deleted".
  std::string name_of(HTREEITEM item) const {
    TVITEMW record{};
    record.mask = TVIF_PARAM;
    record.hItem = item;
    if (!SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record))) return "?";
    return tree_links_names.at(static_cast<std::size_t>(record.lParam));
  }
  // A name that was never inserted throws std::out_of_range. It does not answer null, so a
  // misspelt step fails loudly.
  HTREEITEM handle_of(const char* name) const { return name ? handles_.at(name) : nullptr; }

  void play(const TreeLinksStep& step) {
    const std::string op = step.op;
    if (op == "delete") {
      // A null name sends item 0. The DeleteEverythingThenInsert case expects every item to be
      // removed and announced.
      const LPARAM item = step.name ? reinterpret_cast<LPARAM>(handle_of(step.name)) : 0;
      EXPECT_TRUE(SendMessageW(tree_, TVM_DELETEITEM, 0, item)) << "delete " << (step.name ? step.name : "all");
      return;
    }
    const std::string after = step.after;
    // The text must outlive the TVM_INSERTITEMW call, because pszText points into it.
    std::u16string text = winplat::from_utf8(step.name);
    TVINSERTSTRUCTW record{};
    record.hParent = step.parent ? handle_of(step.parent) : TVI_ROOT;
    record.hInsertAfter = after == "first"  ? TVI_FIRST
                          : after == "last" ? TVI_LAST
                          : after == "sort" ? TVI_SORT
                                            : handle_of(after.c_str());
    record.item.mask = TVIF_TEXT | TVIF_PARAM;
    record.item.pszText = text.data();
    // lParam is read before the push, so it equals the new name's index. Example: the third insert
    // gets 2 and names[2].
    record.item.lParam = static_cast<LPARAM>(tree_links_names.size());
    tree_links_names.push_back(step.name);
    const auto item =
        reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&record)));
    // ASSERT in a void helper returns only from play, so the test goes on with the remaining
    // steps.
    ASSERT_NE(item, nullptr) << "insert " << step.name;
    // Deleted items keep their entries, which lets the test check afterwards that their handles
    // are refused.
    handles_[step.name] = item;
  }

  // One level and its children, walked with TVGN_NEXT, or from its last item back with TVGN_PREVIOUS.
  std::string walk(HTREEITEM parent, bool backwards, std::vector<HTREEITEM>& seen) const {
    // The forward walk is always done. The backward walk starts from the last item it found, so
    // broken TVGN_PREVIOUS links give a different string.
    std::vector<HTREEITEM> level;
    for (HTREEITEM item = parent ? next(TVGN_CHILD, parent) : next(TVGN_ROOT, nullptr); item;
         item = next(TVGN_NEXT, item)) {
      level.push_back(item);
    }
    if (backwards) {
      std::vector<HTREEITEM> back;
      for (HTREEITEM item = level.empty() ? nullptr : level.back(); item; item = next(TVGN_PREVIOUS, item)) {
        back.push_back(item);
      }
      // The backward list is reversed, so with correct links both walks print the same order.
      std::reverse(back.begin(), back.end());
      level = back;
    }
    std::string out;
    for (HTREEITEM item : level) {
      // Items are collected in pre-order across all levels, including refused ones if the tree
      // still links them.
      seen.push_back(item);
      // For the top level, parent is null, so top-level items must report no parent.
      EXPECT_EQ(next(TVGN_PARENT, item), parent) << name_of(item);
      out += (out.empty() ? "" : " ") + name_of(item);
      // Braces appear only when the item has a first child. Example: A with x2 and x1 prints "A{x2
      // x1}".
      if (next(TVGN_CHILD, item)) out += "{" + walk(item, backwards, seen) + "}";
    }
    return out;
  }

  HWND owner_ = nullptr;
  HWND tree_ = nullptr;
  std::map<std::string, HTREEITEM> handles_;
};

TEST_P(TreeViewLinksTest, LevelsWalkBothWaysAndDeletedItemsAreRefused) {
  for (const TreeLinksStep& step : GetParam().steps) play(step);
  std::string deleted;
  for (const std::string& name : tree_links_deleted) deleted += (deleted.empty() ? "" : " ") + name;
  EXPECT_EQ(deleted, GetParam().deleted);

  std::vector<HTREEITEM> forward_seen;
  std::vector<HTREEITEM> backward_seen;
  // Both walks must equal the same expected string. This checks the next and previous links at
  // every level.
  EXPECT_EQ(walk(nullptr, false, forward_seen), GetParam().tree);
  EXPECT_EQ(walk(nullptr, true, backward_seen), GetParam().tree);
  // The count must equal every item reached forwards, so an item that is counted but unlinked
  // fails here.
  EXPECT_EQ(SendMessageW(tree_, TVM_GETCOUNT, 0, 0), static_cast<LRESULT>(forward_seen.size()));

  // The notices are cleared so that any notice from the deletes below shows a refused item was
  // announced.
  tree_links_deleted.clear();
  for (const auto& [name, item] : handles_) {
    // Handles reached by the walk are live. Only the others, which are deleted items, are probed.
    if (std::find(forward_seen.begin(), forward_seen.end(), item) != forward_seen.end()) continue;
    EXPECT_EQ(name_of(item), "?") << name;
    EXPECT_EQ(next(TVGN_NEXT, item), nullptr) << name;
    EXPECT_EQ(next(TVGN_PREVIOUS, item), nullptr) << name;
    EXPECT_EQ(next(TVGN_PARENT, item), nullptr) << name;
    EXPECT_FALSE(SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item))) << name;
  }
  EXPECT_TRUE(tree_links_deleted.empty()) << "a refused item is not announced";
}

// Example, DeleteABranch: A holds a1 (which holds x) and a2. The notices come deepest first, "x a1
// a2 A".
const TreeLinksCase kTreeLinksCases[] = {
    {"InsertAfterAMiddleItem", {{"insert", "A"}, {"insert", "B"}, {"insert", "C"}, {"insert", "X", nullptr, "A"}},
     "A X B C", ""},
    {"InsertAfterTheLastItemThenAtTheEnd",
     {{"insert", "A"}, {"insert", "B"}, {"insert", "X", nullptr, "B"}, {"insert", "Y"}}, "A B X Y", ""},
    {"InsertFirstInAFilledAndAnEmptyLevel",
     {{"insert", "A"},
      {"insert", "B"},
      {"insert", "X", nullptr, "first"},
      {"insert", "x1", "A", "first"},
      {"insert", "x2", "A", "first"}},
     "X A{x2 x1} B", ""},
    {"InsertAfterAnotherParentsChildGoesLast",
     {{"insert", "A"}, {"insert", "a1", "A"}, {"insert", "B"}, {"insert", "b1", "B"}, {"insert", "X", "B", "a1"}},
     "A{a1} B{b1 X}", ""},
    {"InsertSorted",
     {{"insert", "C", nullptr, "sort"}, {"insert", "A", nullptr, "sort"}, {"insert", "B", nullptr, "sort"}},
     "A B C", ""},
    {"DeleteAMiddleItem", {{"insert", "A"}, {"insert", "B"}, {"insert", "C"}, {"delete", "B"}}, "A C", "B"},
    {"DeleteTheFirstItemThenInsertFirst",
     {{"insert", "A"}, {"insert", "B"}, {"insert", "C"}, {"delete", "A"}, {"insert", "Z", nullptr, "first"}},
     "Z B C", "A"},
    {"DeleteTheLastItemThenInsertLast",
     {{"insert", "A"}, {"insert", "B"}, {"insert", "C"}, {"delete", "C"}, {"insert", "Z"}}, "A B Z", "C"},
    {"DeleteTheLastItemThenInsertAfterTheNewLast",
     {{"insert", "A"}, {"insert", "B"}, {"insert", "C"}, {"delete", "C"}, {"insert", "X", nullptr, "B"},
      {"insert", "Y"}},
     "A B X Y", "C"},
    {"DeleteAMiddleChild",
     {{"insert", "A"}, {"insert", "a1", "A"}, {"insert", "a2", "A"}, {"insert", "a3", "A"}, {"delete", "a2"}},
     "A{a1 a3}", "a2"},
    {"DeleteTheOnlyChildThenInsertOne",
     {{"insert", "A"}, {"insert", "a1", "A"}, {"insert", "B"}, {"delete", "a1"}, {"insert", "a2", "A"}},
     "A{a2} B", "a1"},
    {"DeleteABranch",
     {{"insert", "A"},
      {"insert", "a1", "A"},
      {"insert", "x", "a1"},
      {"insert", "a2", "A"},
      {"insert", "B"},
      {"delete", "A"}},
     "B", "x a1 a2 A"},
    {"DeleteEverythingThenInsert",
     {{"insert", "A"}, {"insert", "a1", "A"}, {"insert", "B"}, {"delete", nullptr}, {"insert", "N"}}, "N",
     "a1 A B"},
};

// The titles become test names, so each must be unique and made only of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TreeViewLinksTest, ::testing::ValuesIn(kTreeLinksCases),
                         [](const ::testing::TestParamInfo<TreeLinksCase>& info) { return info.param.title; });

}  // namespace
