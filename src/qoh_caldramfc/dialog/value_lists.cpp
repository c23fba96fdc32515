// The enumeration lists of the accounting dialog: the stored choice alone until the list gets the focus, then
// every entry of the field (or of the enumeration for its parent's value), in the sorted list when the
// captions already ascend.

#include <string>
#include <utility>
#include <vector>

#include "dialog/account_view.h"
#include "dialog/account_view_ids.h"
#include "dialog/item_data.h"
#include "store/accounting_store.h"

namespace {

// Storage hint per row for InitStorage, which reserves room for all entries plus the blank row.
constexpr UINT kEntryBytes = 256;
// The first row of every list; it has no id, so it stands for no value and never matches a stored
// one.
constexpr char16_t kBlankEntry[] = u" ";

// Item data points into entryIds_, which owns the strings; the blank row gives null.
const std::u16string* EntryId(const CComboBox& list, int index) {
  return reinterpret_cast<const std::u16string*>(list.GetItemData(index));
}

// Whether every caption is not smaller than the one before it.
bool Ascending(const std::vector<std::pair<std::u16string, std::u16string>>& entries) {
  // Empty and one-entry lists count as ascending; captions compare by UTF-16 code units.
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (entries[i].first < entries[i - 1].first) return false;
  }
  return true;
}

}  // namespace

// The row keeps the id pointer, so its string must outlive the row. On a failed add the negative
// index is returned and no data is set.
int CAccountView::AddListEntry(CComboBox& list, const std::u16string& caption, const std::u16string* id) {
  const int index = list.AddString(caption.c_str());
  if (index >= 0) list.SetItemData(index, reinterpret_cast<DWORD_PTR>(id));
  return index;
}

// Before the list has had focus it holds one selected row. That row is either the stored display
// text with the stored value as its id, or, with no display text, the blank row with list index 0.
int CAccountView::ShowStoredEnumValue() {
  std::u16string display;
  displayStore_.GetValue(current_.fieldId, display);
  CComboBox& list = ActiveList();
  if (!display.empty()) {
    std::u16string value;
    valueStore_.GetValue(current_.fieldId, value);
    entryIds_.push_back(std::make_unique<std::u16string>(value));
    AddListEntry(list, display, entryIds_.back().get());
    list.SetCurSel(0);
    ShowWideTextHint(display);
  } else {
    current_.listIndex = 0;
    AddListEntry(list, kBlankEntry, nullptr);
    list.SetCurSel(0);
  }
  return 1;
}

// Too wide for the list's text area (its client width less two edges and a scroll bar), the value is shown
// whole in the box below the list.
int CAccountView::ShowWideTextHint(const std::u16string& text) {
  CComboBox& list = ActiveList();
  SIZE extent{};
  // The text is measured in the list's own font, and the old font is restored before the context
  // is released.
  const HDC dc = ::GetDC(list.GetSafeHwnd());
  const HGDIOBJ previousFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(list.SendMessage(WM_GETFONT)));
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, previousFont);
  ::ReleaseDC(list.GetSafeHwnd(), dc);
  CRect client;
  list.GetClientRect(&client);
  // For example a 200-pixel client area, 2-pixel edges and a 17-pixel scroll bar leave 179 pixels.
  const int room = client.Width() - 2 * GetSystemMetrics(SM_CXEDGE) - GetSystemMetrics(SM_CXVSCROLL);
  if (extent.cx > room) {
    wideTextBox_.SetWindowText(text.c_str());
    wideTextBox_.ShowWindow(SW_SHOW);
  } else {
    wideTextBox_.ShowWindow(SW_HIDE);
  }
  return 1;
}

