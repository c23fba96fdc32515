/*
 * Builds the document property sheet for one PropertySheetContext. The constructor reads the
 * printer's model code and full description into the shared context before any page is created, so
 * that page templates, tab rows and page requests can read them. Each page is also kept in
 * pageOfKind_ by its kind; AddPagesInTabOrder adds them in kPageTitles order and marks each added
 * kind in pagePresent_. OnInitDialog removes the Finishing and Stamping pages the description does
 * not want, clearing their slots, and only then titles the tabs from pagePresent_.
 */
#include "sheet/my_property_sheet.h"

#include <new>

#include "base/locale.h"
#include "base/resources.h"
#include "entry/help_paths.h"
#include "settings/debug_trace.h"
#include "settings/definition_keys.h"
#include "sheet/finishing_page_request.h"
#include "sheet/image_page_template.h"
#include "sheet/sheet_icon_ids.h"
#include "sheet/sheet_page_removal.h"
#include "sheet/sheet_tab_rows.h"
#include "sheet/sheet_tab_titles.h"
#include "ui/commctrl.h"

namespace {

constexpr UINT kSheetCaptionText = 114;

}  // namespace

CMyPropertySheet::CMyPropertySheet(CWnd* parent, PropertySheetContext* context, LPCWSTR caption)
    : CPropertySheet(kSheetCaptionText, parent, 0), context_(context), store_(context->printer), caption_(caption) {
  DebugTrace("----->CMyPropertySheet::CMyPropertySheet Constructor call");
  // The Apply button is hidden unless the user's default settings are being edited.
  if (!context_->userDefaultMode) m_psh.dwFlags |= PSH_NOAPPLYNOW;
  m_psh.dwFlags &= ~PSH_NOCONTEXTHELP;
  m_psh.dwFlags |= PSH_HASHELP | PSH_USEHICON;
  m_psh.hIcon = LoadIconW(context_->moduleInstance, MAKEINTRESOURCEW(IDI_PROPERTY_SHEET));
  SetTitle(caption_);

  PrinterDescription& description = *context_->description;
  // DrVer is stored first; ChooseImagePageTemplate and ChooseTabRows read it later.
  description.DrVer = ReadModelCode(context_->printer);
  ReadFullDescription(&store_, &description, 0);

  // Short of memory the sheet opens without its Basic page.
  basicPage_.reset(new (std::nothrow) CBasicPropertyPage(context_, kPageTitles, kPageTitleCount));
  pageOfKind_[kBasicPageKind] = basicPage_.get();
  layoutPage_.SetContext(context_);
  pageOfKind_[kLayoutPageKind] = &layoutPage_;
  imagePage_.SetContext(context_);
  imagePage_.UseTemplate(ChooseImagePageTemplate(description));
  pageOfKind_[kImagePageKind] = &imagePage_;
  aboutPage_.SetContext(context_);
  pageOfKind_[kAboutPageKind] = &aboutPage_;
  // Created through the current dialogs' factory; a null result simply leaves the Finishing kind
  // out of the sheet.
  finishingPage_ = CurrentDialogs().CreateFinishingPage(MakeFinishingPageRequest(*context_, store_));
  pageOfKind_[kFinishingPageKind] = finishingPage_.get();
  stampingPage_.SetContext(context_);
  pageOfKind_[kStampingPageKind] = &stampingPage_;
  // Receives pagePresent_ while it is still all zeros; AddPagesInTabOrder fills it just after.
  userPreferencesPage_.reset(
      new (std::nothrow) CUserPreferences(context_, kPageTitles, kPageTitleCount, pagePresent_));
  pageOfKind_[kUserPreferencesPageKind] = userPreferencesPage_.get();
  AddPagesInTabOrder();
  ChooseTabRows();
}

CMyPropertySheet::~CMyPropertySheet() = default;

// Tab order follows kPageTitles, not the order of construction; a kind with no page is skipped and
// keeps its pagePresent_ slot at 0.
void CMyPropertySheet::AddPagesInTabOrder() {
  for (const PageTitleEntry& entry : kPageTitles) {
    CPropertyPage* page = pageOfKind_[entry.kind];
    if (page == nullptr) continue;
    page->m_psp.dwFlags |= PSP_HASHELP;
    AddPage(page);
    pagePresent_[entry.kind] = 1;
  }
}

// Does nothing for a kind that has no page; it clears both arrays so SetTabTitles no longer titles
// that tab.
void CMyPropertySheet::RemovePageOfKind(SheetPageKind kind) {
  if (pageOfKind_[kind] == nullptr) return;
  RemovePage(pageOfKind_[kind]);
  pageOfKind_[kind] = nullptr;
  pagePresent_[kind] = 0;
}

void CMyPropertySheet::ChooseTabRows() {
  CString helpFile;
  GetHelpFileName(context_->printer, helpFile, context_->devMode->LanguageIndex);
  // Whether tabs stack depends on the help file name for the settings' language, the system
  // language and the model code.
  EnableStackedTabs(SheetTabsStacked(helpFile.GetString(), GetSystemDefaultLangID(), context_->description->DrVer));
}

BOOL CMyPropertySheet::OnInitDialog() {
  const BOOL result = CPropertySheet::OnInitDialog();
  DebugTrace("----->CMyPropertySheet::OnInitDialog call");
  PrinterDescription& description = *context_->description;
  // Removal runs after the base initialization and before SetTabTitles, so the titles match only
  // the pages that remain.
  if (!FinishingPageWanted(description)) RemovePageOfKind(kFinishingPageKind);
  if (!StampingPageWanted(description, store_)) RemovePageOfKind(kStampingPageKind);
  // A caption help button, and a task-bar button of its own, as the sheet has no owner window.
  ModifyStyleEx(0, WS_EX_CONTEXTHELP | WS_EX_APPWINDOW);
  SetTabTitles();
  return result;
}

void CMyPropertySheet::SetTabTitles() {
  CTabCtrl* tabs = GetTabControl();
  if (tabs == nullptr) return;
  SetSheetTabTitles(tabs->GetSafeHwnd(), *context_, kPageTitles, kPageTitleCount, pagePresent_);
}
