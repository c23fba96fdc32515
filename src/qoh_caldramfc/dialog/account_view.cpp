/*
 * Runs the accounting dialog from creation to end. OnInitDialog reads the driver name, the texts,
 * the cache path and the stored values, then takes the definition from the caller's text, from a
 * download or from the cache file, and fills the field tree. OK writes the changed values, saves
 * the definition at the cache path (or in the temp folder) and ends with IDOK or kUnusable; Cancel
 * only releases the parser. Return is sent to Apply, Browse moves the cache path to a chosen
 * folder, and OnDestroy frees the tree and list data however the dialog ended.
 */
#include "dialog/account_view.h"

#include <array>

#include "base/files.h"
#include "dialog/account_view_ids.h"
#include "dialog/field_kinds.h"
#include "dialog/file_probe.h"
#include "error_dialog/error_definitions.h"
#include "frame/caldra_dll_app.h"
#include "frame/error_dialogs.h"
#include "frame/folder_paths.h"
#include "frame/language_texts.h"
#include "frame/printer_driver_info.h"
#include "store/accounting_store.h"

namespace {

// Text ids passed to Text(): the window caption and the folder browser's title.
constexpr UINT kCaptionText = 3200;
constexpr UINT kSaveFolderTitle = 3204;
// Buffer size for GetTempPathW in SaveDefinitionOnOk; the array holds one more character for the
// terminating null.
constexpr DWORD kTempPathChars = 300;

struct ControlText {
  int controlId;
  UINT textId;
};

// Each control here gets its translated text in LoadDialogTexts; a text that loads empty leaves
// the control's resource text in place.
constexpr ControlText kControlTexts[] = {
    {IDC_ACCOUNT_STORAGE_FRAME, 3207}, {IDC_ACCOUNT_REFRESH, 3203},         {IDCANCEL, 3100},
    {IDC_ACCOUNT_OK, 4001},            {IDC_ACCOUNT_BROWSE, 3206},          {IDC_ACCOUNT_ON_DEVICE_HINT, 3209},
    {IDC_ACCOUNT_PRINT_TIME_HINT, 3281}, {IDC_ACCOUNT_STATUS_TEXT, 3210}, {IDC_ACCOUNT_APPLY, 3120},
};

}  // namespace

BEGIN_MESSAGE_MAP(CAccountView, CDialog)
  ON_NOTIFY(TVN_SELCHANGEDW, IDC_ACCOUNT_FIELD_TREE, &CAccountView::OnSelchangedFieldTree)
  ON_BN_CLICKED(IDC_ACCOUNT_OK, &CAccountView::OnBnClickedOk)
  ON_BN_CLICKED(IDC_ACCOUNT_REFRESH, &CAccountView::OnBnClickedRefresh)
  ON_BN_CLICKED(IDC_ACCOUNT_BROWSE, &CAccountView::OnBnClickedBrowse)
  ON_CBN_SETFOCUS(IDC_ACCOUNT_VALUE_LIST, &CAccountView::OnSetfocusValueList)
  ON_CBN_SETFOCUS(IDC_ACCOUNT_SORTED_LIST, &CAccountView::OnSetfocusDependentList)
  ON_BN_CLICKED(IDC_ACCOUNT_APPLY, &CAccountView::OnBnClickedApply)
  ON_WM_CONTEXTMENU()
  ON_WM_HELPINFO()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CAccountView::CAccountView(CWnd* parent)
    : CDialog(IDD_ACCOUNT_VIEW, parent),
      dialogIcon_(LoadIconW(CaldraInstance(), MAKEINTRESOURCEW(IDI_ACCOUNT_DIALOG))) {}

CAccountView::~CAccountView() = default;

