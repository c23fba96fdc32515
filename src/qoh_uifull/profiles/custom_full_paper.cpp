/*
 * Lets the user create, name, delete, import and export custom page sizes, shown in a tree with a
 * shared root and a local root whose children are the saved sizes. OnInitDialog reads both lists
 * from the printer's registry store into two fixed-capacity arrays, probes whether the shared list
 * is writable, and builds the tree; from then on the tree, not the arrays, holds the lists. Each
 * entry item owns a heap CustomSizeRecord through its item data. AddEntryItem creates that record,
 * and OnDelete or FreeEntryRecords (called from OnDestroy) frees it; the roots carry only 0 or 1
 * to tell them apart. Saving, replacing and deleting set m_modified. OnOK then writes the local
 * list, and the shared one when it is writable, before closing.
 */
#include "profiles/custom_full_paper.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "entry/help_display.h"
#include "entry/printer_helpers.h"
#include "entry/translated_string.h"
#include "profiles/custom_full_paper_ids.h"
#include "profiles/custom_size_list_file.h"
#include "profiles/custom_size_warnings.h"
#include "profiles/profile_store_error.h"
#include "settings/debug_trace.h"
#include "settings/registry_operations.h"
#include "sheet/page_size_embedded.h"
#include "translated_format.h"

namespace {

// These are string ids passed to Text, which loads each one in the devMode's language.
constexpr UINT kTitleText = 3101;        // "Custom size"
constexpr UINT kSharedRootText = 3327;   // "Shared page sizes"
constexpr UINT kLocalRootText = 3328;    // "Local page sizes for %s"
constexpr UINT kSourceLabelText = 6467;  // "Create a size from"
constexpr UINT kLandscapeText = 3355;
constexpr UINT kAttentionText = 3057;
constexpr UINT kLocalFullText = 6461;
constexpr UINT kSharedFullText = 7486;
constexpr UINT kWarningText = 11000;
constexpr UINT kNameExistsText = 6456;
constexpr UINT kErrorText = 3141;

// The roots are told apart by their item data.
constexpr DWORD_PTR kSharedRootData = 1;
constexpr DWORD_PTR kLocalRootData = 0;

// The tree's images, in the order of its image list.
constexpr int kEntryImage = 0;
constexpr int kClosedPadlockImage = 1;
constexpr int kOpenPadlockImage = 2;
// The model whose padlocks are icons rather than bitmaps.
constexpr std::int32_t kIconPadlockModel = 21;

// Used both as the edit's text limit in OnInitDialog and by DDV_MaxChars in DoDataExchange.
constexpr int kNameChars = 31;

struct ControlText {
  int control;
  UINT textId;
};
// Each row's translation replaces the control's template text only when it loads as non-empty.
constexpr ControlText kControlTexts[] = {
    {IDC_CUSTOM_WIDTH_LABEL, 3098},     {IDC_CUSTOM_LENGTH_LABEL, 3099},     {IDC_CUSTOM_WIDTH_MM_UNIT, 3058},
    {IDC_CUSTOM_WIDTH_INCH_UNIT, 6181}, {IDC_CUSTOM_LENGTH_MM_UNIT, 3058},   {IDC_CUSTOM_LENGTH_INCH_UNIT, 6181},
    {IDC_CUSTOM_NAME_LABEL, 3102},      {IDC_CUSTOM_SAVE_SHARED, 3294},      {IDC_CUSTOM_SAVE_LOCAL, 3293},
    {IDC_CUSTOM_DELETE, 3106},          {IDOK, 3104},                        {IDC_CUSTOM_IMPORT, 3121},
    {IDC_CUSTOM_EXPORT_ALL, 6468},      {IDC_CUSTOM_SOURCE_LABEL, 6467},
};

constexpr ControlHelpRow kHelpRows[] = {
    {IDC_CUSTOM_WIDTH_MM, u"M026376"},      {IDC_CUSTOM_LENGTH_MM, u"M026376"},
    {IDC_CUSTOM_WIDTH_MM_MIN, u"M026376"},  {IDC_CUSTOM_WIDTH_MM_MAX, u"M026376"},
    {IDC_CUSTOM_LENGTH_MM_MIN, u"M026376"}, {IDC_CUSTOM_LENGTH_MM_MAX, u"M026376"},
    {IDC_CUSTOM_NAME, u"M026379"},          {IDC_CUSTOM_SOURCE, u"M026377"},
    {IDC_CUSTOM_SAVE_LOCAL, u"M026246"},    {IDC_CUSTOM_SAVE_SHARED, u"M026246"},
    {IDC_CUSTOM_TREE, u"M026378"},          {IDC_CUSTOM_DELETE, u"M026380"},
    {IDC_CUSTOM_IMPORT, u"M094958"},        {IDC_CUSTOM_EXPORT_ALL, u"M094958"},
    {0, u""},
};
// The count includes the closing {0, u""} row, 15 rows in all.
constexpr int kHelpRowCount = static_cast<int>(std::size(kHelpRows));

}  // namespace

