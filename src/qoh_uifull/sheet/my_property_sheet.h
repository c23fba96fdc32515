#pragma once
// CMyPropertySheet: the document property sheet over a job's settings. It chooses and orders the pages the
// printer model offers, drops the Finishing and Stamping pages when the printer has nothing for them, titles
// the tabs in the settings' language and shows Apply only when the user's default settings are edited.

#include <cstdint>
#include <memory>

#include "settings/registry_operations.h"
#include "sheet/about_property_page.h"
#include "sheet/basic_property_page.h"
#include "sheet/image_property_page.h"
#include "sheet/layout_property_page.h"
#include "sheet/page_titles.h"
#include "sheet/property_sheet_context.h"
#include "sheet/stamping_page.h"
#include "sheet/user_preferences_page.h"
#include "ui/afxdlgs.h"

class CMyPropertySheet : public CPropertySheet {
 public:
  // Reads the printer's description into the context and builds the page set.
  CMyPropertySheet(CWnd* parent, PropertySheetContext* context, LPCWSTR caption);
  ~CMyPropertySheet();

  // One slot per page kind: 1 while a page of that kind is in the sheet.
  const std::int32_t* PagePresent() const { return pagePresent_; }

 protected:
  BOOL OnInitDialog();

 private:
  void AddPagesInTabOrder();
  void RemovePageOfKind(SheetPageKind kind);
  void ChooseTabRows();
  void SetTabTitles();

  PropertySheetContext* context_;
  CRegistryOperations store_;
  CString caption_;
  std::unique_ptr<CBasicPropertyPage> basicPage_;
  std::unique_ptr<CPropertyPage> finishingPage_;
  std::unique_ptr<CUserPreferences> userPreferencesPage_;
  CLayoutPropertyPage layoutPage_;
  CImagePropertyPage imagePage_;
  CAboutPropertyPage aboutPage_;
  CStampingPropertyPage stampingPage_;
  CPropertyPage* pageOfKind_[kPageTitleCount] = {};  // the sheet's pages by kind; null: none of that kind
  std::int32_t pagePresent_[kPagePresentSlots] = {};
};
