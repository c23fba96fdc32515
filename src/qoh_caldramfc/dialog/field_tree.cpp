// The field tree of the accounting dialog: one item per field of the definition, a dependent field under the
// item of the field it depends on, each with its image and its data (field id and stored value).

#include "dialog/account_view.h"
#include "dialog/account_view_ids.h"
#include "dialog/field_kinds.h"
#include "dialog/item_data.h"
#include "frame/language_texts.h"
#include "store/accounting_store.h"

namespace {

constexpr UINT kNoDataText = 3146;
// Image list built to hold 16 by 16 icons, with no initial capacity, growing by ten images at a
// time.
constexpr int kIconSize = 16;
constexpr int kImageListGrowth = 10;

// The tree's images 0 to 4, in this order.
constexpr int kTreeImageIcons[] = {IDI_ACCOUNT_ON_DEVICE, IDI_ACCOUNT_OPTIONAL, IDI_ACCOUNT_OPTIONAL_SET,
                                   IDI_ACCOUNT_REQUIRED, IDI_ACCOUNT_REQUIRED_SET};
// The field state icon for each image.
constexpr int kStateIcons[] = {IDI_ACCOUNT_STATE_ON_DEVICE, IDI_ACCOUNT_STATE_OPTIONAL,
                               IDI_ACCOUNT_STATE_OPTIONAL_SET, IDI_ACCOUNT_STATE_REQUIRED,
                               IDI_ACCOUNT_STATE_REQUIRED_SET};

}  // namespace

// Reads the field count and, for zero or an unreadable count, shows the no-data state instead of a
// tree. Otherwise it reads each field, adds a root or a dependent item through ItemEdits of both
// stores, and commits those edits once. It then gates OK, expands the tree, selects an item and
// writes the clear list. treeFilled_ is set on both paths.
void CAccountView::FillFieldTree() {
  int count = 0;
  // A failed count read marks the dialog kUnusable and falls into the no-data path below as if the
  // definition had no fields.
  if (!parser_.GetFieldNumbers_3(count, u"field")) {
    endCode_ = kUnusable;
    count = 0;
  }
  if (count == 0) {
    ShowNoDataState();
    treeFilled_ = 1;
    return;
  }
  // The list is created once; a refill reuses it.
  if (imageList_.m_hImageList == nullptr) {
    imageList_.Create(kIconSize, kIconSize, ILC_COLOR8, 0, kImageListGrowth);
  }
  // Icons are added only to an empty list, so a refill keeps image indices 0 to 4 matching
  // kTreeImageIcons instead of appending a second set.
  if (imageList_.GetImageCount() == 0) {
    for (const int icon : kTreeImageIcons) imageList_.Add(LoadIconW(resourceModule_, MAKEINTRESOURCEW(icon)));
    fieldTree_.SetImageList(&imageList_, TVSIL_NORMAL);
  }

  CXMLString clearList;
  // The fields' stored values are read, and those of dependent fields without a parent value cleared, through
  // edits of the two stores: each is read once and written back once, so that the fill stays linear in the
  // fields.
  ItemEdits values(valueStore_);
  ItemEdits displays(displayStore_);
  for (int n = 0; n < count; ++n) {
    // Declared inside the loop, so no text of one field can carry over into the next.
    std::u16string required, caption, dependsField, id, clear, sovanta, type;
    const int read =
        parser_.GetFieldParamByNumber_3(u"field", required, caption, n, dependsField, id, clear, sovanta, type);
    // current_ is reset before the read check, so a field that fails to read leaves no state
    // behind and gets no item.
    ResetCurrentField();
    if (!read) continue;
    if (type == u"password") current_.editorKind = kPasswordEditor;
    // A field marked "clear" is flagged as such, but its id goes into the clear list only when
    // OnClearList accepts it for this print time.
    if (clear == u"clear") {
      current_.clearField = 1;
      if (OnClearList(clear, sovanta, printTime)) clearList.SetItem(id, u"clear");
    }
    if (sovanta == u"yes") current_.sovantaField = 1;
    // A dependent field needs its parent's item to exist already. A field listed before its parent
    // is dropped: in the refresh test, "gone" precedes "acct" and gets no row, while "late" after
    // it does.
    if (!dependsField.empty()) {
      AddDependentFieldItem(dependsField, caption, required, id, type == u"password" ? kPasswordEditor : 0, values,
                            displays);
    } else {
      current_.image = ImageForRequired(required);
      current_.fieldId = id;
      AddFieldItem(caption, values, displays);
    }
  }
  // Each store is written back once, after every field has been read or cleared.
  values.Commit();
  displays.Commit();

  GateOk();
  // After the fill, no field is current.
  ResetCurrentField();
  // Each root item is expanded, together with the first child of each root; deeper levels and
  // later children keep their state.
  for (HTREEITEM item = fieldTree_.GetRootItem(); item; item = fieldTree_.GetNextSiblingItem(item)) {
    fieldTree_.Expand(item, TVE_EXPAND);
    if (const HTREEITEM child = fieldTree_.GetChildItem(item)) fieldTree_.Expand(child, TVE_EXPAND);
  }
  // Only when nothing is selected does the first root item get the selection, so a fill never
  // moves an existing selection.
  if (fieldTree_.GetSelectedItem() == nullptr) fieldTree_.SelectItem(fieldTree_.GetRootItem());
  treeFilled_ = 1;
  WriteClearFieldList(printer, clearList);
}