bool CAccountView::CollectEntries(std::vector<std::pair<std::u16string, std::u16string>>& entries) {
  const std::u16string& caption = current_.caption;
  // A child field takes the entries offered for its parent's value, and a top-level field takes
  // its own node list. Any failed parser call returns false and leaves whatever was read in the
  // vector.
  if (const HTREEITEM parent = fieldTree_.GetParentItem(current_.item)) {
    const std::u16string parentValue = ParentValue(parent);
    int count = 0;
    if (!parser_.GetNumberOfDependsValue_3(caption, parentValue, count)) return false;
    for (int n = 0; n < count; ++n) {
      std::u16string entryCaption, entryId;
      if (!parser_.GetEnumDependsValueFromIndex_3(caption, parentValue, n, entryCaption, entryId)) return false;
      entries.emplace_back(std::move(entryCaption), std::move(entryId));
    }
    return true;
  }
  IXMLDOMNodeListPtr nodes;
  int count = 0;
  if (!parser_.GetListOfNodes_3(caption, nodes, count)) return false;
  for (int n = 0; n < count; ++n) {
    std::u16string entryCaption, entryId;
    if (!parser_.GetValueForNode_3(nodes, n, entryCaption)) return false;
    parser_.GetIDForNode_3(nodes, n, entryId);  // an entry without id stands for no value
    entries.emplace_back(std::move(entryCaption), std::move(entryId));
  }
  return true;
}

void CAccountView::OnSetfocusValueList() {
  std::u16string storedValue;
  valueStore_.GetValue(current_.fieldId, storedValue);
  CComboBox& shownList = ActiveList();
  // Two or more rows mean the full list is already in place.
  if (shownList.GetCount() >= 2) return;

  std::u16string shownText;
  if (shownList.GetCount() == 1) {
    CString text;
    shownList.GetLBText(0, text);
    shownText = text.GetString();
    // The single row is the stored choice. Its text is kept so it can be selected again, and its
    // id strings are released along with it.
    shownList.DeleteString(0);
    entryIds_.clear();
  }

  std::vector<std::pair<std::u16string, std::u16string>> entries;
  BeginWaitCursor();
  const bool collected = CollectEntries(entries);
  EndWaitCursor();
  if (!collected) {
    // The list is left empty and the dialog is marked unusable.
    endCode_ = kUnusable;
    return;
  }

  // Both lists get the same rows, blank first, and share each entry's id string.
  for (CComboBox* list : {&valueList_, &sortedValueList_}) {
    list->ResetContent();
    list->InitStorage(static_cast<int>(entries.size()) + 1, kEntryBytes);
    AddListEntry(*list, kBlankEntry, nullptr);
  }
  for (const auto& [caption, id] : entries) {
    entryIds_.push_back(std::make_unique<std::u16string>(id));
    AddListEntry(valueList_, caption, entryIds_.back().get());
    AddListEntry(sortedValueList_, caption, entryIds_.back().get());
  }

  const bool sorted = Ascending(entries);
  CComboBox& used = sorted ? sortedValueList_ : valueList_;
  CComboBox& unused = sorted ? valueList_ : sortedValueList_;
  unused.ResetContent();
  used.ShowWindow(SW_SHOW);
  unused.ShowWindow(SW_HIDE);
  activeValueList_ = &used;

  int storedIndex = -1;
  // The stored value is matched by id, and an empty stored value skips the search.
  for (int index = 0; index < used.GetCount() && !storedValue.empty(); ++index) {
    const std::u16string* id = EntryId(used, index);
    if (id != nullptr && *id == storedValue) {
      storedIndex = index;
      break;
    }
  }
  if (!storedValue.empty() && storedIndex < 0) {
    // The definition no longer offers the stored value.
    valueStore_.DeleteItem(current_.fieldId);
    displayStore_.DeleteItem(current_.fieldId);
    WriteStoredValues(valueStore_, displayStore_, printer);
  }
  if (storedIndex >= 0) current_.listIndex = storedIndex;
  // The caption shown before focus, found without regard to case by FindStringExact, overrides the
  // stored index. With no such caption, -1 clears the selection.
  const int shownIndex = shownText.empty() ? -1 : used.FindStringExact(-1, shownText.c_str());
  used.SetCurSel(shownIndex);
  if (shownIndex >= 0) current_.listIndex = shownIndex;
  if (sorted) {
    used.SetFocus();
    used.ShowDropDown(TRUE);
  }
}

// Dependent lists are filled the same way; CollectEntries tells them apart by the item's parent.
void CAccountView::OnSetfocusDependentList() { OnSetfocusValueList(); }
