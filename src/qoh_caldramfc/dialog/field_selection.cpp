// The value area of the accounting dialog: what a selected field shows (its editor with the stored value, or
// the hint that says why it cannot be edited here).

#include "dialog/account_view.h"
#include "dialog/account_view_ids.h"
#include "dialog/field_kinds.h"
#include "dialog/item_data.h"
#include "frame/language_texts.h"
#include "store/accounting_store.h"
#include "translated_format.h"

namespace {

constexpr UINT kDefineParentFirstText = 3205;
constexpr UINT kUserNameFieldText = 3326;

// Every editor and hint of the value area; HideEditors hides them all so that each selection shows
// only the ones it picks.
constexpr int kEditorsAndHints[] = {IDC_ACCOUNT_TEXT_AREA,   IDC_ACCOUNT_PASSWORD_EDITOR, IDC_ACCOUNT_TEXT_EDITOR,
                                    IDC_ACCOUNT_VALUE_LIST,  IDC_ACCOUNT_SORTED_LIST,     IDC_ACCOUNT_PARENT_HINT,
                                    IDC_ACCOUNT_ON_DEVICE_HINT, IDC_ACCOUNT_PRINT_TIME_HINT, IDC_ACCOUNT_WIDE_TEXT};

// Shown on every selection, even one that then ends with a hint.
constexpr int kValueAreaFrames[] = {IDC_ACCOUNT_APPLY, IDC_ACCOUNT_VALUE_FRAME, IDC_ACCOUNT_STATUS_FRAME,
                                    IDC_ACCOUNT_STATUS_TEXT, IDC_ACCOUNT_STATUS_LIGHT};

// A translated text with one insert: in place of its "%s", else after it.
std::u16string WithInsert(const std::u16string& text, const std::u16string& insert) {
  // Without "%s" the insert is appended directly, with no space: "Define:" and "Cost" give
  // "Define:Cost".
  if (text.find(u"%s") == std::u16string::npos) return text + insert;
  return FormatTranslatedText(text, {insert});
}

}  // namespace

int CAccountView::HideEditors() {
  for (const int id : kEditorsAndHints) GetDlgItem(id)->ShowWindow(SW_HIDE);
  return 1;
}

CComboBox& CAccountView::ActiveList() { return *activeValueList_; }

void CAccountView::EmptyActiveList() {
  ActiveList().ResetContent();
  // The ids go with the entries, so no entry's data points at a released id.
  entryIds_.clear();
}

int CAccountView::ResetCurrentField() {
  if (current_.editorKind == kEnumEditor) EmptyActiveList();
  const int image = current_.image;
  // Everything but the image is reset; the image stays until the next selection reads its item's
  // image.
  current_ = CurrentField{};
  current_.image = image;
  return 1;
}

// The controlling value is the parent's value as the parent shows it: the enumerations and codes of a
// dependent field are keyed by what the user sees (an entry's caption, not its id).
std::u16string CAccountView::ParentValue(HTREEITEM parent) const {
  std::u16string id, value, display;
  SplitItemData(ItemDataOf(fieldTree_.GetItemData(parent)), id, value);
  // The stored value itself is returned when there is no display text, and also when the value is
  // empty.
  if (!value.empty() && displayStore_.GetValue(id, display) && !display.empty()) return display;
  return value;
}