void CAccountView::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_ACCOUNT_WIDE_TEXT, wideTextBox_);
  DDX_Control(exchange, IDC_ACCOUNT_STATUS_LIGHT, statusLight_);
  DDX_Control(exchange, IDC_ACCOUNT_CAPTION, captionLabel_);
  DDX_Control(exchange, IDC_ACCOUNT_FIELD_STATE, fieldStateIcon_);
  DDX_Control(exchange, IDC_ACCOUNT_STORAGE_FOLDER, storageFolderBox_);
  DDX_Control(exchange, IDC_ACCOUNT_TEXT_EDITOR, textEditor_);
  DDX_Control(exchange, IDC_ACCOUNT_PASSWORD_EDITOR, passwordEditor_);
  DDX_Control(exchange, IDC_ACCOUNT_TEXT_AREA, textAreaEditor_);
  DDX_Control(exchange, IDC_ACCOUNT_VALUE_LIST, valueList_);
  DDX_Control(exchange, IDC_ACCOUNT_SORTED_LIST, sortedValueList_);
  DDX_Control(exchange, IDC_ACCOUNT_FIELD_TREE, fieldTree_);
  DDX_Control(exchange, IDC_ACCOUNT_DIALOG_ICON, dialogIconBox_);
}

// Return applies the edited value wherever it is pressed, except on OK (which it presses) and in the text
// area (where it breaks the line); it never ends the dialog.
BOOL CAccountView::PreTranslateMessage(MSG* message) {
  if (message->message == WM_KEYDOWN && message->wParam == VK_RETURN) {
    const HWND target = message->hwnd;
    if (target != ::GetDlgItem(m_hWnd, IDC_ACCOUNT_OK) && target != ::GetDlgItem(m_hWnd, IDC_ACCOUNT_TEXT_AREA)) {
      OnBnClickedApply();
      // Returning TRUE keeps the key from the base class, which would hand it to the dialog's
      // default-button handling.
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(message);
}

// Loads a text by id in the dialog's language for this printer; callers treat an empty result as
// not found.
std::u16string CAccountView::Text(UINT textId) const { return LoadTextById(textId, nullptr, language, printer); }

void CAccountView::LoadDialogTexts() {
  const std::u16string caption = Text(kCaptionText);
  if (!caption.empty()) {
    // The driver name goes before the caption only when it was read and the dialog runs at print
    // time: driver "D" and caption "C" give "D C".
    const bool withDriver = !driverName_.empty() && printTime != 0;
    SetWindowText((withDriver ? driverName_ + u" " + caption : caption).c_str());
  }
  for (const ControlText& row : kControlTexts) {
    const std::u16string text = Text(row.textId);
    if (!text.empty()) SetDlgItemText(row.controlId, text.c_str());
  }
}

// The error dialog over this one, in the printer's language, with the icons of this module.
void CAccountView::ShowAccountingError(int errorCode, const std::u16string& insert) {
  ShowErrorDialogOver(m_hWnd, printer, language, errorCode, insert);
}

void CAccountView::ShowStoreFailure(LONG failure) {
  // The registry error is moved into the upper 16 bits to form the error table's code:
  // ERROR_ACCESS_DENIED (5) becomes 0x50000.
  int code = static_cast<int>(static_cast<unsigned>(failure) << 16);
  ErrorDefinition row;
  // A registry error the error table does not know still tells the user that the values were not saved.
  if (!FindErrorDefinition(code, &row, 0)) code = ERROR_ACCESS_DENIED << 16;
  ShowAccountingError(code, driverName_);
}

void CAccountView::ShowFolderOfCachePath() {
  const std::u16string folder = GetFolderOfPath(cachePath);
  // An empty folder leaves the box's text as it was.
  if (!folder.empty()) storageFolderBox_.SetWindowText(folder.c_str());
}

void CAccountView::ReadStores() {
  std::u16string values;
  std::u16string displays;
  // A nonzero answer clears both stores, so no values from an earlier read stay behind.
  if (ReadStoredValues(printer, values, displays) == 0) {
    valueStore_.SetText(values);
    displayStore_.SetText(displays);
  } else {
    valueStore_.ClearText();
    displayStore_.ClearText();
  }
}

void CAccountView::PrepareParser() {
  parser_.language = language;
  parser_.printer = printer;
}

// The stored values are merged into the definition without the user name; the sovanta fields are treated
// as at print time when the dialog runs then.
void CAccountView::ApplyStoredValuesToDefinition() {
  parser_.SetUserContext(u"", 0, printTime);
  parser_.ApplyStoredValues(valueStore_, displayStore_);
}

void CAccountView::ClearOneJobValues() {
  int count = 0;
  // A failed count is taken as no fields, so the clear list is written empty.
  if (!parser_.GetFieldNumbers_3(count, u"field")) count = 0;
  CXMLString clearList;
  for (int n = 0; n < count; ++n) {
    std::u16string required, caption, dependsField, id, clear, sovanta, type;
    // A field whose parameters cannot be read is left off the clear list.
    if (!parser_.GetFieldParamByNumber_3(u"field", required, caption, n, dependsField, id, clear, sovanta, type)) {
      continue;
    }
    // Example: clear="clear" with sovanta="no" is always listed; with sovanta="yes" it is listed
    // only when printTime is 0.
    if (OnClearList(clear, sovanta, printTime)) clearList.SetItem(id, u"clear");
  }
  WriteClearFieldList(printer, clearList);
  // From the texts as stored (the merge wrote each of its changes there): one that is not stored stays so.
  RemoveClearedValues(printer, ReadStoredValueTexts(printer));
  // The stores are read again so the tree fill sees the removed values as absent.
  ReadStores();
}

BOOL CAccountView::OnInitDialog() {
  CDialog::OnInitDialog();
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(dialogIcon_));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(dialogIcon_));
  dialogIconBox_.SetIcon(dialogIcon_);

  DriverInfoBlock driverInfo;
  // The driver name is kept only when the info block was read and names a driver; LoadDialogTexts
  // below needs it for the caption.
  if (ReadPrinterDriverInfo(printer, driverInfo) == DriverInfoRead::Read && driverInfo->pName) {
    driverName_ = driverInfo->pName;
  }
  LoadDialogTexts();
  resourceModule_ = CaldraInstance();

  // A cache path given by the caller wins over the one stored for the printer.
  if (cachePath.empty()) ReadCachePath(printer, cachePath);
  ShowFolderOfCachePath();
  ReadStores();

  // Three sources, in order: a definition the caller gave; a download when there is no cache path
  // or the URL check did not answer -1; else the cache file.
  if (!definitionText.empty()) {
    // Refresh is hidden because the definition shown is the caller's, not one this dialog
    // downloads.
    GetDlgItem(IDC_ACCOUNT_REFRESH)->ShowWindow(SW_HIDE);
    parser_.SetXMLText(definitionText);
    PrepareParser();
    // InitParser answers 1 on success; otherwise the tree stays empty.
    if (parser_.InitParser() == 1) {
      GetDlgItem(IDC_ACCOUNT_OK)->EnableWindow(TRUE);
      ApplyStoredValuesToDefinition();
      // Clearing comes after the merge and before the fill, so the fill reads the stores without
      // the cleared values.
      ClearOneJobValues();
      FillFieldTree();
    }
  } else if (cachePath.empty() || urlCheck != -1) {
    const int loaded = DownloadDefinition();
    if (loaded == kGiveUp) {
      // With reportErrors 1 the user sees the error; otherwise fallBack tells the caller after
      // DoModal. Cancel ends the dialog in both cases.
      if (reportErrors == 1) {
        ShowAccountingError(kCorruptedConfigurationError);
      } else {
        fallBack = 1;
      }
      SendDlgItemMessage(IDCANCEL, BM_CLICK);
      return TRUE;
    }
    if (loaded == kNotConfigured) {
      notConfigured_ = 1;
      ShowAccountingError(kNotConfiguredError, host ? std::u16string(host) : std::u16string());
      // With notConfigured_ now set, clicking OK ends the dialog with IDOK and writes nothing.
      SendDlgItemMessage(IDC_ACCOUNT_OK, BM_CLICK);
    } else {
      parser_.SaveToCache();
    }
    std::u16string storedPath;
    // The path stored for the printer replaces cachePath only when it reads without error and is
    // not empty.
    if (ReadCachePath(printer, storedPath) == ERROR_SUCCESS && !storedPath.empty()) cachePath = storedPath;
    ShowFolderOfCachePath();
    return TRUE;
  } else {
    InitFromCacheFile();
  }
  SetFocus();
  return TRUE;
}