// IDOK has no entry here; CDialog routes it to the OnOK override below.
BEGIN_MESSAGE_MAP(CCustomFullPaper, CDialog)
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_CUSTOM_DELETE, &CCustomFullPaper::OnDelete)
  ON_BN_CLICKED(IDC_CUSTOM_SAVE_LOCAL, &CCustomFullPaper::OnSaveLocal)
  ON_BN_CLICKED(IDC_CUSTOM_EXPORT_ALL, &CCustomFullPaper::OnExportAll)
  ON_BN_CLICKED(IDC_CUSTOM_IMPORT, &CCustomFullPaper::OnImport)
  ON_WM_CONTEXTMENU()
  ON_WM_HELPINFO()
  ON_CBN_SELCHANGE(IDC_CUSTOM_SOURCE, &CCustomFullPaper::OnSelectSource)
  ON_EN_CHANGE(IDC_CUSTOM_LENGTH_MM, &CCustomFullPaper::OnChangeLengthMm)
  ON_EN_CHANGE(IDC_CUSTOM_WIDTH_MM, &CCustomFullPaper::OnChangeWidthMm)
  ON_EN_KILLFOCUS(IDC_CUSTOM_WIDTH_MM, &CCustomFullPaper::OnKillFocusWidthMm)
  ON_EN_KILLFOCUS(IDC_CUSTOM_LENGTH_MM, &CCustomFullPaper::OnKillFocusLengthMm)
  ON_EN_CHANGE(IDC_CUSTOM_NAME, &CCustomFullPaper::OnChangeName)
  ON_BN_CLICKED(IDC_CUSTOM_SAVE_SHARED, &CCustomFullPaper::OnSaveShared)
  ON_NOTIFY(TVN_SELCHANGEDW, IDC_CUSTOM_TREE, &CCustomFullPaper::OnTreeSelChanged)
  ON_NOTIFY(UDN_DELTAPOS, IDC_CUSTOM_WIDTH_INCH_SPIN, &CCustomFullPaper::OnDeltaPosWidthInch)
  ON_NOTIFY(UDN_DELTAPOS, IDC_CUSTOM_LENGTH_INCH_SPIN, &CCustomFullPaper::OnDeltaPosLengthInch)
  ON_EN_CHANGE(IDC_CUSTOM_LENGTH_INCH, &CCustomFullPaper::OnChangeLengthInch)
  ON_EN_CHANGE(IDC_CUSTOM_WIDTH_INCH, &CCustomFullPaper::OnChangeWidthInch)
  ON_EN_KILLFOCUS(IDC_CUSTOM_WIDTH_INCH, &CCustomFullPaper::OnKillFocusWidthInch)
  ON_EN_KILLFOCUS(IDC_CUSTOM_LENGTH_INCH, &CCustomFullPaper::OnKillFocusLengthInch)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_CAPTURECHANGED()
  ON_WM_TIMER()
  ON_NOTIFY(TVN_BEGINDRAGW, IDC_CUSTOM_TREE, &CCustomFullPaper::OnBeginDrag)
