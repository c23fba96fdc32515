/*
 * Shows a setup error in the error dialog. The caller sets the language, error code, form, value
 * slots and an optional translator, then shows the dialog. OnInitDialog turns the error code into
 * translated texts, loads the bitmaps and body font, and measures the template's buttons and
 * captions. It hands these to LayoutErrorDialog, then moves the window and buttons to the answer.
 * OnPaint draws from the texts_ and layout_ made there. Each button handler sets result_ before
 * closing, for the caller to read afterwards; drawing objects are released at each initialisation
 * and in the destructor.
 */
#include "error_dialog/error_message_dlg.h"

#include <array>
#include <cstddef>
#include <utility>

#include "base/locale.h"
#include "base/modules.h"
#include "base/resources.h"
#include "error_dialog/error_dialog_ids.h"
#include "gdi/wingdi.h"
#include "kit/caption_drag.h"
#include "kit/font_charset.h"
#include "kit/kit_fonts.h"
#include "kit/resource_module.h"
#include "kit/text_drawing.h"
#include "translator/text_format.h"
#include "translator/translator.h"
#include "ui/winuser.h"

namespace {

// Title text on the band, the body's fill, and the body text.
constexpr COLORREF kTitleColour = RGB(59, 75, 94);
constexpr COLORREF kBodyColour = RGB(239, 240, 237);
constexpr COLORREF kTextColour = RGB(0, 0, 0);
constexpr int kFontHeight = 13;
// The same format measures the texts (with DT_CALCRECT) and draws them, so the measured rectangles
// fit what is drawn; DT_NOPREFIX keeps an '&' in a translation as written.
constexpr UINT kBodyTextFormat = DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX;

// Both arrays follow ErrorDialogButton's order (OK, Restart Now, Restart Later), which
// frame.buttons and layout_.buttons index by i.
constexpr std::array kButtonIds{IDOK, IDC_SETUP_RESTART_NOW, IDC_SETUP_RESTART_LATER};
constexpr std::array<LPCWSTR, kErrorButtonCount> kButtonTextIds{u"MSG_SETUP_OK", u"MSG_SETUP_REBOOT_NOW",
                                                                 u"MSG_SETUP_REBOOT_LATER"};

// The Asian languages draw their setup texts without bold.
template <typename Handle>
void DeleteDrawingObject(Handle& object) {
  // Nulling after deleting lets the release run twice, in OnInitDialog and the destructor, without
  // deleting an object again.
  if (object != nullptr) DeleteObject(object);
  object = nullptr;
}

// ErrorDialogFrame wants button rectangles in the dialog's client coordinates, not the screen's.
RECT RectInParent(const CWnd& window) {
  RECT rect{};
  window.GetWindowRect(&rect);
  window.GetParent()->ScreenToClient(&rect);
  return rect;
}

// A drawing context for measuring, with a font selected (the context's own without one), released with itself.
class MeasuringDC {
 public:
  // dc_ is declared before previous_, so it exists when the font is selected into it; previous_
  // stays null without a font, and the destructor then restores nothing.
  explicit MeasuringDC(HFONT font)
      : dc_(CreateCompatibleDC(nullptr)), previous_(font != nullptr ? SelectObject(dc_, font) : nullptr) {}
  ~MeasuringDC() {
    if (previous_ != nullptr) SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }
  MeasuringDC(const MeasuringDC&) = delete;
  MeasuringDC& operator=(const MeasuringDC&) = delete;
  HDC handle() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace

BEGIN_MESSAGE_MAP(CErrorMessageDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_BN_CLICKED(IDC_SETUP_RESTART_NOW, &CErrorMessageDlg::OnRestartNow)
  ON_BN_CLICKED(IDC_SETUP_RESTART_LATER, &CErrorMessageDlg::OnRestartLater)
END_MESSAGE_MAP()

CErrorMessageDlg::CErrorMessageDlg(CWnd* parent) : CDialog(IDD_SETUP_ERROR, parent) {}

CErrorMessageDlg::~CErrorMessageDlg() { ReleaseDrawingObjects(); }

void CErrorMessageDlg::ReleaseDrawingObjects() {
  DeleteDrawingObject(band_);
  DeleteDrawingObject(sign_);
  DeleteDrawingObject(hintSign_);
  DeleteDrawingObject(bodyFont_);
}

void CErrorMessageDlg::SetLanguage(int languageIndex) { languageIndex_ = languageIndex; }

void CErrorMessageDlg::SetErrorCode(int code) { errorCode_ = code; }

void CErrorMessageDlg::SetRestartForm(bool restart) { restartForm_ = restart; }

// at() throws std::out_of_range for a slot beyond values_.
void CErrorMessageDlg::SetValue(ErrorValue slot, std::u16string_view text) {
  values_.at(static_cast<std::size_t>(slot)) = std::u16string(text);
}

void CErrorMessageDlg::SetTranslator(const CTranslator* translator) { givenTranslator_ = translator; }

// A translator given with SetTranslator wins; otherwise the panel's own, which OnInitDialog
// selects for the language.
const CTranslator& CErrorMessageDlg::Translator() const {
  return givenTranslator_ != nullptr ? *givenTranslator_ : panel_.m_translator;
}

std::u16string CErrorMessageDlg::Translated(LPCWSTR id) const {
  // An empty id gives an empty text without asking the translator; an empty hint or extra is
  // neither laid out nor drawn.
  return *id != u'\0' ? Translator().GetText(id) : std::u16string();
}

// The text of an id with the values of its slot in its "%s" conversions.
std::u16string CErrorMessageDlg::Filled(LPCWSTR id, ErrorValue value) const {
  const std::u16string text = Translated(id);
  // Two slots take fixed pairs of names; every other slot takes the single value set with
  // SetValue.
  switch (value) {
    case ErrorValue::None:
      return text;
    case ErrorValue::InstanceNames:
      return FormatSetupText(text, {u"Velnor.dll", u"Inno.exe"});
    case ErrorValue::ComponentNames:
      return FormatSetupText(text, {u"jivfyk2dp.exe", u"Soft proof"});
    default:
      return FormatSetupText(text, {values_.at(static_cast<std::size_t>(value))});
  }
}

void CErrorMessageDlg::ComposeTexts() {
  const ErrorTextIds ids = GetErrorTextIds(errorCode_);
  // A prefix text plus the error's title, then " - " and the header only when the header is not
  // empty.
  texts_.title = Translated(u"MSG_ERROR_JIV") + Translated(ids.title);
  if (const std::u16string header = Translated(ids.header); !header.empty()) texts_.title += u" - " + header;
  texts_.message = Filled(ids.message, ids.messageValue);
  texts_.hint = Filled(ids.hint, ids.hintValue);
  texts_.extra = Filled(ids.extra, ids.extraValue);
}

void CErrorMessageDlg::LoadBitmaps() {
  band_ = LoadBitmapW(module_, MAKEINTRESOURCEW(IDB_SETUP_ERROR_BAND));
  sign_ = LoadBitmapW(module_, MAKEINTRESOURCEW(restartForm_ ? IDB_SETUP_ERROR_WARNING : IDB_SETUP_ERROR_SIGN));
  // The restart form shows the warning as its main sign and loads no hint sign.
  if (!restartForm_) hintSign_ = LoadBitmapW(module_, MAKEINTRESOURCEW(IDB_SETUP_ERROR_WARNING));
}

void CErrorMessageDlg::SetButtonTexts() {
  for (std::size_t i = 0; i < kButtonIds.size(); ++i) SetDlgItemText(kButtonIds[i], Translated(kButtonTextIds[i]).c_str());
}

BOOL CErrorMessageDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // A dialog shown again answers afresh: closed without a button, it answers no restart.
  result_ = kErrorDialogOk;
  // Objects of an earlier showing are freed before new ones are loaded.
  ReleaseDrawingObjects();
  module_ = SetupResourceModule();
  panel_.m_nLanguage = languageIndex_;
  panel_.SetLanguage(languageIndex_);
  panel_.m_bBold = IsAsianLanguage(languageIndex_) ? 0 : 1;
  panel_.m_hModule = module_;
  if (givenTranslator_ == nullptr) panel_.m_translator.SelectLanguage(languageIndex_, module_);

  // The order matters: texts, button captions, bitmaps and font must exist before ArrangeWindow
  // measures them, and centring needs the final size.
  ComposeTexts();
  SetWindowText(texts_.title.c_str());
  SetButtonTexts();
  LoadBitmaps();
  bodyFont_ = MakeTahoma(kFontHeight, FW_MEDIUM, FontCharsetForLanguage(languageIndex_));
  ArrangeWindow();
  ShowFormButtons();
  // Centred once its final size is known.
  CenterWindow(CWnd::FromHandle(GetDesktopWindow()));
  return TRUE;
}

void CErrorMessageDlg::ArrangeWindow() {
  CRect window;
  GetWindowRect(&window);
  ErrorDialogFrame frame;
  frame.window = SIZE{window.Width(), window.Height()};
  frame.sign = BitmapSize(sign_);
  frame.hintSign = BitmapSize(hintSign_);

  // Captions are widened by the language factor and rounded: 40 pixels times 1.7 plus 0.5 gives
  // 68, and 41 pixels gives 70.
  const double factor = ButtonCaptionFactor(languageIndex_, SetupLanguageForLocale(GetSystemDefaultLCID()));
  for (std::size_t i = 0; i < kButtonIds.size(); ++i) {
    CWnd* button = GetDlgItem(kButtonIds[i]);
    frame.buttons[i] = RectInParent(*button);
    CString caption;
    button->GetWindowText(caption);
    const CFont* font = button->GetFont();
    const MeasuringDC dc(font != nullptr ? static_cast<HFONT>(font->m_hObject) : nullptr);
    frame.captionWidths[i] = static_cast<int>(MeasureText(caption.str(), dc.handle()).cx * factor + 0.5);
  }
  {
    // The title is measured in the context's own font.
    const MeasuringDC dc(nullptr);
    frame.titleWidth = panel_.MeasureCaption(texts_.title, dc.handle()).cx;
  }

  const MeasuringDC body(bodyFont_);
  const auto measure = [&body](std::u16string_view text, int maxWidth) {
    // DT_CALCRECT keeps the width limit and sets the bottom to the height of the wrapped lines.
    RECT rect{0, 0, maxWidth, 0};
    DrawTextW(body.handle(), text.data(), static_cast<int>(text.size()), &rect, kBodyTextFormat | DT_CALCRECT);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
  };
  layout_ = LayoutErrorDialog(frame, texts_, measure, restartForm_);

  // The top-left corner stays; only the size changes before centring.
  MoveWindow(window.left, window.top, layout_.window.cx, layout_.window.cy);
  for (std::size_t i = 0; i < kButtonIds.size(); ++i) GetDlgItem(kButtonIds[i])->MoveWindow(&layout_.buttons[i]);
}

void CErrorMessageDlg::ShowFormButtons() {
  GetDlgItem(IDOK)->ShowWindow(restartForm_ ? SW_HIDE : SW_SHOW);
  GetDlgItem(IDC_SETUP_RESTART_NOW)->ShowWindow(restartForm_ ? SW_SHOW : SW_HIDE);
  GetDlgItem(IDC_SETUP_RESTART_LATER)->ShowWindow(restartForm_ ? SW_SHOW : SW_HIDE);
}

void CErrorMessageDlg::PaintBand(HDC dc, int width) const {
  const SIZE size = BitmapSize(band_);
  // Without a band bitmap nothing is stretched, and the body fill shows through.
  if (size.cx <= 0 || size.cy <= 0) return;
  const HDC source = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(source, band_);
  StretchBlt(dc, 0, 0, width, kErrorBandHeight, source, 0, 0, size.cx, size.cy, SRCCOPY);
  SelectObject(source, previous);
  DeleteDC(source);
}

void CErrorMessageDlg::OnPaint() {
  CPaintDC paint(this);
  const HDC dc = paint.GetSafeHdc();
  CRect client;
  GetClientRect(&client);
  paint.FillSolidRect(&client, kBodyColour);
  PaintBand(dc, client.Width());
  DrawTextBox(texts_.title, panel_, dc, kErrorTitleOrigin.x, kErrorTitleOrigin.y, kTitleColour, kFontHeight, 0, 0,
              panel_.m_bBold != 0);

  DrawTransparentBitmap(dc, sign_, kErrorSignOrigin.x, kErrorSignOrigin.y);
  // The hint sign is drawn only where the layout placed it, beside a hint that exists.
  if (hintSign_ != nullptr && !texts_.hint.empty()) {
    DrawTransparentBitmap(dc, hintSign_, layout_.hintSign.x, layout_.hintSign.y);
  }
  const HGDIOBJ previous = SelectObject(dc, bodyFont_);
  SetTextColor(dc, kTextColour);
  SetBkMode(dc, TRANSPARENT);
  const std::array<std::pair<const std::u16string*, RECT>, 3> bodyTexts{
      {{&texts_.message, layout_.message}, {&texts_.hint, layout_.hint}, {&texts_.extra, layout_.extra}}};
  // The binding copies each rectangle, because DrawTextW takes a non-const pointer.
  for (auto [text, rect] : bodyTexts) {
    if (!text->empty()) DrawTextW(dc, text->c_str(), static_cast<int>(text->size()), &rect, kBodyTextFormat);
  }
  SelectObject(dc, previous);

  CRect window;
  GetWindowRect(&window);
  // The panel's frame is painted last, over the band and body.
  panel_.PaintFrame(dc, window, POINT{client.right, client.bottom});
}

void CErrorMessageDlg::OnLButtonDown(UINT flags, CPoint point) {
  CRect client;
  GetClientRect(&client);
  // A click in the band drags the window; any other click goes to the dialog.
  if (!StartCaptionDrag(*this, RECT{0, 0, client.right, kErrorBandHeight}, point)) CDialog::OnLButtonDown(flags, point);
}

void CErrorMessageDlg::OnOK() {
  // In the restart form, where OK is hidden, an IDOK still reaching the dialog answers restart
  // later.
  result_ = restartForm_ ? kErrorDialogRestartLater : kErrorDialogOk;
  CDialog::OnOK();
}

void CErrorMessageDlg::OnRestartNow() {
  result_ = kErrorDialogRestartNow;
  CDialog::OnOK();
}

void CErrorMessageDlg::OnRestartLater() {
  result_ = kErrorDialogRestartLater;
  CDialog::OnOK();
}