void CAccountView::SaveDefinitionOnOk() {
  if (!cachePath.empty()) {
    const FileProbe file = ProbeFile(cachePath);
    // An existing file that opens is overwritten and a missing one is created; a file that exists
    // but cannot be opened is left alone.
    if (file.opened || file.error == ERROR_FILE_NOT_FOUND) parser_.SaveAs(cachePath);
    return;
  }
  std::u16string storeName;
  // Without a cache path the definition goes to the temp folder under the printer's store name;
  // without a store name nothing is saved.
  if (!GetPrinterStoreName(printer, storeName)) return;
  std::array<WCHAR, kTempPathChars + 1> temp{};
  const DWORD length = GetTempPathW(kTempPathChars, temp.data());
  if (length == 0 || length > kTempPathChars) return;
  cachePath = std::u16string(temp.data(), length) + storeName;
  parser_.SaveAs(cachePath);
}

void CAccountView::EndAsOk() { EndDialog(IDOK); }

void CAccountView::OnBnClickedOk() {
  if (notConfigured_ != 0) {
    EndAsOk();
    return;
  }
  // The current field is reset first, which empties the enum list and its ids before the stores
  // are written.
  ResetCurrentField();
  if (valuesChanged_ != 0) {
    const LONG failure = WriteStoredValues(valueStore_, displayStore_, printer);
    // Values the store refused are not lost by ending the dialog: the user is told and can try again.
    if (failure != ERROR_SUCCESS) {
      ShowStoreFailure(failure);
      return;
    }
  }
  // A definition loaded from the cache file leaves the parser's text empty: it is on disk already.
  if (!parser_.xmlText.empty()) SaveDefinitionOnOk();
  WriteMissingFlag();
  FreeItemData(fieldTree_.GetRootItem());
  parser_.ReleaseParser();
  // endCode_ is kUnusable when a selected field's caption was not found in the definition; the
  // dialog then ends with that code instead of IDOK.
  if (endCode_ == kUnusable) {
    EndDialog(kUnusable);
  } else {
    EndAsOk();
  }
}

