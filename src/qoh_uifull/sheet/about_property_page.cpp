/*
 * Fills the About page once on init with the model's name and support word from the model table,
 * the translated captions, the product-information DLL's texts read through its GetString export,
 * and the model's picture. Activating the page again re-translates the captions when the DEVMODE's
 * language has changed. The two link controls send STN_CLICKED here, which opens the driver's or
 * the model's support address.
 */
#include "sheet/about_property_page.h"

#include <algorithm>
#include <array>

#include "base/modules.h"
#include "browser_start.h"
#include "entry/dialog_requests.h"
#include "entry/help_display.h"
#include "entry/module_paths.h"
#include "settings/debug_trace.h"
#include "sheet/about_page_ids.h"
#include "sheet/about_page_models.h"
#include "sheet/dialog_texts.h"

namespace {

// Each control with the text number SheetText looks up in the DEVMODE's language;
// ShowTranslatedControlesName rewrites every row.
constexpr DialogTextRow kTextRows[] = {
    {IDC_ABOUT_LINKS_CAPTION, 6447},
    {IDC_ABOUT_DRIVER_LINK, 6452},
    {IDC_ABOUT_PRINTER_LINK, 6450},
    {IDC_ABOUT_ADVICE, 6238},
};

constexpr char16_t kAboutHelpTopic[] = u"M026237";
constexpr int kProductKindDriver = 1;

// The product-information DLL's export: a text by number into a buffer of 600 characters.
using GetStringFunction = int(WINAPI*)(int number, WCHAR* buffer);
// The export's buffer size in characters; ReadProductTexts keeps the last one as terminator.
constexpr std::size_t kProductTextCapacity = 600;
enum ProductText : int {
  kProductName = 1,
  kVersion = 2,
  kLegalFirst = 3,
  kLegalSecond = 4,
  kLegalThird = 5,
  kBuild = 7,
};

}  // namespace

BEGIN_MESSAGE_MAP(CAboutPropertyPage, CPropertyPage)
  ON_COMMAND(ID_HELP, &CAboutPropertyPage::OnHelp)
  ON_STN_CLICKED(IDC_ABOUT_DRIVER_LINK, &CAboutPropertyPage::OnDriverSupportLink)
  ON_STN_CLICKED(IDC_ABOUT_PRINTER_LINK, &CAboutPropertyPage::OnPrinterSupportLink)
END_MESSAGE_MAP()

CAboutPropertyPage::CAboutPropertyPage() : CPropertyPage(IDD_ABOUT_PAGE) {}

// STM_SETIMAGE does not pass the bitmap's ownership to the picture control, so the page frees it.
CAboutPropertyPage::~CAboutPropertyPage() {
  if (aboutBitmap_ != nullptr) DeleteObject(aboutBitmap_);
}

// Subclassing both links as CAboutLink is what routes their clicks and typed blanks to this page.
void CAboutPropertyPage::DoDataExchange(CDataExchange* exchange) {
  CPropertyPage::DoDataExchange(exchange);
  DDX_Text(exchange, IDC_ABOUT_LEGAL, legalText_);
  DDX_Text(exchange, IDC_ABOUT_VERSION, versionText_);
  DDX_Control(exchange, IDC_ABOUT_PICTURE, picture_);
  DDX_Control(exchange, IDC_ABOUT_DRIVER_LINK, driverLink_);
  DDX_Control(exchange, IDC_ABOUT_PRINTER_LINK, printerLink_);
}

BOOL CAboutPropertyPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  DebugTrace("----->CAboutPropertyPage::OnInitDialog call");
  const PrinterDescription& description = *context_->description;
  if (description.DrVer == kModelWithoutSupportPage) {
    // Its printers have no support page of their own: neither the caption nor the printer's link shows.
    GetDlgItem(IDC_ABOUT_LINKS_CAPTION)->ShowWindow(SW_HIDE);
    printerLink_.ShowWindow(SW_HIDE);
  } else {
    const AboutModelRow& row = AboutModelRowOf(description.DrVer);
    SetDlgItemText(IDC_ABOUT_MODEL, CString(row.displayName));
    modelWebWord_ = CString(row.webWord);
    ShowTranslatedControlesName();
  }
  // Set before DisplayVersionInfo, whose error request reads printer_ and devMode_.
  printer_ = context_->printer;
  devMode_ = context_->devMode;
  // Remembered so that OnSetActive can tell a later language change.
  shownLanguage_ = devMode_->LanguageIndex;
  DisplayVersionInfo();

  // Only the low 16 bits of ImageAbout name the bitmap resource in the driver module; when it does
  // not load, the page has no picture and FALSE is returned.
  aboutBitmap_ = LoadBitmapW(context_->moduleInstance, MAKEINTRESOURCEW(description.ImageAbout & 0xFFFF));
  if (aboutBitmap_ == nullptr) return FALSE;
  picture_.SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(aboutBitmap_));
  return TRUE;
}

