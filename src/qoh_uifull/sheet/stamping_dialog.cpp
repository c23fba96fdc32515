/*
 * CStamping edits a private copy of the sheet's DEVMODE. OnInitDialog copies the stored form into
 * settings_, sets the texts and binds each combo to its field of that copy. The combos, radios and
 * number edit then follow the user. OnOK gathers the mode, the combo values and the clamped number
 * into settings_ and ends with IDOK.
 */
#include "sheet/stamping_dialog.h"

#include <iterator>

#include "entry/help_display.h"
#include "settings/debug_trace.h"
#include "sheet/dialog_texts.h"
#include "sheet/stamping_dialog_ids.h"
#include "sheet/stored_form_copy.h"

namespace {

constexpr std::int32_t kTitleText = 3280;
constexpr std::int32_t kPositionKind = 19;
constexpr std::int32_t kFontSizeKind = 20;
constexpr std::int32_t kGreyKind = 21;
constexpr std::int32_t kWithUnsetItem = 1;

// Values of the settings' Stamping field; RadioOfMode maps them to radios, and OnOK maps the
// radios back.
constexpr std::int32_t kStampingOff = 0;
constexpr std::int32_t kStampingOn = 1;
constexpr std::int32_t kStampingPrinterDefault = 2;

constexpr int kFirstStampNumber = 1;
constexpr int kLastStampNumber = 50;

// Control and text-id pairs handed to SetDialogTexts together with the settings copy.
constexpr DialogTextRow kTexts[] = {
    {IDC_STAMPING_GROUP, 6286},
    {IDC_STAMPING_PRINTER_DEFAULT, 3004},
    {IDC_STAMPING_ON, 3248},
    {IDC_STAMPING_OFF, 3249},
    {IDC_STAMPING_ADVANCED_GROUP, 3280},
    {IDC_STAMP_NUMBER_NAME, 6290},
    {IDC_STAMP_POSITION_NAME, 6287},
    {IDC_STAMP_FONT_SIZE_NAME, 6288},
    {IDC_STAMP_GREY_NAME, 6289},
    {IDOK, 4001},
    {IDC_STAMPING_DEFAULT, 3074},
    {IDCANCEL, 3100},
};

// Context-help topics by control; the Default button has its own topic and the rest share one.
constexpr ControlHelpRow kHelpRows[] = {
    {IDC_STAMPING_PRINTER_DEFAULT, u"M059531"},
    {IDC_STAMPING_ON, u"M059531"},
    {IDC_STAMPING_OFF, u"M059531"},
    {IDC_STAMP_NUMBER, u"M059531"},
    {IDC_STAMP_POSITION, u"M059531"},
    {IDC_STAMP_FONT_SIZE, u"M059531"},
    {IDC_STAMP_GREY, u"M059531"},
    {IDC_STAMPING_DEFAULT, u"M028595"},
};
constexpr int kHelpRowCount = static_cast<int>(std::size(kHelpRows));

constexpr int kModeRadios[] = {IDC_STAMPING_PRINTER_DEFAULT, IDC_STAMPING_ON, IDC_STAMPING_OFF};
constexpr int kStampControls[] = {IDC_STAMP_NUMBER, IDC_STAMP_POSITION, IDC_STAMP_FONT_SIZE, IDC_STAMP_GREY};

// An unknown mode gives 0, which leaves all three radios unchecked; OnOK then saves off unless the
// user picks a radio.
int RadioOfMode(std::int32_t mode) {
  switch (mode) {
    case kStampingOff:
      return IDC_STAMPING_OFF;
    case kStampingOn:
      return IDC_STAMPING_ON;
    case kStampingPrinterDefault:
      return IDC_STAMPING_PRINTER_DEFAULT;
    default:
      return 0;
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CStamping, CDialog)
  ON_BN_CLICKED(IDC_STAMPING_PRINTER_DEFAULT, &CStamping::OnPrinterDefault)
  ON_BN_CLICKED(IDC_STAMPING_ON, &CStamping::OnStampingOn)
  ON_BN_CLICKED(IDC_STAMPING_OFF, &CStamping::OnStampingOff)
  ON_CBN_SELCHANGE(IDC_STAMP_POSITION, &CStamping::OnPositionChange)
  ON_CBN_SELCHANGE(IDC_STAMP_FONT_SIZE, &CStamping::OnFontSizeChange)
  ON_CBN_SELCHANGE(IDC_STAMP_GREY, &CStamping::OnGreyChange)
  ON_EN_KILLFOCUS(IDC_STAMP_NUMBER, &CStamping::OnNumberKillFocus)
  ON_BN_CLICKED(IDC_STAMPING_DEFAULT, &CStamping::OnDefault)
  ON_WM_HELPINFO()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CStamping::CStamping(CWnd* parent) : CDialog(IDD_STAMPING, parent) {}

void CStamping::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_STAMP_POSITION, position_);
  DDX_Control(exchange, IDC_STAMP_FONT_SIZE, fontSize_);
  DDX_Control(exchange, IDC_STAMP_GREY, grey_);
}