void CAccountView::OnCancel() {
  // Cancel writes nothing: no stores, no definition, no flags.
  parser_.ReleaseParser();
  ResetCurrentField();
  EndDialog(IDCANCEL);
}

// The tree's blocks and the lists' ids go with the window, however the dialog ended.
void CAccountView::OnDestroy() {
  // A control that has no window is skipped; entryIds_ is cleared after the lists so no entry
  // still points at a released id.
  if (fieldTree_.GetSafeHwnd()) FreeItemData(fieldTree_.GetRootItem());
  if (valueList_.GetSafeHwnd()) valueList_.ResetContent();
  if (sortedValueList_.GetSafeHwnd()) sortedValueList_.ResetContent();
  entryIds_.clear();
  CDialog::OnDestroy();
}

void CAccountView::OnBnClickedRefresh() {
  // Refresh downloads again; when that gives up the dialog ends with IDOK and writes nothing.
  if (DownloadDefinition() == kGiveUp) EndAsOk();
}

void CAccountView::OnBnClickedBrowse() {
  std::u16string storeName;
  GetPrinterStoreName(printer, storeName);
  std::u16string folder;
  if (!BrowseForFolder(Text(kSaveFolderTitle), folder, m_hWnd)) return;
  if (!folder.ends_with(u'\\')) folder += u'\\';
  storageFolder_ = folder;
  cachePath = storageFolder_ + storeName;
  storageFolderBox_.SetWindowText(storageFolder_.c_str());
  // The new path is stored for the printer at once, before OK or Cancel.
  WriteCachePath(cachePath, printer);
}
