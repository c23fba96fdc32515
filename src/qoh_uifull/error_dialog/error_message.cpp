#include "error_dialog/error_message.h"

#include "base/modules.h"
#include "error_dialog/error_message_ids.h"
#include "gdi/wingdi.h"
#include "translated_format.h"

namespace {

constexpr int kExtraWhatToDoId = 6514;    // code 1000 adds the first line of the network advice
constexpr int kExtraTechnicalId = 6510;   // and follows the rest of it with the name-service hint
constexpr int kConnectionFailed = 1000;
constexpr int kNotResponding = 1004;

CString ProductName(int productKind) {
  switch (productKind) {
    case kProductKindDriver:
      return u"Jiv FYK";
    case kProductKindSetup:
      return u"Setup";
    case kProductKindCorbisk:
      return u"Corbisk";
    default:
      return {};
  }
}

bool HasTextConversion(const CString& text) { return text.str().find(u"%s") != std::u16string::npos; }

// The position of the first line break when a first line stands before it, else npos.
std::size_t LineBreakAfterFirstLine(const std::u16string& text) {
  const std::size_t at = text.find(u'\n');
  return at != std::u16string::npos && at > 0 ? at : std::u16string::npos;
}

// A window's rectangle in its parent's client coordinates (the screen's for the dialog itself).
CRect PlacementOf(CWnd& window) {
  CRect rect;
  window.GetWindowRect(&rect);
  if (CWnd* parent = window.GetParent(); parent != nullptr && (window.GetStyle() & WS_CHILD) != 0) {
    parent->ScreenToClient(&rect);
  }
  return rect;
}

}  // namespace

CErrorMessage::CErrorMessage(CWnd* parent, int errorCode, ErrorTextLookup lookup)
    : CDialog(IDD_ERROR_MESSAGE, parent), lookup_(lookup), errorCode_(errorCode) {}

CErrorMessage::~CErrorMessage() {
  if (icon_ != nullptr) DestroyIcon(icon_);
  if (italicFont_ != nullptr) DeleteObject(italicFont_);
  if (languageModule_ != nullptr) FreeLibrary(languageModule_);
}

void CErrorMessage::SetMessageInfo(int productKind, int languageIndex, HANDLE printer, HINSTANCE resourceModule,
                                   LPCWSTR firstInsert, LPCWSTR secondInsert, int checkBoxOffer) {
  productKind_ = productKind;
  languageIndex_ = languageIndex;
  printer_ = printer;
  resourceModule_ = resourceModule;
  firstInsert_ = firstInsert;
  secondInsert_ = secondInsert;
  checkBoxOffer_ = checkBoxOffer;
}

void CErrorMessage::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_ERROR_ICON, iconControl_);
  DDX_Control(exchange, IDC_ERROR_TECHNICAL_INFO, technicalInfoControl_);
}

CString CErrorMessage::Text(int stringId) {
  CString text;
  if (stringId > 0) lookup_(text, static_cast<UINT>(stringId), languageIndex_, printer_, &languageModule_);
  return text;
}

// Inserts fill the text's "%s" conversions only while there is a first insert; the second joins it when set.
CString CErrorMessage::FilledText(const CString& text) const {
  if (!HasTextConversion(text) || firstInsert_.IsEmpty()) return text;
  if (secondInsert_.IsEmpty()) return CString(FormatTranslatedText(text.str(), {firstInsert_.str()}));
  return CString(FormatTranslatedText(text.str(), {firstInsert_.str(), secondInsert_.str()}));
}

BOOL CErrorMessage::OnInitDialog() {
  CDialog::OnInitDialog();
  ErrorDefinition row;
  if (FindErrorDefinition(errorCode_, &row, checkBoxOffer_) == 0) {
    // Nothing to show: the hidden Cancel button ends the dialog before it appears.
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDCANCEL)));
    return TRUE;
  }
  row_ = row;

  CString caption = ProductName(productKind_);
  caption += u" - ";
  caption += Text(row_.titleId);
  SetWindowText(caption);

  const CString message = FilledText(Text(row_.messageId));
  SetDlgItemText(IDC_ERROR_MESSAGE, message);
  MeasureControlText(IDC_ERROR_MESSAGE, message);

  CString extraTechnicalInfo;
  CString whatToDo;
  if (row_.whatToDoId > 0) {
    ShowShiftedControl(IDC_ERROR_HINT_ICON);
    ShowShiftedControl(IDC_ERROR_WHAT_TO_DO);
    whatToDo = WhatToDoText(extraTechnicalInfo);
    SetDlgItemText(IDC_ERROR_WHAT_TO_DO, whatToDo);
  }
  MeasureControlText(IDC_ERROR_WHAT_TO_DO, whatToDo);

  ShowTechnicalInfo(extraTechnicalInfo);

  if (row_.checkBoxId > 0) {
    SetDlgItemText(IDC_ERROR_CHECK_BOX, Text(row_.checkBoxId));
    ShowShiftedControl(IDC_ERROR_CHECK_BOX);
  }
  ShrinkToContent();

  if (row_.iconId > 0) {
    // A module without the icon keeps the template's.
    if (HICON icon = LoadIconW(resourceModule_, MAKEINTRESOURCEW(row_.iconId))) {
      icon_ = icon;
      iconControl_.SetIcon(icon_);
    }
  }
  return TRUE;
}

