// Tree and list views through the framework: items, image lists, walks, selection with the parent's veto,
// user expansion, list rows with columns, and their text rendering.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_ids.h"
#include "ui/afxcmn.h"
#include "ui_test_support.h"

namespace {

// Filled by the dialog's notification handlers; SetUp clears it, and the list test clears it again
// to drop the notices raised while the dialog starts.
std::vector<std::string> view_events;

class CBrowserDialog : public CDialog {
 public:
  CBrowserDialog() : CDialog(IDD_BROWSER) {}
  CTreeCtrl m_tree;
  CListCtrl m_table;
  // A member, so it lives as long as the tree that is given it as its normal image list.
  CImageList m_images;
  HTREEITEM m_users = nullptr;
  HTREEITEM m_locked = nullptr;
  HTREEITEM m_anna = nullptr;

 protected:
  void DoDataExchange(CDataExchange* exchange) {
    DDX_Control(exchange, IDC_TREE, m_tree);
    DDX_Control(exchange, IDC_TABLE, m_table);
  }
  BOOL OnInitDialog() {
    CDialog::OnInitDialog();
    // 16x16 images, room for 2 at first, growing by 1.
    m_images.Create(16, 16, ILC_COLOR8 | ILC_MASK, 2, 1);
    m_images.Add(LoadIconW(nullptr, IDI_APPLICATION));
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    // Root items with image and selected image 0, appended in call order: Users before Locked.
    m_users = m_tree.InsertItem(u"Users", 0, 0);
    m_locked = m_tree.InsertItem(u"Locked", 0, 0);
    // TVI_SORT places each child by its text, so the inserts Anna, Bert, Aaron end up as Aaron,
    // Anna, Bert.
    m_anna = m_tree.InsertItem(u"Anna", m_users, TVI_SORT);
    m_tree.InsertItem(u"Bert", m_users, TVI_SORT);
    m_tree.InsertItem(u"Aaron", m_users, TVI_SORT);
    // The 42 comes back as itemNew.lParam in TVN_SELCHANGED when Anna is chosen.
    m_tree.SetItemData(m_anna, 42);
    m_tree.Expand(m_users, TVE_EXPAND);  // from code: no notification
    // Checked back by the list test through GetExtendedStyle.
    m_table.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_table.InsertColumn(0, u"Account", LVCFMT_LEFT, 80);
    m_table.InsertColumn(1, u"Pages", LVCFMT_RIGHT, 40);
    // Rows are placed by index; SetItemText then fills column 1 of a row that already exists.
    m_table.InsertItem(0, u"Anna");
    m_table.SetItemText(0, 1, u"120");
    m_table.InsertItem(1, u"Bert");
    m_table.SetItemText(1, 1, u"7");
    view_events.push_back("init");
    return TRUE;
  }
  // Logs the target and change->action, which is 1 when the user clicks and 0 when code calls
  // SelectItem.
  afx_msg void OnSelChanging(NMHDR* header, LRESULT* result) {
    const auto* change = reinterpret_cast<NMTREEVIEW*>(header);
    view_events.push_back("TVN_SELCHANGING " + winplat::to_utf8(m_tree.GetItemText(change->itemNew.hItem).str()) +
                          " action " + std::to_string(change->action));
    // The locked branch cannot be chosen.
    *result = change->itemNew.hItem == m_locked;
  }
  // lParam carries the item's data: 42 for Anna, and 0 for Users, which never got any.
  afx_msg void OnSelChanged(NMHDR* header, LRESULT*) {
    const auto* change = reinterpret_cast<NMTREEVIEW*>(header);
    view_events.push_back("TVN_SELCHANGED data " + std::to_string(change->itemNew.lParam));
  }
  // Zero lets the expansion go ahead; nonzero would stop it.
  afx_msg void OnExpanding(NMHDR*, LRESULT* result) {
    view_events.push_back("TVN_ITEMEXPANDING");
    *result = 0;
  }
  // uNewState is 3 (focused and selected) for the row gaining the selection and 0 for the row
  // losing it.
  afx_msg void OnRowChanged(NMHDR* header, LRESULT*) {
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    view_events.push_back("LVN_ITEMCHANGED " + std::to_string(change->iItem) + " " + std::to_string(change->uNewState));
  }
  afx_msg void OnRowClick(NMHDR* header, LRESULT*) {
    view_events.push_back("NM_CLICK " + std::to_string(reinterpret_cast<NMITEMACTIVATE*>(header)->iItem));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBrowserDialog, CDialog)
  ON_NOTIFY(TVN_SELCHANGING, IDC_TREE, &CBrowserDialog::OnSelChanging)
  ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, &CBrowserDialog::OnSelChanged)
  ON_NOTIFY(TVN_ITEMEXPANDING, IDC_TREE, &CBrowserDialog::OnExpanding)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_TABLE, &CBrowserDialog::OnRowChanged)
  ON_NOTIFY(NM_CLICK, IDC_TABLE, &CBrowserDialog::OnRowClick)
END_MESSAGE_MAP()

class FrameworkViewsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    view_events.clear();
  }
};

