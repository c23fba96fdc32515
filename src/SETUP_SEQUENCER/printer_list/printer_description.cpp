/*
 * A modeless pop-up that shows three label and value lines and an optional model picture inside a
 * one-pixel frame. The owner sets labels, values, missing text, position and model id before
 * CreatePopup, because OnInitDialog reads them all once. OnInitDialog subclasses the value fields,
 * loads the picture, then places and narrows the dialog when a position was set. It then fills the
 * fields and builds the frame strips from the final client size for OnPaint. A left click posts a
 * command to the list's parent.
 */
#include "printer_list/printer_description.h"

#include <algorithm>

#include "base/modules.h"
#include "base/resources.h"
#include "kit/resource_module.h"
#include "kit/text_drawing.h"
#include "printer_list/list_ctrl_ex.h"
#include "printer_list/model_pictures.h"
#include "printer_list/printer_list_ids.h"
#include "wizard/wizard_link.h"

namespace {

constexpr COLORREF kBackgroundColour = RGB(234, 245, 244);
constexpr COLORREF kLabelColour = RGB(149, 173, 195);
constexpr COLORREF kFrameColour = RGB(59, 75, 94);
constexpr POINT kPictureCorner{7, 7};
// Room kept right of the widest value when the pop-up is narrowed.
constexpr int kRightMargin = 7;

constexpr int kLabelIds[] = {IDC_DESCRIPTION_MODEL_LABEL, IDC_DESCRIPTION_HOST_LABEL, IDC_DESCRIPTION_ADDRESS_LABEL};
constexpr int kValueIds[] = {IDC_DESCRIPTION_MODEL, IDC_DESCRIPTION_HOST, IDC_DESCRIPTION_ADDRESS};

}  // namespace

BEGIN_MESSAGE_MAP(CPrinterDescription, CDialog)
ON_WM_CTLCOLOR()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CPrinterDescription::CPrinterDescription(CListCtrlEx* list) : m_pList(list) {}

CPrinterDescription::~CPrinterDescription() {
  // The bitmap that OnInitDialog loaded for a model is released with the pop-up.
  if (m_hPicture) DeleteObject(m_hPicture);
}

void CPrinterDescription::SetPosition(POINT screen) {
  m_position = screen;
  m_bPositioned = true;
}

BOOL CPrinterDescription::CreatePopup() {
  if (!Create(IDD_PRINTER_DESCRIPTION, m_pList)) return FALSE;
  // SW_SHOWNA shows the pop-up without activating it, so the list keeps focus.
  ShowWindow(SW_SHOWNA);
  return TRUE;
}

BOOL CPrinterDescription::OnInitDialog() {
  CDialog::OnInitDialog();
  m_background.CreateSolidBrush(kBackgroundColour);
  for (int line = 0; line < kLineCount; ++line) m_valueFields[line].SubclassDlgItem(kValueIds[line], this);
  if (const UINT picture = ModelPictureId(m_nModelId)) {
    m_hPicture = LoadBitmapW(SetupResourceModule(), MAKEINTRESOURCEW(picture));
  }
  // Missing-value text and narrowing apply only to a pop-up given a position.
  if (m_bPositioned) {
    CRect window;
    GetWindowRect(window);
    MoveWindow(m_position.x, m_position.y, window.Width(), window.Height());
    for (int line = 0; line < kLineCount; ++line) {
      // Empty values read the missing text in italics.
      if (!m_values[line].empty()) continue;
      m_values[line] = m_strMissing;
      m_missing[line] = true;
      m_valueFields[line].SetItalic(true);
    }
    // Runs after the missing text is set, so its width counts.
    NarrowToValues();
  }
  for (int line = 0; line < kLineCount; ++line) {
    SetDlgItemText(kValueIds[line], m_values[line].c_str());
    SetDlgItemText(kLabelIds[line], m_labels[line].c_str());
  }
  // Runs after narrowing, so the edges match the final client size.
  PrepareFrame();
  return TRUE;
}

// Example: model field left at 80 and widest value 150 → width 237. Each field then gets 237−7−80
// = 150, so its right edge lies 7 pixels inside the dialog.
void CPrinterDescription::NarrowToValues() {
  int widest = 0;
  for (int line = 0; line < kLineCount; ++line) {
    widest = std::max<int>(widest, m_valueFields[line].GetTextExtent(m_values[line]).cx);
  }
  CRect window;
  GetWindowRect(window);
  CRect field;
  m_valueFields[kModelLine].GetWindowRect(field);
  ScreenToClient(field);
  // The dialog only ever narrows, never widens.
  const int width = std::min(window.Width(), field.left + widest + kRightMargin);
  MoveWindow(window.left, window.top, width, window.Height());
  for (CStatCtrlColor& value : m_valueFields) {
    value.GetWindowRect(field);
    ScreenToClient(field);
    // A field that starts right of width−7 gets width 0.
    value.MoveWindow(field.left, field.top, std::max(0, width - kRightMargin - field.left), field.Height());
  }
}

void CPrinterDescription::PrepareFrame() {
  CRect client;
  GetClientRect(client);
  m_horizontalEdge.Create(client.Width(), 1);
  m_horizontalEdge.Fill(kFrameColour);
  m_verticalEdge.Create(1, client.Height());
  m_verticalEdge.Fill(kFrameColour);
}

HBRUSH CPrinterDescription::OnCtlColor(CDC* dc, CWnd* window, UINT controlType) {
  switch (controlType) {
    case CTLCOLOR_MSGBOX:
    case CTLCOLOR_EDIT:
    case CTLCOLOR_DLG:
    case CTLCOLOR_STATIC: {
      // Value fields keep the base class colours; every other control uses the label colour. All
      // of them share the background brush.
      const bool valueField =
          std::any_of(m_valueFields.begin(), m_valueFields.end(),
                      [window](const CStatCtrlColor& value) { return window && value.m_hWnd == window->m_hWnd; });
      // The value fields choose their own text colour and font.
      if (valueField) CDialog::OnCtlColor(dc, window, controlType);
      else dc->SetTextColor(kLabelColour);
      dc->SetBkColor(kBackgroundColour);
      return m_background;
    }
    default:
      return CDialog::OnCtlColor(dc, window, controlType);
  }
}

void CPrinterDescription::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(client);
  const HDC hdc = dc.GetSafeHdc();
  // One strip draws the top and bottom edges, the other the left and right edges.
  m_horizontalEdge.Draw(hdc, 0, 0);
  m_horizontalEdge.Draw(hdc, 0, client.Height() - 1);
  m_verticalEdge.Draw(hdc, 0, 0);
  m_verticalEdge.Draw(hdc, client.Width() - 1, 0);
  if (m_hPicture) DrawTransparentBitmap(hdc, m_hPicture, kPictureCorner.x, kPictureCorner.y);
}

void CPrinterDescription::OnLButtonDown(UINT, CPoint) {
  // Posted: the wizard window may hide, and so delete, this pop-up when it handles the command.
  if (CWnd* window = m_pList ? m_pList->GetParent() : nullptr) {
    window->PostMessage(WM_WIZARD_COMMAND, 0, kWizardDescriptionChosen);  // page id 0: no page
  }
}