// Builds the shown text from the display store. Example: caption "Note" with display "n" gives
// "Note: n". A password field, or one with no display, shows its caption alone.
std::u16string CAccountView::ItemText(const std::u16string& caption, const std::u16string& fieldId, bool password,
                                      ItemEdits& displays) const {
  std::u16string display;
  displays.GetValue(fieldId, display);
  if (password || display.empty()) return caption;
  return caption + u": " + display;
}

// Uses current_.fieldId and current_.image, which the caller sets before this call. The item's
// data holds the stored value, and a non-empty value switches the image to its with-value form.
void CAccountView::AddFieldItem(const std::u16string& caption, ItemEdits& values, ItemEdits& displays) {
  const std::u16string text = ItemText(caption, current_.fieldId, current_.editorKind == kPasswordEditor, displays);
  const HTREEITEM item = fieldTree_.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text.c_str(),
                                               current_.image, current_.image, 0, 0, 0, TVI_ROOT, TVI_LAST);
  current_.item = item;
  // emplace keeps an existing entry, so for a duplicate id the first item stays the one found.
  fieldItems_.emplace(current_.fieldId, item);
  std::u16string value;
  values.GetValue(current_.fieldId, value);
  // SetItemValueData returns 1 only for a non-empty value.
  if (SetItemValueData(item, value)) SetItemImage(item, ImageWithValue(current_.image));
}

// The parent item is found by its field id, so a caption that begins with another field's caption cannot
// mislead it.
void CAccountView::AddDependentFieldItem(const std::u16string& parentId, const std::u16string& caption,
                                         const std::u16string& required, const std::u16string& id, int passwordKind,
                                         ItemEdits& values, ItemEdits& displays) {
  // Without a parent item the field gets no item at all.
  const HTREEITEM parent = FindItemByFieldId(parentId);
  if (parent == nullptr) return;
  int image = ImageForRequired(required);
  std::u16string ignoredId, parentValue;
  // The parent's value comes from the data text set when the parent's own item was added, earlier
  // in the fill.
  SplitItemData(ItemDataOf(fieldTree_.GetItemData(parent)), ignoredId, parentValue);
  std::u16string value;
  if (!parentValue.empty()) {
    // The with-value image is used only when the parent has a value and this field's own stored
    // value is non-empty.
    if (values.GetValue(id, value) && !value.empty()) image = ImageWithValue(image);
  } else {
    // A dependent field has no value before its parent has one.
    std::u16string stored, shown;
    // valuesChanged_ is set only when something was actually stored for the id, so that deleting
    // nothing does not count as a change.
    if (values.GetValue(id, stored) || displays.GetValue(id, shown)) valuesChanged_ = 1;
    values.DeleteItem(id);
    displays.DeleteItem(id);
    value.clear();
  }
  // The text is built after the deletion above, so a cleared dependent field shows its caption
  // alone.
  const std::u16string text = ItemText(caption, id, passwordKind == kPasswordEditor, displays);
  const HTREEITEM item = fieldTree_.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text.c_str(), image,
                                               image, 0, 0, 0, parent, TVI_LAST);
  current_.item = item;
  fieldItems_.emplace(id, item);
  // The block belongs to the item and is released through FreeItemData or ClearItemValue.
  fieldTree_.SetItemData(item, reinterpret_cast<DWORD_PTR>(NewItemDataBlock(ItemDataText(id, value))));
  current_.value = value;
}