END_MESSAGE_MAP()

CCustomFullPaper::CCustomFullPaper(CWnd* parent)
    : CDialog(IDD_CUSTOM_FULL_PAPER, parent),
      m_sharedSizes(std::make_unique<CustomSizeEntry[]>(kCustomSizeCapacity)),
      m_localSizes(std::make_unique<CustomSizeEntry[]>(kCustomSizeCapacity)) {}

CCustomFullPaper::~CCustomFullPaper() = default;

void CCustomFullPaper::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_CUSTOM_TREE, m_tree);
  DDX_Control(exchange, IDC_CUSTOM_SOURCE, m_source);
  DDX_Control(exchange, IDC_CUSTOM_LENGTH_MM_SPIN, m_lengthSpin);
  DDX_Control(exchange, IDC_CUSTOM_WIDTH_MM_SPIN, m_widthSpin);
  DDX_Text(exchange, IDC_CUSTOM_NAME, m_name);
  // During UpdateData, DDX_Text copies the name edit to m_name and DDV_MaxChars checks it against
  // kNameChars.
  DDV_MaxChars(exchange, m_name, kNameChars);
}

// Loads a translated string in the language of the printer's devMode. TranslateControls treats an
// empty result as missing and keeps the template text.
CString CCustomFullPaper::Text(UINT textId) {
  CString text;
  LoadTranslatedString(text, textId, context->devMode->LanguageIndex, context->printer, &context->languageModule);
  return text;
}

BOOL CCustomFullPaper::OnInitDialog() {
  DebugTrace("----->CCustomFullPaper::OnInitDialog call");
  CDialog::OnInitDialog();
  SendDlgItemMessage(IDC_CUSTOM_NAME, EM_LIMITTEXT, kNameChars);
  // m_metric comes from the devMode's UnitsMM and is later passed to IsWithinCustomSizeBounds.
  m_metric = context->devMode->UnitsMM;
  TranslateControls();
  {
    // Rewriting the current count is the test of write access that changes nothing.
    CRegistryOperations store(context->printer);
    const std::int32_t count = store.GetSharedCustomSizeCount();
    m_canEditShared = store.WritePrinterValue(u"DB2E", &count, REG_DWORD, sizeof count);
  }
  // Must follow the write probe and precede FillSizeTree. The tree iterates the counts this sets,
  // and the shared root's padlock depends on m_canEditShared.
  LoadCustomSizeLists(m_sharedSizes.get(), m_localSizes.get());
  SetButtonStates(false, false, false);
  SetUpSizeFields();
  FillSizeTree(m_sharedSizes.get(), m_localSizes.get());
  UpdateExportButton();
  HTREEITEM root = m_tree.GetRootItem();
  ExpandRootItems(&root);
  SetDlgItemText(IDC_CUSTOM_SOURCE_LABEL, Text(kSourceLabelText));
  ShowMinimumSize();
  FillSourceList();
  SendMessage(WM_SETICON, ICON_BIG,
              reinterpret_cast<LPARAM>(LoadIconW(context->moduleInstance, MAKEINTRESOURCEW(IDI_CUSTOM_SIZE_DIALOG))));
  // Set only after every field and list is filled.
  m_fieldsReady = true;
  GetDlgItem(IDC_CUSTOM_NAME)->SetFocus();
  return TRUE;
}

void CCustomFullPaper::TranslateControls() {
  const CString title = Text(kTitleText);
  if (!title.IsEmpty()) SetWindowText(title);
  for (const ControlText& row : kControlTexts) {
    const CString text = Text(row.textId);
    if (!text.IsEmpty()) SetDlgItemText(row.control, text);
  }
}

