/*
 * Runs the printable area dialog, which asks three yes/no questions about margins, the white area
 * and the border, on a copy of the sheet's DEVMODE. The three answers combine into a state from 0
 * to 7. That state indexes tables for the right picture, for how the border answers show and for
 * the warning text. Each answer handler updates devMode, then refreshes the pictures and controls.
 * A bitmap that is replaced is kept until the next paint has drawn its successor.
 */
#include "sheet/printable_area.h"

#include <iterator>

#include "base/resources.h"
#include "entry/help_display.h"
#include "entry/page_helpers.h"
#include "gdi/wingdi.h"
#include "settings/debug_trace.h"
#include "sheet/dialog_texts.h"
#include "sheet/printable_area_ids.h"
#include "translated_format.h"

namespace {

constexpr std::int32_t kTitleText = 6400;
constexpr std::int32_t kMarginValueText = 6481;
constexpr std::int32_t kLargerMediaWarning = 6485;
constexpr std::int32_t kBorderNotPrintedWarning = 6486;
// Pixels of this colour are left out when the pictures are drawn.
constexpr COLORREF kTransparent = RGB(255, 255, 0);

// The description's border answer that leaves the border question out.
constexpr std::int32_t kBorderQuestionNotOffered = 2;

// How the border question's answers appear in a state (HideOrEnableControl; 0 would hide them).
constexpr int kBorderDisabled = 1;
constexpr int kBorderEnabled = 2;

// State 5 is margins used, white answer No and border on; State() turns it into 4 by dropping the
// border.
constexpr int kNotAllowedState = 5;
constexpr int kMarginsKeptWhiteState = 4;

// Indexed by State(); slot 5 repeats state 4's picture, matching how State maps 5 to 4.
constexpr std::array<int, kPrintableAreaStates> kStatePictures = {
    IDB_AREA_STATE_0, IDB_AREA_STATE_1, IDB_AREA_STATE_2, IDB_AREA_STATE_3,
    IDB_AREA_STATE_4, IDB_AREA_STATE_4, IDB_AREA_STATE_6, IDB_AREA_STATE_7,
};
// States 4 and 5, margins used with white answer No, show the border answers disabled.
constexpr std::array<int, kPrintableAreaStates> kBorderChoices = {
    kBorderEnabled,  kBorderEnabled,  kBorderEnabled, kBorderEnabled,
    kBorderDisabled, kBorderDisabled, kBorderEnabled, kBorderEnabled,
};
constexpr std::array<int, kPrintableAreaStates> kWarnings = {0, kLargerMediaWarning, 0, 0, 0, 0, 0, 0};
// Used when the description leaves out the border question. States 0, 2 and 6 then warn that the
// border is not printed, and state 1 warns of larger media in both tables.
constexpr std::array<int, kPrintableAreaStates> kWarningsWithoutBorderQuestion = {
    kBorderNotPrintedWarning, kLargerMediaWarning, kBorderNotPrintedWarning, 0, 0, 0, kBorderNotPrintedWarning, 0,
};

constexpr DialogTextRow kTexts[] = {
    {IDCANCEL, 3100},
    {IDOK, 4001},
    {IDC_AREA_DEFAULT, 3074},
    {IDC_AREA_MARGINS_QUESTION, 6403},
    {IDC_AREA_MARGINS_YES, 6222},
    {IDC_AREA_MARGINS_NO, 6224},
    {IDC_AREA_WHITE_QUESTION, 6408},
    {IDC_AREA_WHITE_YES, 6222},
    {IDC_AREA_WHITE_NO, 6224},
    {IDC_AREA_BORDER_QUESTION, 6482},
    {IDC_AREA_BORDER_YES, 6483},
    {IDC_AREA_BORDER_NO, 6484},
    {IDC_AREA_WARNING_TEXT, kBorderNotPrintedWarning},
    {IDC_AREA_MARGIN_VALUE, kMarginValueText},
    {IDC_AREA_DOCUMENT_GROUP, 6500},
    {IDC_AREA_PRINTOUT_GROUP, 6488},
};

constexpr ControlHelpRow kHelpRows[] = {
    {IDCANCEL, u""},
    {IDOK, u""},
    {IDC_AREA_DEFAULT, u"M028595"},
    {IDC_AREA_MARGINS_QUESTION, u"M085224"},
    {IDC_AREA_MARGINS_YES, u"M085224"},
    {IDC_AREA_MARGINS_NO, u"M085224"},
    {IDC_AREA_WHITE_QUESTION, u"M085224"},
    {IDC_AREA_WHITE_YES, u"M085224"},
    {IDC_AREA_WHITE_NO, u"M085224"},
    {IDC_AREA_BORDER_QUESTION, u"M085224"},
    {IDC_AREA_BORDER_YES, u"M085224"},
    {IDC_AREA_BORDER_NO, u"M085224"},
    {IDC_AREA_WARNING_TEXT, u"M085224"},
    {IDC_AREA_MARGIN_VALUE, u"M085224"},
};
constexpr int kHelpRowCount = static_cast<int>(std::size(kHelpRows));

// Reads the placeholder's rectangle in the dialog's client coordinates; the dialog owns the
// returned region and deletes it in the destructor.
HRGN RegionOf(const CWnd& placeholder, CPoint& topLeft) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  placeholder.GetWindowPlacement(&placement);
  topLeft = CPoint(placement.rcNormalPosition.left, placement.rcNormalPosition.top);
  return CreateRectRgnIndirect(&placement.rcNormalPosition);
}