BOOL CAboutPropertyPage::OnSetActive() {
  DebugTrace("----->CAboutPropertyPage::OnSetActive call");
  // The User preferences page may have changed the language while the sheet is open.
  if (devMode_ != nullptr && devMode_->LanguageIndex != shownLanguage_) {
    shownLanguage_ = devMode_->LanguageIndex;
    ShowTranslatedControlesName();
  }
  return CPropertyPage::OnSetActive();
}

void CAboutPropertyPage::ShowTranslatedControlesName() {
  DebugTrace("----->CAboutPropertyPage::ShowTranslatedControlesName call");
  for (const DialogTextRow& row : kTextRows) {
    SetDlgItemText(row.controlId, SheetText(*context_, *context_->devMode, row.textId));
  }
}

void CAboutPropertyPage::DisplayVersionInfo() {
  DebugTrace("----->CAboutPropertyPage::DisplayVersionInfo call");
  CString path;
  // Without a path nothing is loaded and the fields keep what they held.
  if (GetDriverModulePath(path, kProductInfoModule)) {
    const HMODULE productInfo = LoadLibraryW(path.GetString());
    if (productInfo == nullptr) {
      ErrorDialogRequest request;
      request.parent = m_hWnd;
      // The Windows error code moves into the high 16 bits: 2 becomes 0x20000.
      request.errorCode = static_cast<int>(GetLastError() << 16);
      request.productKind = kProductKindDriver;
      request.languageIndex = devMode_->LanguageIndex;
      request.printer = printer_;
      request.resourceModule = context_->moduleInstance;
      request.firstInsert = path.str();
      CurrentDialogs().ShowErrorMessage(request);
    } else {
      // The texts are copied into CStrings, so the library can be freed right after reading.
      ReadProductTexts(productInfo);
      FreeLibrary(productInfo);
    }
  }
  UpdateData(FALSE);
}

void CAboutPropertyPage::ReadProductTexts(HMODULE productInfo) {
  const auto getString = reinterpret_cast<GetStringFunction>(GetProcAddress(productInfo, "GetString"));
  // Without the export every field keeps its previous value.
  if (getString == nullptr) return;
  std::array<WCHAR, kProductTextCapacity> buffer{};
  const auto text = [&](ProductText number) {
    // Cleared before each call, so a number the export leaves unwritten reads as an empty text.
    buffer.fill(u'\0');
    getString(number, buffer.data());
    buffer.back() = u'\0';  // a text that fills the buffer stays terminated
    return CString(buffer.data());
  };
  // Only when ShowHypLink is 0 do the product and version lines change; the version reads as
  // version, " Build " and build, such as "5.1 Build 210".
  if (context_->description->ShowHypLink == 0) {
    SetDlgItemText(IDC_ABOUT_PRODUCT, text(kProductName));
    versionText_ = text(kVersion) + u" Build " + text(kBuild);
  }
  legalText_ = text(kLegalFirst) + u" " + text(kLegalSecond) + u" " + text(kLegalThird);
}

void CAboutPropertyPage::OnHelp() {
  DebugTrace("----->CAboutPropertyPage::OnHelp call");
  ShowHelpTopic(m_hWnd, kAboutHelpTopic, context_->helpPath);
}

void CAboutPropertyPage::OnDriverSupportLink() { StartHyperLink(SupportAddress(kDriverSupportWord)); }

// Uses the word OnInitDialog stored; it stays empty for model 21, whose printer link is hidden.
void CAboutPropertyPage::OnPrinterSupportLink() { StartHyperLink(SupportAddress(modelWebWord_.str())); }