CString CErrorMessage::WhatToDoText(CString& extraTechnicalInfo) {
  std::u16string text = Text(row_.whatToDoId).str();
  if (row_.code == kConnectionFailed) {
    // The network advice's first line joins what to do; the rest of it becomes technical information.
    const std::u16string advice = Text(kExtraWhatToDoId).str();
    if (const std::size_t lineBreak = LineBreakAfterFirstLine(advice); lineBreak != std::u16string::npos) {
      text += u'\n';
      text += advice.substr(0, lineBreak);
      extraTechnicalInfo = CString(std::u16string_view(advice).substr(lineBreak + 1));
    }
  } else if (row_.code == kNotResponding) {
    if (const std::size_t lineBreak = LineBreakAfterFirstLine(text); lineBreak != std::u16string::npos) {
      text.resize(lineBreak);
    }
  }
  return FilledText(CString(text));
}

void CErrorMessage::ShowTechnicalInfo(const CString& extraTechnicalInfo) {
  CString text;
  if (row_.technicalInfoId > 0 || !extraTechnicalInfo.IsEmpty()) {
    UseItalicFont(technicalInfoControl_);
    if (!extraTechnicalInfo.IsEmpty()) {
      text = extraTechnicalInfo;
      text += u" ";
      text += Text(kExtraTechnicalId);
    } else {
      text = Text(row_.technicalInfoId);
    }
    // The technical line names the file or host even when the caller had none to give.
    if (HasTextConversion(text)) text = CString(FormatTranslatedText(text.str(), {firstInsert_.str()}));
    technicalInfoControl_.SetWindowText(text);
    ShowShiftedControl(IDC_ERROR_TECHNICAL_INFO);
  }
  MeasureControlText(IDC_ERROR_TECHNICAL_INFO, text);
}

void CErrorMessage::UseItalicFont(CWnd& control) {
  const auto dialogFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  LOGFONTW font{};
  if (dialogFont == nullptr || GetObjectW(dialogFont, sizeof font, &font) == 0) return;
  font.lfItalic = TRUE;
  italicFont_ = CreateFontIndirectW(&font);
  if (italicFont_ != nullptr) control.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(italicFont_), TRUE);
}

// A text that fills less than one line of its two-line control leaves a line's height to give back; a control
// with no text gives back all of its height (the message keeps its place in any case).
void CErrorMessage::MeasureControlText(int controlId, const CString& text) {
  CWnd* control = GetDlgItem(controlId);
  if (control == nullptr) return;
  if (text.IsEmpty()) {
    if (controlId != IDC_ERROR_MESSAGE) savedHeight_ += PlacementOf(*control).Height();
    return;
  }
  const HDC dc = GetDC(control->m_hWnd);
  if (dc == nullptr) return;
  SetMapMode(dc, MM_TEXT);
  SIZE extent{};
  TEXTMETRICW metrics{};
  const bool measured = GetTextExtentPoint32W(dc, text, text.GetLength(), &extent) != FALSE &&
                        GetTextMetricsW(dc, &metrics) != FALSE;
  ReleaseDC(control->m_hWnd, dc);
  CRect client;
  control->GetClientRect(&client);
  if (measured && extent.cx < client.Width()) savedHeight_ += metrics.tmAscent;
}

void CErrorMessage::ShowShiftedControl(int controlId) {
  CWnd* control = GetDlgItem(controlId);
  if (control == nullptr) return;
  control->ShowWindow(SW_SHOW);
  if (savedHeight_ <= 0) return;
  CRect rect = PlacementOf(*control);
  rect.OffsetRect(0, -savedHeight_);
  control->MoveWindow(&rect);
}

void CErrorMessage::ShrinkToContent() {
  int space = savedHeight_;
  if (row_.checkBoxId <= 0) {
    if (CWnd* checkBox = GetDlgItem(IDC_ERROR_CHECK_BOX)) space += PlacementOf(*checkBox).Height();
  }
  if (space <= 0) return;
  CRect dialog = PlacementOf(*this);
  dialog.bottom -= space;
  MoveWindow(&dialog);
  if (CWnd* ok = GetDlgItem(IDOK)) {
    CRect rect = PlacementOf(*ok);
    rect.OffsetRect(0, -space);
    ok->MoveWindow(&rect);
  }
}

void CErrorMessage::OnOK() {
  if (row_.checkBoxId > 0) checkBoxState_ = IsDlgButtonChecked(IDC_ERROR_CHECK_BOX) == BST_CHECKED ? 1 : 0;
  CDialog::OnOK();
}