void CCustomFullPaper::LoadCustomSizeLists(CustomSizeEntry* shared, CustomSizeEntry* local) {
  CRegistryOperations store(context->printer);
  store.context = context->description;
  // The clamp keeps a negative or oversized count from the store between 0 and
  // kCustomSizeCapacity, the arrays' size, so FillSizeTree never reads past them; a count of -1
  // becomes 0.
  m_sharedCount = std::clamp(store.ReadSharedCustomSizes(1, shared), 0, kCustomSizeCapacity);
  m_localCount = std::clamp(store.ReadLocalCustomSizes(1, local), 0, kCustomSizeCapacity);
  m_totalCount = m_sharedCount + m_localCount;
}

void CCustomFullPaper::CreateImageList() {
  m_images = std::make_unique<CImageList>();
  // 16 by 16 images in 4-bit colour, starting empty and growing by 10.
  m_images->Create(16, 16, ILC_COLOR4, 0, 10);
  HINSTANCE module = context->moduleInstance;
  const auto icon = [&](int id) { return LoadIconW(module, MAKEINTRESOURCEW(id)); };
  m_images->Add(icon(IDI_CUSTOM_SIZE_ITEM));
  // Model 21 gets its padlocks as icons; every other model loads them as bitmaps.
  if (context->description->DrVer == kIconPadlockModel) {
    m_images->Add(icon(IDI_CUSTOM_PADLOCK_CLOSED));
    m_images->Add(icon(IDI_CUSTOM_PADLOCK_OPEN));
  } else {
    for (const int id : {IDB_CUSTOM_PADLOCK_CLOSED, IDB_CUSTOM_PADLOCK_OPEN}) {
      CBitmap bitmap;
      // Add copies the bitmap into the list, so the attached CBitmap may free its own when each
      // pass ends.
      bitmap.Attach(LoadBitmapW(module, MAKEINTRESOURCEW(id)));
      m_images->Add(&bitmap, nullptr);
    }
    m_images->Add(icon(IDI_CUSTOM_SIZE_ITEM));
  }
  m_tree.SetImageList(m_images.get(), TVSIL_NORMAL);
}

void CCustomFullPaper::FillSizeTree(const CustomSizeEntry* shared, const CustomSizeEntry* local) {
  CreateImageList();
  // An open padlock marks the shared list as writable; the local root always shows the open one.
  const int sharedImage = m_canEditShared ? kOpenPadlockImage : kClosedPadlockImage;
  m_sharedRoot = m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, Text(kSharedRootText),
                                   sharedImage, sharedImage, 0, 0, kSharedRootData, TVI_ROOT, TVI_LAST);
  CString user;
  GetEndUserNameText(context->printer, user);
  // The local root's text gets the end user's name and a trailing space, which WarnNameInList
  // strips again.
  const std::u16string localText =
      FormatTranslatedText(std::u16string_view(Text(kLocalRootText)), {std::u16string_view(user)}) + u" ";
  m_localRoot = m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, localText.c_str(),
                                  kOpenPadlockImage, kOpenPadlockImage, 0, 0, kLocalRootData, TVI_ROOT, TVI_LAST);
  // A record that could not be read has no name: it is not shown and not written back.
  for (int i = 0; i < m_sharedCount; ++i) {
    if (!shared[i].name.empty()) AddEntryItem(m_sharedRoot, ToCustomSizeRecord(shared[i]));
  }
  for (int i = 0; i < m_localCount; ++i) {
    if (!local[i].name.empty()) AddEntryItem(m_localRoot, ToCustomSizeRecord(local[i]));
  }
  // Resets the counts to the tree's actual children, so skipped records no longer count: 3 shared
  // records with one nameless give m_sharedCount 2.
  RecountEntries();
}