TEST_F(FrameworkViewsTest, TreeKeepsOrderWalksAndAsksBeforeSelecting) {
  CBrowserDialog dialog;
  std::string rendering;
  driver().expect_dialog([&](winplat::ui::DialogSession& session) {
    CTreeCtrl& tree = dialog.m_tree;
    // Two roots and three children.
    EXPECT_EQ(tree.GetCount(), 5u);
    HTREEITEM child = tree.GetChildItem(dialog.m_users);
    EXPECT_EQ(utf8(tree.GetItemText(child).str()), "Aaron") << "TVI_SORT keeps children in order";
    // From Aaron, two sibling steps reach Bert; since Users is expanded, the next visible row
    // after Bert is Locked.
    EXPECT_EQ(tree.GetNextVisibleItem(tree.GetNextSiblingItem(tree.GetNextSiblingItem(child))), dialog.m_locked);
    EXPECT_EQ(tree.GetParentItem(dialog.m_anna), dialog.m_users);
    EXPECT_EQ(tree.GetItemState(dialog.m_users, TVIS_EXPANDED), TVIS_EXPANDED);
    UINT flags = 0;
    // With 16-pixel rows, y = 16*2+3 = 35 falls in the third visible row: Users, Aaron, then Anna.
    EXPECT_EQ(tree.HitTest(CPoint(5, 16 * 2 + 3), &flags), dialog.m_anna);
    EXPECT_EQ(flags, TVHT_ONITEMLABEL);
    session.choose_tree_item(IDC_TREE, dialog.m_anna);
    // The veto means only TVN_SELCHANGING is logged for Locked, with no TVN_SELCHANGED after it.
    session.choose_tree_item(IDC_TREE, dialog.m_locked);
    EXPECT_EQ(tree.GetSelectedItem(), dialog.m_anna) << "the parent refused the locked branch";
    // Selecting from code still asks the parent, this time with action 0.
    tree.SelectItem(dialog.m_users);
    // A user's expansion notifies, even though the code expanded Users at start without a notice.
    session.expand_tree_item(IDC_TREE, dialog.m_users);
    rendering = session.render();
    session.ok();
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  const std::vector<std::string> expected = {"init",
                                             "TVN_SELCHANGING Anna action 1",
                                             "TVN_SELCHANGED data 42",
                                             "TVN_SELCHANGING Locked action 1",
                                             "TVN_SELCHANGING Users action 0",
                                             "TVN_SELCHANGED data 0",
                                             "TVN_ITEMEXPANDING"};
  EXPECT_EQ(view_events, expected);
  EXPECT_NE(rendering.find("tree view 1016 \"\" items: *\"Users\" { \"Aaron\" \"Anna\" \"Bert\" } \"Locked\""),
            std::string::npos)
      << rendering;
}

// SetItemImage sets the normal and the selected image together and leaves the item's text and data.
TEST_F(FrameworkViewsTest, TreeItemImagesChange) {
  CBrowserDialog dialog;
  driver().expect_dialog([&](winplat::ui::DialogSession& session) {
    CTreeCtrl& tree = dialog.m_tree;
    // Kept to prove that SetItemImage leaves the data alone.
    const DWORD_PTR data = tree.GetItemData(dialog.m_anna);
    EXPECT_TRUE(tree.SetItemImage(dialog.m_anna, 3, 4));
    int image = -1;
    int selected = -1;
    EXPECT_TRUE(tree.GetItemImage(dialog.m_anna, image, selected));
    EXPECT_EQ(image, 3);
    EXPECT_EQ(selected, 4);
    EXPECT_EQ(utf8(tree.GetItemText(dialog.m_anna).str()), "Anna");
    EXPECT_EQ(tree.GetItemData(dialog.m_anna), data);
    EXPECT_FALSE(tree.SetItemImage(nullptr, 1, 1)) << "no such item";
    session.ok();
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(FrameworkViewsTest, ListRowsSelectAndNotify) {
  CBrowserDialog dialog;
  std::string rendering;
  driver().expect_dialog([&](winplat::ui::DialogSession& session) {
    CListCtrl& table = dialog.m_table;
    EXPECT_EQ(table.GetExtendedStyle(), LVS_EX_FULLROWSELECT);
    EXPECT_EQ(utf8(table.GetItemText(0, 1).str()), "120");
    // Drops "init" and anything the table sent while it was being filled.
    view_events.clear();
    // Clicking row 1 selects it and then sends NM_CLICK; clicking row 0 first clears row 1, then
    // selects row 0.
    session.choose_list_item(IDC_TABLE, 1);
    session.choose_list_item(IDC_TABLE, 0);
    EXPECT_EQ(table.GetSelectedCount(), 1u);
    // Starting at -1 searches from the first row.
    EXPECT_EQ(table.GetNextItem(-1, LVNI_SELECTED), 0);
    rendering = session.render();
    session.ok();
  });
  dialog.DoModal();
  const std::vector<std::string> expected = {"LVN_ITEMCHANGED 1 3", "NM_CLICK 1", "LVN_ITEMCHANGED 1 0",
                                             "LVN_ITEMCHANGED 0 3", "NM_CLICK 0"};
  EXPECT_EQ(view_events, expected);
  EXPECT_NE(rendering.find("columns: \"Account\" \"Pages\" rows: *[\"Anna\" \"120\"] [\"Bert\" \"7\"]"),
            std::string::npos)
      << rendering;
}

}  // namespace
