// The page's fold-program list: the download, the warning when it fails, and the reader's collection.

#include "finishing/fold_program_download.h"

#include "entry/translated_string.h"
#include "finishing/fold_program_download_request.h"
#include "finishing/fold_templates_msxml_node.h"
#include "ui/afxwin.h"

namespace {

constexpr UINT kDownloadFailedText = 6667;

}  // namespace

FoldProgramDownload::~FoldProgramDownload() { ReleaseFoldPrograms(); }

void FoldProgramDownload::RetrieveFoldPrograms(CWnd& owner, HANDLE printer, int languageIndex,
                                               HMODULE* languageSlot) {
  // The old collection goes first, so a printer without a host or a failed download leaves an
  // empty list.
  ReleaseFoldPrograms();
  const CString host = GetFoldProgramHost(printer);
  if (host.IsEmpty()) return;
  CString text;
  if (DownloadFoldPrograms(host, text)) {
    LoadFoldPrograms(text.str());
    return;
  }
  CString message;
  LoadTranslatedString(message, kDownloadFailedText, languageIndex, printer, languageSlot);
  // The warning's title carries the host it tried to reach.
  owner.MessageBox(message, u"http://" + host + u"/...", MB_ICONWARNING | MB_OK);
}

void FoldProgramDownload::LoadFoldPrograms(std::u16string_view text) {
  ReleaseFoldPrograms();
  CFoldTemplatesMSXMLNode node(text);
  // A new collection is made even for a text without programs, so Count gives whatever the reader
  // added, which may be zero.
  collection_ = CreateFoldTemplates();
  node.ReadTemplates(collection_);
  templates_ = collection_->GetTemplates();
  count_ = collection_->GetCount();
}

void FoldProgramDownload::ReleaseFoldPrograms() {
  DeleteFoldTemplates(collection_);
  // Clearing the pointers means a later release, such as the destructor's, passes null rather than
  // a freed collection.
  collection_ = nullptr;
  templates_ = nullptr;
  count_ = 0;
}