HTREEITEM CCustomFullPaper::AddEntryItem(HTREEITEM root, const CustomSizeRecord& record) {
  // The tree gets its own copy made from the given record, so the caller keeps ownership of the
  // record it passed.
  auto owned = MakeCustomSizeRecord(FromCustomSizeRecord(record));
  if (!owned) return nullptr;
  const std::u16string name = RecordName(record);
  const HTREEITEM item =
      m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, name.c_str(), kEntryImage,
                        kEntryImage, 0, 0, reinterpret_cast<LPARAM>(owned.get()), root, TVI_LAST);
  // Ownership passes to the tree only when the item exists. If InsertItem fails, the owning
  // pointer frees the copy and null is returned.
  if (item) owned.release();
  return item;
}

CustomSizeRecord* CCustomFullPaper::RecordOf(const CTreeCtrl& tree, HTREEITEM item) {
  // For a root this yields 0 or 1 rather than a record, so callers make sure the item has a parent
  // before dereferencing the result.
  return reinterpret_cast<CustomSizeRecord*>(tree.GetItemData(item));
}

bool CCustomFullPaper::IsSharedItem(HTREEITEM item) const {
  // A root has no parent and so counts as not shared.
  const HTREEITEM root = m_tree.GetParentItem(item);
  return root && m_tree.GetItemData(root) == kSharedRootData;
}

void CCustomFullPaper::RecountEntries() {
  const auto children = [&](HTREEITEM root) {
    int count = 0;
    for (HTREEITEM child = m_tree.GetChildItem(root); child; child = m_tree.GetNextSiblingItem(child)) ++count;
    return count;
  };
  m_sharedCount = children(m_sharedRoot);
  m_localCount = children(m_localRoot);
  m_totalCount = m_sharedCount + m_localCount;
}

// Expands the given root and every later sibling root, each with its first child. *item is left on
// the last root visited, so starting from the local root expands only that root.
void CCustomFullPaper::ExpandRootItems(HTREEITEM* item) {
  if (!item) return;
  for (HTREEITEM root = *item; root; root = m_tree.GetNextSiblingItem(root)) {
    *item = root;
    m_tree.Expand(root, TVE_EXPAND);
    if (const HTREEITEM first = m_tree.GetChildItem(root)) m_tree.Expand(first, TVE_EXPAND);
  }
}

// Finds the first child of root whose record name equals the given record's exactly, copying out
// the record and its item when asked. Returns 1 if found, 0 otherwise, and 0 for a null record.
int CCustomFullPaper::FindEntryInList(HTREEITEM root, const CustomSizeRecord* record, CustomSizeRecord* found,
                                      HTREEITEM* foundItem) {
  if (!record) return 0;
  const std::u16string name = RecordName(*record);
  for (HTREEITEM child = m_tree.GetChildItem(root); child; child = m_tree.GetNextSiblingItem(child)) {
    const CustomSizeRecord* own = RecordOf(m_tree, child);
    if (!own || RecordName(*own) != name) continue;
    if (found) *found = *own;
    if (foundItem) *foundItem = child;
    return 1;
  }
  return 0;
}

// Replaces the item's sizes and flag word but keeps its name, marks the lists modified and selects
// the item. Returns 0 when either record is missing.
int CCustomFullPaper::UpdateEntryItem(HTREEITEM item, const CustomSizeRecord* record) {
  CustomSizeRecord* own = item ? RecordOf(m_tree, item) : nullptr;
  if (!own || !record) return 0;
  m_modified = 1;
  own->length = record->length;
  own->width = record->width;
  own->lengthInch = record->lengthInch;
  own->widthInch = record->widthInch;
  own->flagWord = record->flagWord;
  m_tree.SelectItem(item);
  return 1;
}

int CCustomFullPaper::IsEntryWithinLimits(const CustomSizeRecord* record) {
  return record ? IsWithinCustomSizeBounds(*record, m_limits, m_metric) : 0;
}