// Nulls the handle, so a second call, as from the destructor, does nothing.
void DeleteBitmap(HBITMAP& bitmap) {
  if (bitmap) DeleteObject(bitmap);
  bitmap = nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPrintableArea, CDialog)
  ON_BN_CLICKED(IDC_AREA_DEFAULT, &CPrintableArea::OnDefault)
  ON_BN_CLICKED(IDC_AREA_MARGINS_YES, &CPrintableArea::OnMarginsYes)
  ON_BN_CLICKED(IDC_AREA_MARGINS_NO, &CPrintableArea::OnMarginsNo)
  ON_BN_CLICKED(IDC_AREA_WHITE_YES, &CPrintableArea::OnWhiteYes)
  ON_BN_CLICKED(IDC_AREA_WHITE_NO, &CPrintableArea::OnWhiteNo)
  ON_BN_CLICKED(IDC_AREA_BORDER_YES, &CPrintableArea::OnBorderYes)
  ON_BN_CLICKED(IDC_AREA_BORDER_NO, &CPrintableArea::OnBorderNo)
  ON_WM_HELPINFO()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CPrintableArea::CPrintableArea(CWnd* parent)
    : CDialog(IDD_PRINTABLE_AREA, parent), leftPictureId_(IDB_AREA_DOCUMENT_WHOLE) {}

CPrintableArea::~CPrintableArea() {
  for (HBITMAP* bitmap : {&leftBitmap_, &oldLeftBitmap_, &rightBitmap_, &oldRightBitmap_}) DeleteBitmap(*bitmap);
  for (HRGN region : {leftRegion_, rightRegion_}) {
    if (region) DeleteObject(region);
  }
}

bool CPrintableArea::BorderQuestionOffered() const { return Description().PresBord != kBorderQuestionNotOffered; }

BOOL CPrintableArea::OnInitDialog() {
  DebugTrace("----->CPrintableArea::OnInitDialog call");
  CDialog::OnInitDialog();
  statePicture_ = kStatePictures;
  borderChoice_ = kBorderChoices;
  warningText_ = BorderQuestionOffered() ? kWarnings : kWarningsWithoutBorderQuestion;
  // OnPaint draws at these positions, and UpdatePictures invalidates these regions.
  rightRegion_ = RegionOf(*GetDlgItem(IDC_AREA_RIGHT_PICTURE), rightPosition_);
  leftRegion_ = RegionOf(*GetDlgItem(IDC_AREA_LEFT_PICTURE), leftPosition_);
  // From here on, every answer changes only this copy, not the sheet's DEVMODE.
  devMode = *context->devMode;

  SetDialogTexts(*this, *context, devMode, kTitleText, kTexts);
  CString margin;
  margin.Format(u"%d", Description().TMar);
  SetDlgItemText(IDC_AREA_MARGIN_VALUE,
                 FormatTranslatedText(SheetText(*context, devMode, kMarginValueText).str(), {margin.str()}).c_str());

  UpdatePictures(false);
  UpdateControls();
  CheckDlgButton(devMode.UseMargins == 1 ? IDC_AREA_MARGINS_YES : IDC_AREA_MARGINS_NO, BST_CHECKED);
  CheckDlgButton(devMode.InkedArea == 0 ? IDC_AREA_WHITE_YES : IDC_AREA_WHITE_NO, BST_CHECKED);
  if (!BorderQuestionOffered()) {
    GetDlgItem(IDC_AREA_BORDER_YES)->EnableWindow(FALSE);
    GetDlgItem(IDC_AREA_BORDER_NO)->EnableWindow(FALSE);
  } else {
    CheckDlgButton(devMode.PresBord != 0 ? IDC_AREA_BORDER_YES : IDC_AREA_BORDER_NO, BST_CHECKED);
  }
  // The white-area answer and the border travel in the job ticket, and a stamp needs the whole sheet.
  if (devMode.TicketAv == 0 || devMode.StampExist != 0) {
    GetDlgItem(IDC_AREA_WHITE_YES)->EnableWindow(FALSE);
    GetDlgItem(IDC_AREA_WHITE_NO)->EnableWindow(FALSE);
    // States 4 and 5 already disable the border answers; this disables them in every other state,
    // and UpdateControls then applies the change.
    for (const int state : {0, 1, 2, 3, 6, 7}) borderChoice_[static_cast<std::size_t>(state)] = kBorderDisabled;
    UpdateControls();
  }
  // Sets the copy's margins from the current margins answer, so they agree with it from the start.
  ApplyMarginsRule();
  return TRUE;
}