BOOL CStamping::OnInitDialog() {
  DebugTrace("----->CStamping::OnInitDialog call");
  CDialog::OnInitDialog();
  // The copy comes first so that the combos, number and radios below start from the copied values.
  CopyStoredForm(*context_->devMode, settings_);
  SetDialogTexts(*this, *context_, settings_, kTitleText, kTexts);
  position_.InitializeWithId(context_, &settings_.StampPos, kWithUnsetItem, kPositionKind);
  fontSize_.InitializeWithId(context_, &settings_.StampFont, kWithUnsetItem, kFontSizeKind);
  grey_.InitializeWithId(context_, &settings_.StampGrey, kWithUnsetItem, kGreyKind);
  SetDlgItemInt(IDC_STAMP_NUMBER, settings_.StampNum, FALSE);
  CheckMode(RadioOfMode(settings_.Stamping));
  // Only the On mode enables the number, position, font and grey controls; each radio handler
  // keeps that rule.
  EnableStampControls(settings_.Stamping == kStampingOn);
  return TRUE;
}

// Checks one radio and unchecks the others; 0 leaves all three unchecked.
void CStamping::CheckMode(int radioId) {
  for (const int id : kModeRadios) CheckDlgButton(id, id == radioId ? BST_CHECKED : BST_UNCHECKED);
}

void CStamping::EnableStampControls(bool enable) {
  for (const int id : kStampControls) GetDlgItem(id)->EnableWindow(enable);
}

void CStamping::OnPrinterDefault() {
  CheckMode(IDC_STAMPING_PRINTER_DEFAULT);
  EnableStampControls(false);
}

void CStamping::OnStampingOn() {
  CheckMode(IDC_STAMPING_ON);
  EnableStampControls(true);
}

void CStamping::OnStampingOff() {
  CheckMode(IDC_STAMPING_OFF);
  EnableStampControls(false);
}

// Each selection change writes straight into the copy, so settings_ follows the combos before OK.
void CStamping::OnPositionChange() { settings_.StampPos = position_.GetSelectedValue(); }

void CStamping::OnFontSizeChange() { settings_.StampFont = fontSize_.GetSelectedValue(); }

void CStamping::OnGreyChange() { settings_.StampGrey = grey_.GetSelectedValue(); }

void CStamping::OnNumberKillFocus() { ClampedNumber(); }

// Text that is no number reads as 0 and so becomes the first stamp.
std::uint16_t CStamping::ClampedNumber() {
  // The edit is read as signed, so a negative entry clamps to 1 instead of wrapping; for example,
  // -3 becomes 1 and 75 becomes 50.
  int number = static_cast<int>(GetDlgItemInt(IDC_STAMP_NUMBER, nullptr, TRUE));
  if (number < kFirstStampNumber) number = kFirstStampNumber;
  if (number > kLastStampNumber) number = kLastStampNumber;
  SetDlgItemInt(IDC_STAMP_NUMBER, static_cast<UINT>(number), FALSE);
  return static_cast<std::uint16_t>(number);
}

void CStamping::OnDefault() {
  position_.SelectDefault();
  fontSize_.SelectDefault();
  grey_.SelectDefault();
  // Reset restores the description's default number and the printer-default mode, which disables
  // the stamp controls; the number and mode reach settings_ only at OK.
  SetDlgItemInt(IDC_STAMP_NUMBER, static_cast<UINT>(context_->description->StampNumberDef), FALSE);
  CheckMode(IDC_STAMPING_PRINTER_DEFAULT);
  EnableStampControls(false);
}

void CStamping::OnOK() {
  DebugTrace("----->CStamping::OnOK call");
  // Any state other than printer default or on, including no radio checked, is saved as off.
  if (IsDlgButtonChecked(IDC_STAMPING_PRINTER_DEFAULT) == BST_CHECKED) {
    settings_.Stamping = kStampingPrinterDefault;
  } else if (IsDlgButtonChecked(IDC_STAMPING_ON) == BST_CHECKED) {
    settings_.Stamping = kStampingOn;
  } else {
    settings_.Stamping = kStampingOff;
  }
  settings_.StampPos = position_.GetSelectedValue();
  settings_.StampFont = fontSize_.GetSelectedValue();
  settings_.StampGrey = grey_.GetSelectedValue();
  // Clamped again because OK can come while the edit still has focus, so the kill-focus clamp has
  // not yet run.
  settings_.StampNum = ClampedNumber();
  EndDialog(IDOK);
}

void CStamping::OnContextMenu(CWnd* window, CPoint) {
  // Both help handlers look the control up in kHelpRows and open the context's help file.
  ShowContextMenuHelp(this, window, kHelpRows, kHelpRowCount, context_->helpPath);
}

BOOL CStamping::OnHelpInfo(HELPINFO* info) {
  ShowHelpInfoHelp(info, kHelpRows, kHelpRowCount, context_->helpPath);
  return TRUE;
}