// Appends to the local list without looking for a same-named entry or checking the capacity;
// WriteList later writes at most kCustomSizeCapacity of them.
int CCustomFullPaper::AddLocalEntry(const CustomSizeRecord* record) {
  if (!record || !AddEntryItem(m_localRoot, *record)) return 0;
  m_modified = 1;
  RecountEntries();
  return 1;
}

void CCustomFullPaper::UpdateExportButton() {
  // Export is enabled while either list holds at least one entry.
  GetDlgItem(IDC_CUSTOM_EXPORT_ALL)->EnableWindow(m_totalCount != 0);
}

void CCustomFullPaper::SetButtonStates(bool saveShared, bool saveLocal, bool remove) {
  GetDlgItem(IDC_CUSTOM_SAVE_SHARED)->EnableWindow(saveShared);
  GetDlgItem(IDC_CUSTOM_SAVE_LOCAL)->EnableWindow(saveLocal);
  GetDlgItem(IDC_CUSTOM_DELETE)->EnableWindow(remove);
}

void CCustomFullPaper::OnChangeName() {
  CString typed;
  GetDlgItemText(IDC_CUSTOM_NAME, typed);
  if (typed.IsEmpty()) {
    SetButtonStates(false, false, false);
    return;
  }
  CustomSizeEntry named;
  // A record carrying only the typed name is enough for FindEntryInList, which compares names
  // alone.
  named.name = std::u16string(typed);
  const CustomSizeRecord record = ToCustomSizeRecord(named);
  const bool editShared = m_canEditShared != 0;
  // The shared list is searched first, so a name found in both lists gets the shared buttons. A
  // shared name can be saved over and deleted only if that list is writable. A local name enables
  // Save Local and Delete. A new name enables Save Local, plus Save Shared when writable.
  if (FindEntryInList(m_sharedRoot, &record, nullptr, nullptr)) {
    SetButtonStates(editShared, false, editShared);
  } else if (FindEntryInList(m_localRoot, &record, nullptr, nullptr)) {
    SetButtonStates(false, true, true);
  } else {
    SetButtonStates(editShared, true, false);
  }
}

void CCustomFullPaper::OnTreeSelChanged(NMHDR* notice, LRESULT* result) {
  *result = 0;
  EndSourceMode();
  const HTREEITEM item = reinterpret_cast<NMTREEVIEWW*>(notice)->itemNew.hItem;
  CustomSizeRecord* record = item ? RecordOf(m_tree, item) : nullptr;
  // For a root or an item without a record, only Delete changes: it is disabled.
  if (!item || !m_tree.GetParentItem(item) || !record) {
    GetDlgItem(IDC_CUSTOM_DELETE)->EnableWindow(FALSE);
    return;
  }
  SelectCustomSource();
  const std::u16string name = RecordName(*record);
  // Setting the name fires OnChangeName for the edit. The button states below are set after it, so
  // they are the ones that stay.
  SetDlgItemText(IDC_CUSTOM_NAME, name.c_str());
  ShowEntrySize(item, record);
  if (IsSharedItem(item)) {
    SetButtonStates(m_canEditShared != 0, false, m_canEditShared != 0);
  } else {
    SetButtonStates(false, true, true);
  }
}