// The fill's index, not a walk over the tree, so that filling it stays linear in the number of fields. A field
// id that several fields share names the first of them that got an item.
HTREEITEM CAccountView::FindItemByFieldId(const std::u16string& fieldId) const {
  const auto found = fieldItems_.find(fieldId);
  return found == fieldItems_.end() ? nullptr : found->second;
}

// Reads the value straight from valueStore_, not from an edit, for current_.fieldId.
int CAccountView::SetItemValueData(HTREEITEM item) {
  std::u16string value;
  valueStore_.GetValue(current_.fieldId, value);
  return SetItemValueData(item, value);
}

// Replaces the block held in current_.itemData with one built from the current field id and the
// given value, and returns 1 for a non-empty value.
int CAccountView::SetItemValueData(HTREEITEM item, const std::u16string& value) {
  FreeItemDataBlock(current_.itemData);
  current_.itemData = NewItemDataBlock(ItemDataText(current_.fieldId, value));
  current_.value = value;
  fieldTree_.SetItemData(item, reinterpret_cast<DWORD_PTR>(current_.itemData));
  return value.empty() ? 0 : 1;
}

// Strips the ": display" suffix only when all of these hold: the text has ": " past its first
// character, the item's id has a display, and the text ends with that suffix and is longer than
// it. Example: "Account: 42" with display "42" gives "Account". A caption that merely contains ":
// " comes back whole.
std::u16string CAccountView::GetItemCaption(HTREEITEM item) const {
  const std::u16string text(fieldTree_.GetItemText(item));
  const std::size_t separator = text.find(u": ");
  if (separator == std::u16string::npos || separator == 0) return text;
  std::u16string id, value, display;
  SplitItemData(ItemDataOf(fieldTree_.GetItemData(item)), id, value);
  if (id.empty() || !displayStore_.GetValue(id, display)) return text;
  const std::u16string shown = u": " + display;
  if (text.size() > shown.size() && text.ends_with(shown)) return text.substr(0, text.size() - shown.size());
  return text;
}

// Removes the id from both stores. When the item had a value, it swaps the item data for an
// id-only block, and it strips any shown display from the item's text.
void CAccountView::ClearItemValue(HTREEITEM item) {
  std::u16string id, value, display;
  SplitItemData(ItemDataOf(fieldTree_.GetItemData(item)), id, value);
  valueStore_.DeleteItem(id);
  displayStore_.GetValue(id, display);
  displayStore_.DeleteItem(id);
  if (!value.empty()) {
    const auto old = reinterpret_cast<HLOCAL>(fieldTree_.GetItemData(item));
    const HLOCAL block = NewItemDataBlock(id);
    fieldTree_.SetItemData(item, reinterpret_cast<DWORD_PTR>(block));
    // Keeps current_ pointing at the live block rather than the one freed next.
    if (current_.itemData == old) current_.itemData = block;
    FreeItemDataBlock(old);
  }
  if (display.empty()) return;
  const std::u16string text(fieldTree_.GetItemText(item));
  const std::u16string shown = u": " + display;
  if (text.size() > shown.size() && text.ends_with(shown)) {
    fieldTree_.SetItemText(item, text.substr(0, text.size() - shown.size()).c_str());
  }
}

// Walks every descendant depth first. Each one is cleared and set to its without-value image, and
// the status icons are refreshed after each child.
void CAccountView::ClearChildValues(HTREEITEM item) {
  for (HTREEITEM child = fieldTree_.GetChildItem(item); child; child = fieldTree_.GetNextSiblingItem(child)) {
    ClearItemValue(child);
    int image = 0, selectedImage = 0;
    fieldTree_.GetItemImage(child, image, selectedImage);
    SetItemImage(child, ImageWithoutValue(image));
    UpdateStatusIcons();
    ClearChildValues(child);
  }
}

