// Apply in the accounting dialog: the edited value of the selected field is taken, checked against the
// field's enumeration or codes, stored in the value and display stores, and shown in the tree.

#include "dialog/account_view.h"
#include "dialog/account_view_ids.h"
#include "dialog/field_kinds.h"
#include "dialog/item_data.h"
#include "dialog/value_checks.h"

namespace {

constexpr UINT kInvalidValueText = 3211;
constexpr UINT kAttentionText = 3057;

constexpr int kEntryFound = 1;

std::u16string FirstLine(const std::u16string& text) { return text.substr(0, text.find_first_of(u"\r\n")); }

}  // namespace

void CAccountView::OnBnClickedApply() {
  ApplyFieldValue();
  GateOk();
}

int CAccountView::ShowInvalidValue(const std::u16string& caption) {
  const std::u16string text = Text(kInvalidValueText) + u" " + caption;
  MessageBox(text.c_str(), Text(kAttentionText).c_str(), MB_OK);
  return 1;
}

// The value the user gave, with the text shown for it. False when there is nothing to apply.
bool CAccountView::TakeEditedValue(std::u16string& value, std::u16string& displayText, bool& emptied) {
  if (current_.editorKind == kEnumEditor) {
    valuesChanged_ = 1;
    CComboBox& list = ActiveList();
    current_.listIndex = list.GetCurSel();
    if (current_.listIndex < 0) return false;
    const auto* id = reinterpret_cast<const std::u16string*>(list.GetItemData(current_.listIndex));
    if (id == nullptr) {
      emptied = true;
      return true;
    }
    CString caption;
    list.GetLBText(current_.listIndex, caption);
    value = *id;
    displayText = caption.GetString();
    return true;
  }
  if (current_.editorId == 0) return false;
  CString edited;
  GetDlgItem(current_.editorId)->GetWindowText(edited);
  std::u16string text = edited.GetString();
  // The editor still shows the stored password's mask: nothing was typed.
  if (current_.editorKind == kPasswordEditor && text == kPasswordMask) return false;
  if (current_.editorKind == kTextEditor) text = FirstLine(text);
  if (text.empty()) {
    if (current_.item == nullptr) return false;
    std::u16string id, stored;
    SplitItemData(ItemDataOf(fieldTree_.GetItemData(current_.item)), id, stored);
    if (stored.empty()) return false;
    valueStore_.DeleteItem(id);
    displayStore_.DeleteItem(id);
    MarkItemUnset(current_.item);
  }
  value = text;
  displayText = text;
  return true;
}

void CAccountView::RejectValue(std::u16string& value) {
  ShowInvalidValue(GetItemCaption(current_.item));
  value.clear();
  valueStore_.DeleteItem(current_.fieldId);
  displayStore_.DeleteItem(current_.fieldId);
  MarkItemUnset(current_.item);
}

// A typed caption becomes the id of its entry; a typed id stands as it is; anything else is refused.
bool CAccountView::CheckEnumerationValue(std::u16string& value) {
  if (current_.editorKind == kTextEditor) {
    std::u16string plain = value;
    CXMLString::UnescapeText(plain);
    if (parser_.TestTextValueFromPredefinedList_3(current_.caption, plain, byCaption) == kEntryFound) {
      IXMLDOMNodeListPtr nodes;
      int count = 0;
      if (parser_.GetListOfNodes_3(current_.caption, nodes, count)) {
        for (int n = 0; n < count; ++n) {
          std::u16string caption, id;
          if (parser_.GetValueForNode_3(nodes, n, caption) && caption == plain) {
            if (parser_.GetIDForNode_3(nodes, n, id)) value = id;
            break;
          }
        }
      }
      return true;
    }
    if (parser_.TestTextValueFromPredefinedList_3(current_.caption, plain, byId) == kEntryFound) return true;
  }
  RejectValue(value);
  return false;
}

bool CAccountView::CheckHashedValue(std::u16string& value) {
  const HTREEITEM parent = fieldTree_.GetParentItem(current_.item);
  const bool admitted = parent != nullptr
                            ? CodeAdmitsForParentValue(parser_, current_.caption, value, ParentValue(parent))
                            : CodeAdmitsWithoutParent(parser_, current_.caption, value);
  if (admitted) return true;
  RejectValue(value);
  return false;
}

void CAccountView::StoreAppliedValue(const std::u16string& value, const std::u16string& displayText,
                                     bool emptied) {
  const HTREEITEM item = current_.item;
  const std::u16string& id = current_.fieldId;
  const std::u16string data = ItemDataText(id, value);
  const auto old = reinterpret_cast<HLOCAL>(fieldTree_.GetItemData(item));
  const bool changed = emptied || ItemDataOf(reinterpret_cast<DWORD_PTR>(old)) != data;
  if (changed) {
    current_.itemData = NewItemDataBlock(data);
    fieldTree_.SetItemData(item, reinterpret_cast<DWORD_PTR>(current_.itemData));
    FreeItemDataBlock(old);
    valueStore_.DeleteItem(id);
    displayStore_.DeleteItem(id);
    if (!value.empty()) valueStore_.SetItem(id, value);
    if (!value.empty() && !displayText.empty()) displayStore_.SetItem(id, displayText);
    valuesChanged_ = 1;
    // The enumerations and codes of the dependent fields follow this value.
    if (fieldTree_.ItemHasChildren(item)) ClearChildValues(item);
  }
  int image = 0, selectedImage = 0;
  fieldTree_.GetItemImage(item, image, selectedImage);
  SetItemImage(item, value.empty() ? ImageWithoutValue(image) : ImageWithValue(image));
  if (current_.editorKind != kPasswordEditor) {
    std::u16string display;
    displayStore_.GetValue(id, display);
    const std::u16string text = display.empty() ? current_.caption : current_.caption + u": " + display;
    fieldTree_.SetItemText(item, text.c_str());
  }
  RecomputeRequiredMissing();
  UpdateStatusIcons();
}

int CAccountView::ApplyFieldValue() {
  if (current_.item == nullptr) return 0;
  std::u16string value, displayText;
  bool emptied = false;
  if (!TakeEditedValue(value, displayText, emptied)) return 0;
  // The stored code's mask is no code to check.
  if (current_.listKind == kHashCheck && value == kPasswordMask) return 0;
  // An empty value removes the stored one; there is nothing to check.
  if (!value.empty()) {
    if (current_.listKind == kEnumCheck && current_.editorKind != kEnumEditor) CheckEnumerationValue(value);
    if (current_.listKind == kHashCheck) CheckHashedValue(value);
  }
  StoreAppliedValue(value, displayText, emptied);
  return 1;
}