int CCustomFullPaper::SaveSizeToList(const CString& name, bool shared) {
  // The lists count as modified even when this save is refused below.
  m_modified = 1;
  EnteredSize size = ReadEnteredSize();
  {
    CPageSizeEmbedded standard(context, m_hWnd);
    // A name already taken by a standard page size is refused: the error is shown, the name is
    // cleared and 0 is returned, the only path that returns 0.
    if (!standard.IsNameFree(std::u16string_view(name))) {
      standard.ShowNameExistsError();
      SetDlgItemText(IDC_CUSTOM_NAME, u"");
      return 0;
    }
  }
  const HTREEITEM root = shared ? m_sharedRoot : m_localRoot;
  CustomSizeEntry named;
  named.name = std::u16string(name);
  const CustomSizeRecord wanted = ToCustomSizeRecord(named);
  CustomSizeRecord existing{};
  HTREEITEM existingItem = nullptr;
  // The same-name search covers only the target list, so a local save may reuse a shared name.
  const bool found = FindEntryInList(root, &wanted, &existing, &existingItem) != 0;
  // A size longer across than down, such as width 297 with length 210, gets the landscape notice
  // and is passed to SwapEnteredSize before the entry is built.
  if (size.length < size.width) {
    ::MessageBoxW(m_hWnd, Text(kLandscapeText), Text(kAttentionText), MB_OK);
    SwapEnteredSize(&size);
  }
  const CustomSizeEntry entry = MakeEnteredEntry(name, size);
  if (found) {
    // An existing entry with the same width and length is left as it is.
    if (existing.width == entry.width && existing.length == entry.length) return 1;
    // The replace question is asked for the local list or a writable shared one. Either way, the
    // existing item ends up selected.
    if (!shared || m_canEditShared) {
      CCustomSizeExists question(shared ? 1 : 0, FromCustomSizeRecord(existing), entry, this);
      question.SetContext(context);
      question.DoModal();
      if (question.IsReplaceChosen()) {
        const CustomSizeRecord replacement = ToCustomSizeRecord(entry);
        UpdateEntryItem(existingItem, &replacement);
      }
    }
    m_tree.SelectItem(existingItem);
    return 1;
  }
  const int count = shared ? m_sharedCount : m_localCount;
  // A full list gets the warning and no new item, yet the call still returns 1.
  if (count >= kCustomSizeCapacity) {
    WarnListFull(shared);
    return 1;
  }
  const HTREEITEM item = AddEntryItem(root, ToCustomSizeRecord(entry));
  if (!item) return 1;
  m_tree.SelectItem(item);
  RecountEntries();
  // The list was empty before this save, so it is expanded to show its new first entry.
  if (count == 0) {
    HTREEITEM from = root;
    ExpandRootItems(&from);
  }
  return 1;
}

void CCustomFullPaper::WarnListFull(bool shared) {
  const std::u16string text =
      FormatTranslatedText(std::u16string_view(Text(shared ? kSharedFullText : kLocalFullText)), {u"100"});
  ::MessageBoxW(m_hWnd, text.c_str(), Text(kWarningText), MB_OK | MB_ICONWARNING);
}

void CCustomFullPaper::WarnNameInList(HTREEITEM root) {
  // The root's text, with trailing spaces removed (such as the one appended to the local root),
  // follows the message.
  std::u16string list(m_tree.GetItemText(root).GetString());
  while (!list.empty() && list.back() == u' ') list.pop_back();
  const std::u16string text = std::u16string(Text(kNameExistsText).GetString()) + u" " + list;
  ::MessageBoxW(m_hWnd, text.c_str(), Text(kErrorText), MB_OK | MB_ICONERROR);
}

void CCustomFullPaper::SaveAndUpdateButtons(bool shared) {
  CString name;
  GetDlgItemText(IDC_CUSTOM_NAME, name);
  if (name.IsEmpty()) return;
  // After a save, the other list's Save button is disabled. Delete is disabled whether or not the
  // save went through.
  if (SaveSizeToList(name, shared) == 1) {
    GetDlgItem(shared ? IDC_CUSTOM_SAVE_LOCAL : IDC_CUSTOM_SAVE_SHARED)->EnableWindow(FALSE);
    UpdateExportButton();
  }
  GetDlgItem(IDC_CUSTOM_DELETE)->EnableWindow(FALSE);
}

void CCustomFullPaper::OnSaveLocal() { SaveAndUpdateButtons(false); }
void CCustomFullPaper::OnSaveShared() { SaveAndUpdateButtons(true); }