// Returns 1 as soon as any item among start, its later siblings or their subtrees still shows
// kRequiredImage.
int CAccountView::FindMissingRequired(HTREEITEM start) const {
  for (HTREEITEM item = start; item; item = fieldTree_.GetNextSiblingItem(item)) {
    int image = 0, selectedImage = 0;
    fieldTree_.GetItemImage(item, image, selectedImage);
    if (image == kRequiredImage) return 1;
    if (const HTREEITEM child = fieldTree_.GetChildItem(item); child && FindMissingRequired(child)) return 1;
  }
  return 0;
}

void CAccountView::RecomputeRequiredMissing() { requiredMissing_ = FindMissingRequired(fieldTree_.GetRootItem()); }

// OK is only gated when gateOkOnRequired is set; it is then disabled while any required field
// lacks a value.
void CAccountView::GateOk() {
  if (gateOkOnRequired == 0) return;
  GetDlgItem(IDC_ACCOUNT_OK)->EnableWindow(FindMissingRequired(fieldTree_.GetRootItem()) ? FALSE : TRUE);
}

void CAccountView::UpdateStatusIcons() {
  // An image outside 0 to kRequiredSetImage falls back to 0, keeping the index within kStateIcons.
  const int image = current_.image >= 0 && current_.image <= kRequiredSetImage ? current_.image : 0;
  fieldStateIcon_.SetIcon(LoadIconW(resourceModule_, MAKEINTRESOURCEW(kStateIcons[image])));
  // Uses requiredMissing_ as last computed by RecomputeRequiredMissing; it is not recomputed here.
  const int light = requiredMissing_ ? IDI_ACCOUNT_LIGHT_RED : IDI_ACCOUNT_LIGHT_GREEN;
  statusLight_.SetIcon(LoadIconW(resourceModule_, MAKEINTRESOURCEW(light)));
}

void CAccountView::SetItemImage(HTREEITEM item, int image) {
  fieldTree_.SetItemImage(item, image, image);
  // Keeps current_.image in step when the changed item is the current one.
  if (item == current_.item) current_.image = image;
}

void CAccountView::MarkItemUnset(HTREEITEM item) {
  int image = 0, selectedImage = 0;
  fieldTree_.GetItemImage(item, image, selectedImage);
  SetItemImage(item, ImageWithoutValue(image));
  UpdateStatusIcons();
}

// Frees the blocks of start, its later siblings and all their subtrees. Each item's data is set to
// 0, so a later ItemDataOf reads empty, and current_.itemData is nulled when it pointed at a freed
// block.
void CAccountView::FreeItemData(HTREEITEM start) {
  for (HTREEITEM item = start; item; item = fieldTree_.GetNextSiblingItem(item)) {
    const auto block = reinterpret_cast<HLOCAL>(fieldTree_.GetItemData(item));
    if (block == current_.itemData) current_.itemData = nullptr;
    FreeItemDataBlock(block);
    fieldTree_.SetItemData(item, 0);
    FreeItemData(fieldTree_.GetChildItem(item));
  }
}

void CAccountView::WriteMissingFlag() {
  // Writes 1 while any required field lacks a value, otherwise 0.
  WriteValuesClearedFlag(printer, FindMissingRequired(fieldTree_.GetRootItem()) ? 1 : 0);
}

// Disables Cancel and Browse and hides the field controls, leaving the notice in their place.
void CAccountView::ShowNoDataState() {
  GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
  GetDlgItem(IDC_ACCOUNT_BROWSE)->EnableWindow(FALSE);
  for (const int id : {IDC_ACCOUNT_VALUE_FRAME, IDC_ACCOUNT_STATUS_FRAME, IDC_ACCOUNT_STATUS_TEXT,
                       IDC_ACCOUNT_STATUS_LIGHT, IDC_ACCOUNT_FIELD_STATE, IDC_ACCOUNT_FIELD_TREE,
                       IDC_ACCOUNT_WIDE_TEXT, IDC_ACCOUNT_APPLY}) {
    GetDlgItem(id)->ShowWindow(SW_HIDE);
  }
  const std::u16string notice = LoadTextById(kNoDataText, nullptr, language, printer);
  // An empty notice text leaves the control's existing text in place.
  if (!notice.empty()) SetDlgItemText(IDC_ACCOUNT_NO_DATA, notice.c_str());
  GetDlgItem(IDC_ACCOUNT_NO_DATA)->ShowWindow(SW_SHOW);
}