void CAccountView::OnSelchangedFieldTree(NMHDR* header, LRESULT* result) {
  *result = 0;
  // EmptyTree sets this flag while it deletes items, so the selection changes that causes are
  // ignored.
  if (ignoreSelection_ != 0) return;
  RecomputeRequiredMissing();
  // On leaving a field with gateOkOnRequired set, OK is enabled only when no required field is
  // missing, and the cleared flag is written to match.
  if (current_.selected != 0) {
    ResetCurrentField();
    RecomputeRequiredMissing();
    if (gateOkOnRequired != 0) {
      GetDlgItem(IDC_ACCOUNT_OK)->EnableWindow(requiredMissing_ ? FALSE : TRUE);
      WriteValuesClearedFlag(printer, requiredMissing_ ? 1 : 0);
    }
  }
  HideEditors();
  for (const int id : kValueAreaFrames) GetDlgItem(id)->ShowWindow(SW_SHOW);
  // Each selection starts from the unsorted list.
  activeValueList_ = &valueList_;

  const HTREEITEM item = reinterpret_cast<NMTREEVIEWW*>(header)->itemNew.hItem;
  if (item == nullptr) return;
  current_.item = item;
  const std::u16string caption = GetItemCaption(item);
  captionLabel_.SetWindowText(caption.c_str());
  current_.selected = IDC_ACCOUNT_FIELD_TREE;
  current_.itemData = reinterpret_cast<HLOCAL>(fieldTree_.GetItemData(item));
  int selectedImage = 0;
  // The image read here is the one the item had before this selection; it decides the on-device
  // case below.
  fieldTree_.GetItemImage(item, current_.image, selectedImage);
  UpdateStatusIcons();

  std::u16string type, id, metadataType, dependsField, clear, sovanta;
  // The field is found by its caption; a caption missing from the definition marks the dialog
  // unusable, and OK then passes that as the end code.
  if (!parser_.GetFieldValueByName_3(caption, type, id, metadataType, dependsField, clear, sovanta)) {
    endCode_ = kUnusable;
    return;
  }

  if (const HTREEITEM parent = fieldTree_.GetParentItem(item)) {
    const std::u16string parentData = ItemDataOf(fieldTree_.GetItemData(parent));
    // A parent item without data leaves the value area with no editor shown.
    if (parentData.empty()) return;
    std::u16string parentId, parentValue;
    SplitItemData(parentData, parentId, parentValue);
    // A dependent field needs its parent's value first, unless its value is defined on the
    // printer.
    if (parentValue.empty() && current_.image != kOnDeviceImage) {
      const std::u16string hint = WithInsert(Text(kDefineParentFirstText), GetItemCaption(parent));
      SetDlgItemText(IDC_ACCOUNT_PARENT_HINT, hint.c_str());
      GetDlgItem(IDC_ACCOUNT_PARENT_HINT)->ShowWindow(SW_SHOW);
      GetDlgItem(IDC_ACCOUNT_APPLY)->ShowWindow(SW_HIDE);
      return;
    }
  }

  current_.caption = caption;
  current_.fieldId = id;
  current_.clearField = clear == u"clear" ? 1 : 0;
  current_.sovantaField = sovanta == u"yes" ? 1 : 0;
  fieldTree_.GetItemImage(item, current_.image, selectedImage);
  current_.editorKind = EditorKindOf(type);
  current_.listKind = CheckKindOf(metadataType);

  int stored = 0;
  switch (current_.editorKind) {
    case kEnumEditor:
      current_.editorId = IDC_ACCOUNT_VALUE_LIST;
      ShowStoredEnumValue();
      // An enum field counts as stored when the list's first entry has nonzero data.
      stored = ActiveList().GetCount() > 0 && ActiveList().GetItemData(0) != 0 ? 1 : 0;
      break;
    case kPasswordEditor:
      current_.editorId = IDC_ACCOUNT_PASSWORD_EDITOR;
      ShowPasswordEditor(stored);
      break;
    case kTextAreaEditor:
      current_.editorId = IDC_ACCOUNT_TEXT_AREA;
      ShowTextEditor(current_.editorId, stored, item, false);
      break;
    // Text fields and unknown types both use the single-line editor; with an enum check it shows
    // the display text in place of the stored value.
    default:
      current_.editorId = IDC_ACCOUNT_TEXT_EDITOR;
      ShowTextEditor(current_.editorId, stored, item, current_.listKind == kEnumCheck);
      break;
  }
  CWnd* editor = GetDlgItem(current_.editorId);
  CWnd* apply = GetDlgItem(IDC_ACCOUNT_APPLY);

  if (current_.image != kOnDeviceImage) {
    // Outside print time, a field that is cleared after every job gets the print-time hint in
    // place of its editor.
    if (printTime != 0 || current_.clearField == 0) {
      editor->ShowWindow(SW_SHOW);
    } else {
      // Fields for one job are entered at print time only.
      GetDlgItem(IDC_ACCOUNT_PRINT_TIME_HINT)->ShowWindow(SW_SHOW);
      apply->ShowWindow(SW_HIDE);
    }
  } else {
    GetDlgItem(IDC_ACCOUNT_ON_DEVICE_HINT)->ShowWindow(SW_SHOW);
    apply->ShowWindow(SW_HIDE);
  }

  if (current_.sovantaField == 0) {
    editor->EnableWindow(TRUE);
    apply->EnableWindow(TRUE);
  } else if (current_.clearField == 0 || printTime != 0) {
    std::u16string display;
    if (displayStore_.GetValue(current_.fieldId, display)) {
      // The sovanta mode's value stands as it is shown.
      editor->EnableWindow(FALSE);
      valuesChanged_ = 1;
      OnBnClickedApply();
    } else {
      HideEditors();
      GetDlgItem(IDC_ACCOUNT_ON_DEVICE_HINT)->ShowWindow(SW_SHOW);
      const std::u16string text = Text(kUserNameFieldText);
      if (!text.empty()) SetDlgItemText(IDC_ACCOUNT_ON_DEVICE_HINT, WithInsert(text, userName).c_str());
    }
    apply->EnableWindow(FALSE);
  }

  // The item's image is switched to its with-value form, for example 1 to 2 or 3 to 4.
  if (stored != 0) {
    SetItemImage(item, ImageWithValue(current_.image));
    UpdateStatusIcons();
  }
}

int CAccountView::ShowTextEditor(int editorId, int& stored, HTREEITEM item, bool showDisplayText) {
  CWnd* editor = GetDlgItem(editorId);
  editor->SetWindowText(u"");
  // SetItemValueData answers 1 when the item has a stored value.
  stored = SetItemValueData(item);
  std::u16string id, value;
  SplitItemData(ItemDataOf(fieldTree_.GetItemData(item)), id, value);
  // For enum-checked text the display text is shown in place of the stored value.
  if (showDisplayText && !value.empty()) {
    std::u16string display;
    displayStore_.GetValue(id, display);
    value = display;
  }
  if (!value.empty()) {
    editor->SetWindowText(value.c_str());
    stored = 1;
  }
  // The required-missing state and the icons are refreshed only when a value is stored.
  if (stored != 0) {
    SetItemImage(item, ImageWithValue(current_.image));
    RecomputeRequiredMissing();
    UpdateStatusIcons();
  }
  return 1;
}

int CAccountView::ShowPasswordEditor(int& stored) {
  stored = SetItemValueData(current_.item);
  std::u16string id, value;
  SplitItemData(ItemDataOf(fieldTree_.GetItemData(current_.item)), id, value);
  if (!value.empty() || stored != 0) {
    SetItemImage(current_.item, ImageWithValue(current_.image));
    RecomputeRequiredMissing();
    UpdateStatusIcons();
    // The mask stands for the stored password; the password itself is not put into the editor.
    passwordEditor_.SetWindowText(std::u16string(kPasswordMask).c_str());
  } else {
    passwordEditor_.SetWindowText(u"");
  }
  return 1;
}