void CCustomFullPaper::OnDelete() {
  // Modified is set even when no entry is selected.
  m_modified = 1;
  const HTREEITEM item = m_tree.GetSelectedItem();
  if (!item || !m_tree.GetParentItem(item)) return;
  delete RecordOf(m_tree, item);
  // The item data is cleared before the item is deleted, so no walk of the tree can reach the
  // freed record through it.
  m_tree.SetItemData(item, 0);
  m_tree.DeleteItem(item);
  SetDlgItemText(IDC_CUSTOM_NAME, u"");
  // Selecting the first root runs OnTreeSelChanged when the selection changes, which disables
  // Delete.
  m_tree.SelectItem(m_tree.GetRootItem());
  RecountEntries();
  UpdateExportButton();
}

void CCustomFullPaper::OnExportAll() { ExportAllCustomSizes(*this); }
void CCustomFullPaper::OnImport() { ImportCustomSizes(*this); }

LONG CCustomFullPaper::WriteList(HTREEITEM root, bool shared) {
  std::vector<CustomSizeEntry> entries;
  // At most kCustomSizeCapacity children are written, in tree order, skipping any item without a
  // record.
  for (HTREEITEM child = m_tree.GetChildItem(root); child && entries.size() < kCustomSizeCapacity;
       child = m_tree.GetNextSiblingItem(child)) {
    if (const CustomSizeRecord* record = RecordOf(m_tree, child)) entries.push_back(FromCustomSizeRecord(*record));
  }
  CRegistryOperations store(context->printer);
  const int count = static_cast<int>(entries.size());
  return shared ? store.WriteSharedCustomSizes(entries.data(), count)
                : store.WriteLocalCustomSizes(entries.data(), count);
}

void CCustomFullPaper::OnOK() {
  // Nothing is written unless an entry was added, replaced or deleted.
  if (m_modified) {
    // A list the registry refused is not lost: the user is told, and the dialog stays open with every edit, so
    // that Close can be tried again.
    LONG failure = WriteList(m_localRoot, false);
    if (m_canEditShared) {
      const LONG shared = WriteList(m_sharedRoot, true);
      // The local list's failure takes precedence; the shared one's is kept only when the local
      // write succeeded. The code is shifted into the high 16 bits for the error dialog, so 5
      // becomes 0x50000.
      if (failure == ERROR_SUCCESS) failure = shared;
    }
    if (failure != ERROR_SUCCESS) {
      ShowProfileErrorDialog(m_hWnd, *context, static_cast<int>(failure) << 16);
      return;
    }
  }
  CDialog::OnOK();
}

void CCustomFullPaper::FreeEntryRecords() {
  // Does nothing once the tree window is gone. Each record is freed and its data cleared, so a
  // second run frees nothing twice.
  if (!m_tree.m_hWnd) return;
  for (HTREEITEM root = m_tree.GetRootItem(); root; root = m_tree.GetNextSiblingItem(root)) {
    for (HTREEITEM child = m_tree.GetChildItem(root); child; child = m_tree.GetNextSiblingItem(child)) {
      delete RecordOf(m_tree, child);
      m_tree.SetItemData(child, 0);
    }
  }
}

void CCustomFullPaper::OnDestroy() {
  // The drag and its timer end and the records are freed before CDialog::OnDestroy, while the tree
  // still exists.
  if (m_dragging) EndDrag();
  KillTimer(kCustomSizeDragTimer);
  FreeEntryRecords();
  m_forms = nullptr;
  m_formCount = 0;
  CDialog::OnDestroy();
}

BOOL CCustomFullPaper::OnHelpInfo(HELPINFO* info) {
  // Passes F1 help with kHelpRows and the help path to ShowHelpInfoHelp and reports the message
  // handled.
  ShowHelpInfoHelp(info, kHelpRows, kHelpRowCount, context->helpPath);
  return TRUE;
}

void CCustomFullPaper::OnContextMenu(CWnd* window, CPoint) {
  // A right click on the dialog itself shows nothing; on a control, that control's help is shown.
  if (window == this) return;
  ShowContextMenuHelp(this, window, kHelpRows, kHelpRowCount, context->helpPath);
}
