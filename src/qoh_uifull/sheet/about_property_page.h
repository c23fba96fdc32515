#pragma once
// CAboutPropertyPage: the last tab of the document property sheet ("Support"). It shows the driver package's
// product, version and legal lines from the product-information DLL, the printer model's picture and name, an
// advice text, and two links to the maker's support pages for the driver and for the printer model.

#include <cstdint>

#include "sheet/about_page_link.h"
#include "sheet/property_sheet_context.h"
#include "ui/afxdlgs.h"

class CAboutPropertyPage : public CPropertyPage {
 public:
  CAboutPropertyPage();
  ~CAboutPropertyPage();

  // The sheet hands the page its context before adding it.
  void SetContext(PropertySheetContext* context) { context_ = context; }

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();
  BOOL OnSetActive();

  afx_msg void OnHelp();
  afx_msg void OnDriverSupportLink();
  afx_msg void OnPrinterSupportLink();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowTranslatedControlesName();
  void DisplayVersionInfo();
  // The product texts of the product-information DLL's export into the page's fields.
  void ReadProductTexts(HMODULE productInfo);

  HANDLE printer_ = nullptr;
  DriverDevMode* devMode_ = nullptr;
  PropertySheetContext* context_ = nullptr;
  std::int32_t shownLanguage_ = 0;
  CString legalText_;
  CString versionText_;
  CStatic picture_;
  HBITMAP aboutBitmap_ = nullptr;
  CString modelWebWord_;
  CAboutLink driverLink_;
  CAboutLink printerLink_;
};