int CPrintableArea::State() {
  // The margins answer weighs 4, a white Yes (InkedArea 0) weighs 2 and the border weighs 1; e.g.
  // margins Yes, white Yes and no border give 6.
  const int state = 4 * (devMode.UseMargins == 1) + 2 * (devMode.InkedArea == 0) + (devMode.PresBord != 0);
  if (state != kNotAllowedState) return state;
  // Any call that reads the state therefore also clears a border chosen together with margins and
  // white No.
  devMode.PresBord = 0;
  CheckAnswer(IDC_AREA_BORDER_YES, IDC_AREA_BORDER_NO, false);
  return kMarginsKeptWhiteState;
}

void CPrintableArea::UpdateControls() {
  const auto state = static_cast<std::size_t>(State());
  for (const int id : {IDC_AREA_BORDER_YES, IDC_AREA_BORDER_NO}) {
    CWnd* answer = GetDlgItem(id);
    answer->ShowWindow(SW_SHOW);
    HideOrEnableControl(answer, borderChoice_[state], FALSE);
  }
  if (!BorderQuestionOffered()) {
    for (const int id : {IDC_AREA_BORDER_YES, IDC_AREA_BORDER_NO, IDC_AREA_BORDER_QUESTION}) {
      GetDlgItem(id)->ShowWindow(SW_HIDE);
    }
  }
  const int warning = warningText_[state];
  // A zero warning leaves the old text in place but hides it together with its icon.
  if (warning != 0) SetDlgItemText(IDC_AREA_WARNING_TEXT, SheetText(*context, devMode, warning));
  for (const int id : {IDC_AREA_WARNING_TEXT, IDC_AREA_WARNING_ICON}) {
    GetDlgItem(id)->ShowWindow(warning != 0 ? SW_SHOW : SW_HIDE);
  }
}

// The bitmap that was current moves to `replaced`, and any older one already there is deleted;
// DrawPicture deletes `replaced` once the new bitmap has been drawn.
void CPrintableArea::ReplacePicture(HBITMAP& current, HBITMAP& replaced, int pictureId) {
  DeleteBitmap(replaced);
  replaced = current;
  current = LoadBitmapW(context->moduleInstance, MAKEINTRESOURCEW(pictureId));
}

void CPrintableArea::UpdatePictures(bool forced) {
  // The left picture depends only on the margins answer; when it changes, both regions repaint.
  const int leftId = devMode.UseMargins == 1 ? IDB_AREA_DOCUMENT_MARGINS : IDB_AREA_DOCUMENT_WHOLE;
  ReplacePicture(leftBitmap_, oldLeftBitmap_, leftId);
  const bool leftChanged = leftId != leftPictureId_;
  if (leftChanged) {
    leftPictureId_ = leftId;
    InvalidateRgn(m_hWnd, leftRegion_, TRUE);
  }
  rightPictureId_ = statePicture_[static_cast<std::size_t>(State())];
  ReplacePicture(rightBitmap_, oldRightBitmap_, rightPictureId_);
  // The right picture is reloaded every time, but its region repaints only when forced or when the
  // left picture changed.
  if (forced || leftChanged) InvalidateRgn(m_hWnd, rightRegion_, TRUE);
}

