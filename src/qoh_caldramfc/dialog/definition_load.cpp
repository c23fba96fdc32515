// The field definition of the accounting dialog: downloaded from the printer's host (with the cache file
// standing in for an answer that is no definition), or read from the cache file while it is current.

#include "dialog/account_view.h"
#include "dialog/account_view_ids.h"
#include "dialog/file_probe.h"
#include "download/send_http_request.h"
#include "store/definition_cache.h"

// Empties the tree for a new definition; the selection changes this makes are not the user's.
void CAccountView::EmptyTree() {
  if (fieldTree_.GetCount() > 0) {
    ResetCurrentField();
    FreeItemData(fieldTree_.GetRootItem());
    ignoreSelection_ = 1;
    fieldTree_.DeleteAllItems();
    fieldItems_.clear();
    ignoreSelection_ = 0;
    current_ = CurrentField{};
  }
  fieldTree_.SetImageList(nullptr, TVSIL_NORMAL);
  imageList_.DeleteImageList();
}

// The cache file is the parser's saved XML: it is read with the one decoder of saved definitions, so its
// non-ASCII captions come back as they were.
bool CAccountView::ReadCacheInstead(std::u16string& text) { return ReadDefinitionCache(printer, text) != FALSE; }

int CAccountView::DownloadDefinition() {
  CWnd* refresh = GetDlgItem(IDC_ACCOUNT_REFRESH);
  refresh->EnableWindow(FALSE);
  BeginWaitCursor();
  if (treeFilled_ != 0) {
    parser_.ReleaseParser();
    EmptyTree();
  }

  CSendHTTPRequest request;
  request.language = language;
  request.host = host;
  request.printer = printer;
  request.serviceUrl = accountingUrl;
  const int answer = request.Download();
  if (answer == CSendHTTPRequest::kNotADefinition) {
    std::u16string cached;
    if (!ReadCacheInstead(cached)) {
      ShowAccountingError(kCorruptedConfigurationError);
      EndWaitCursor();
      return kGiveUp;
    }
    request.definitionText = cached;
  } else if (answer != CSendHTTPRequest::kDownloaded) {
    if (answer == CSendHTTPRequest::kNotOpened) ShowAccountingError(kCommunicationError);
    if (answer == CSendHTTPRequest::kFailed) ShowAccountingError(kCorruptedConfigurationError);
    EndWaitCursor();
    return kGiveUp;
  }

  if (!request.CheckElement(u"field", 0, true) || request.CheckElement(u"field", 1, false)) {
    EndWaitCursor();
    return kNotConfigured;
  }
  parser_.SetXMLText(request.GetText());
  PrepareParser();
  if (parser_.InitParser() != 1) {
    refresh->EnableWindow(TRUE);
    EndWaitCursor();
    return kDefinitionLoaded;
  }

  std::u16string inSameFile, inSeparateFile;
  parser_.GetAttributeValues_3(u"insamefile", u"supported", inSameFile);
  parser_.GetAttributeValues_3(u"inseparatefile", u"supported", inSeparateFile);
  if (inSameFile == u"false" && inSeparateFile == u"false") {
    parser_.ReleaseParser();
    EndWaitCursor();
    return kNotConfigured;
  }

  GetDlgItem(IDC_ACCOUNT_OK)->EnableWindow(TRUE);
  GetDlgItem(IDC_ACCOUNT_FIELD_STATE)->ShowWindow(SW_SHOW);
  fieldTree_.ShowWindow(SW_SHOW);
  ApplyStoredValuesToDefinition();
  FillFieldTree();
  refresh->EnableWindow(TRUE);
  EndWaitCursor();
  return kDefinitionLoaded;
}

void CAccountView::InitFromCacheFile() {
  const FileProbe cacheFile = ProbeFile(cachePath);
  if (!cacheFile.opened || cacheFile.empty) {
    // Nothing cached after all: the definition is fetched; when that gives up the dialog ends as with OK,
    // writing nothing.
    if (DownloadDefinition() == kGiveUp) EndAsOk();
    return;
  }
  PrepareParser();
  if (parser_.InitParser(cachePath) != 1) {
    endCode_ = kUnusable;
    EndDialog(kUnusable);
    return;
  }
  ApplyStoredValuesToDefinition();
  FillFieldTree();
}
