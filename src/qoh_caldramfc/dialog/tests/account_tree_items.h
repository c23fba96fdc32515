#pragma once
// The accounting dialog's field tree as a test or a scripted host finds its items.

#include <string>
#include <string_view>
#include <vector>

#include "dialog/account_view_ids.h"
#include "ui/afxcmn.h"
#include "ui/modal_driver.h"

namespace account_view_test {

using winplat::ui::DialogSession;

inline CTreeCtrl& TreeOf(const DialogSession& session) {
  return *static_cast<CTreeCtrl*>(CWnd::FromHandlePermanent(session.item(IDC_ACCOUNT_FIELD_TREE)));
}

// The item whose text begins with `text`, depth first; null when none.
inline HTREEITEM ItemStartingWith(const DialogSession& session, std::u16string_view text) {
  const CTreeCtrl& tree = TreeOf(session);
  std::vector<HTREEITEM> pending{tree.GetRootItem()};
  while (!pending.empty()) {
    HTREEITEM item = pending.back();
    pending.pop_back();
    for (; item; item = tree.GetNextSiblingItem(item)) {
      if (std::u16string(tree.GetItemText(item).GetString()).starts_with(text)) return item;
      if (const HTREEITEM child = tree.GetChildItem(item)) pending.push_back(child);
    }
  }
  return nullptr;
}

}  // namespace account_view_test