void CPrintableArea::ApplyMarginsRule() {
  const bool considered = devMode.UseMargins == 1;
  const PrinterDescription& d = Description();
  // Description margins are multiplied by 1000; e.g. 5 becomes 5000. When margins are not
  // considered, all four are 0.
  devMode.TMar = considered ? d.TMar * 1000 : 0;
  devMode.LMar = considered ? d.LMar * 1000 : 0;
  devMode.RMar = considered ? d.RMar * 1000 : 0;
  devMode.BMar = considered ? d.BMar * 1000 : 0;
}

void CPrintableArea::SetMarginsAnswer(std::int32_t useMargins) {
  devMode.UseMargins = useMargins;
  UpdatePictures(false);
  UpdateControls();
  ApplyMarginsRule();
}

void CPrintableArea::SetWhiteAnswer(std::int32_t inkedArea) {
  devMode.InkedArea = inkedArea;
  // Forced, because a changed white answer changes the state's picture but never the left one.
  UpdatePictures(true);
  UpdateControls();
}

void CPrintableArea::SetBorderAnswer(std::int32_t presBord) {
  devMode.PresBord = presBord;
  UpdatePictures(true);
  UpdateControls();
}

void CPrintableArea::OnMarginsYes() { SetMarginsAnswer(1); }
void CPrintableArea::OnMarginsNo() { SetMarginsAnswer(0); }
// White Yes stores InkedArea 0 and white No stores 1, the reverse of the other two questions.
void CPrintableArea::OnWhiteYes() { SetWhiteAnswer(0); }
void CPrintableArea::OnWhiteNo() { SetWhiteAnswer(1); }
void CPrintableArea::OnBorderYes() { SetBorderAnswer(1); }
void CPrintableArea::OnBorderNo() { SetBorderAnswer(0); }

// The answers' ids are not in one range each, so every pair is checked button by button.
void CPrintableArea::CheckAnswer(int yesId, int noId, bool yes) {
  CheckDlgButton(yesId, yes ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(noId, yes ? BST_UNCHECKED : BST_CHECKED);
}

void CPrintableArea::ShowAnswers() {
  CheckAnswer(IDC_AREA_MARGINS_YES, IDC_AREA_MARGINS_NO, devMode.UseMargins == 1);
  CheckAnswer(IDC_AREA_WHITE_YES, IDC_AREA_WHITE_NO, devMode.InkedArea == 0);
}

void CPrintableArea::OnDefault() {
  const PrinterDescription& d = Description();
  // With a stamp, the white answer keeps its value, matching the white answers that OnInitDialog
  // disabled.
  if (devMode.StampExist == 0) devMode.InkedArea = d.DefInkedArea;
  devMode.UseMargins = d.MarAvail;
  ApplyMarginsRule();
  ShowAnswers();
  if (BorderQuestionOffered()) {
    devMode.PresBord = d.PresBord;
    CheckAnswer(IDC_AREA_BORDER_YES, IDC_AREA_BORDER_NO, devMode.PresBord != 0);
  }
  UpdateControls();
  // Runs after devMode holds the defaults; the State call inside may still clear the border.
  UpdatePictures(true);
}

BOOL CPrintableArea::OnHelpInfo(HELPINFO* info) {
  ShowHelpInfoHelp(info, kHelpRows, kHelpRowCount, context->helpPath);
  // The help is shown, then CDialog's own handling runs as well, and its result is returned.
  return CDialog::OnHelpInfo(info);
}

void CPrintableArea::DrawPicture(CDC& dc, HBITMAP& picture, HBITMAP& replaced, CPoint at) {
  if (picture) {
    DrawTransparentBitmap(dc.GetSafeHdc(), picture, static_cast<short>(at.x), static_cast<short>(at.y),
                          kTransparent);
  }
  // A replaced bitmap is deleted only here, after a paint has drawn its successor.
  DeleteBitmap(replaced);
}

void CPrintableArea::OnPaint() {
  CPaintDC dc(this);
  DrawPicture(dc, rightBitmap_, oldRightBitmap_, rightPosition_);
  DrawPicture(dc, leftBitmap_, oldLeftBitmap_, leftPosition_);
}
