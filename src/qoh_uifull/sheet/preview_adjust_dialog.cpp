/*
 * Runs the colour dialogs of the Image page, which differ only by their PreviewDialogLayout.
 * SetContext copies the sheet's settings before DoModal, and OnInitDialog fills the preview's
 * COLORADJUSTMENT and the sliders from that copy. Each slider move goes through OnHScroll,
 * ShowPosition and UpdatePreview, which write the value into the preview's adjustment, rebuild its
 * palette and repaint it. OnOK copies the slider-owned values from the preview's adjustment back
 * into the settings copy for the caller to take.
 */
#include "sheet/preview_adjust_dialog.h"

#include "base/resources.h"
#include "settings/debug_trace.h"
#include "sheet/colour_dialogs_ids.h"
#include "sheet/colour_sliders.h"
#include "sheet/stored_form_copy.h"

namespace {

constexpr std::int32_t kTitleText = 3095;
constexpr RECT kPreviewRect{0, 0, 150, 80};
constexpr int kPreviewXScale = 10;
constexpr int kPreviewYScale = 12;
constexpr int kPreviewYDivisor = 400;

// Gamma sliders convert the stored gamma through GammaToSlider; percentage sliders use the SHORT
// as the position directly.
int PositionOf(const COLORADJUSTMENT& adjustment, const AdjustSlider& slider) {
  return slider.gamma ? GammaToSlider(adjustment.*slider.gamma) : adjustment.*slider.percent;
}

void SetValue(COLORADJUSTMENT& adjustment, const AdjustSlider& slider, int position) {
  if (slider.gamma) {
    adjustment.*slider.gamma = SliderToGamma(position);
  } else {
    adjustment.*slider.percent = static_cast<SHORT>(position);
  }
}

// Copies only the member the slider owns, so values without a slider keep what the target already
// had.
void CopyValue(const COLORADJUSTMENT& from, COLORADJUSTMENT& to, const AdjustSlider& slider) {
  if (slider.gamma) {
    to.*slider.gamma = from.*slider.gamma;
  } else {
    to.*slider.percent = from.*slider.percent;
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CPreviewAdjustDialog, CDialog)
  ON_WM_HSCROLL()
  ON_WM_PAINT()
  ON_WM_HELPINFO()
  ON_WM_CONTEXTMENU()
  ON_BN_CLICKED(IDC_COLOUR_DEFAULT, &CPreviewAdjustDialog::OnDefault)
END_MESSAGE_MAP()

CPreviewAdjustDialog::CPreviewAdjustDialog(const PreviewDialogLayout& layout, CWnd* parent)
    : CDialog(layout.templateId, parent), layout_(layout), repaintRect_(kPreviewRect) {}

void CPreviewAdjustDialog::SetContext(PropertySheetContext* context) {
  context_ = context;
  CopyStoredForm(*context->devMode, settings_);
}

BOOL CPreviewAdjustDialog::OnInitDialog() {
  DebugTrace("----->%s::OnInitDialog call", layout_.traceName);
  CDialog::OnInitDialog();
  SetDialogTexts(*this, *context_, settings_, kTitleText, layout_.texts);

  // The adjustment's fixed members come from the dialog's context, the sliders' values from the settings;
  // a gamma without a slider stays neutral.
  COLORADJUSTMENT& adjustment = preview_.ColorAdjustment();
  // The window DC supplies the adjustment's fixed members and later serves as the target for the
  // system palette, so it is released only after both uses.
  const HDC dc = ::GetDC(m_hWnd);
  GetColorAdjustment(dc, &adjustment);
  adjustment.caRedGamma = adjustment.caGreenGamma = adjustment.caBlueGamma = kNeutralGamma;
  for (std::size_t i = 0; i < layout_.sliders.size(); ++i) {
    const AdjustSlider& slider = layout_.sliders[i];
    CopyValue(settings_.ColorAdjustment, adjustment, slider);
    // Slider i of the layout binds to sliders_[i] and lastPositions_[i], so the layout must list
    // at most kMaxAdjustSliders sliders.
    sliders_[i].SubclassDlgItem(static_cast<UINT>(slider.sliderId), this);
    sliders_[i].SetRange(kSliderMin, kSliderMax);
    sliders_[i].SetTicFreq(kSliderTickStep);
    sliders_[i].SetPos(PositionOf(settings_.ColorAdjustment, slider));
    // ShowPosition stores the position in lastPositions_, which OnHScroll uses as the base for
    // later moves.
    ShowPosition(i, sliders_[i].GetPos());
  }
  EnableColourSliders();

  GetDlgItem(IDC_PREVIEW_FRAME)->ShowWindow(SW_HIDE);
  LoadPreview();
  CDC* target = CDC::FromHandle(dc);
  // When MakePalette returns false, the preview uses the DC's system palette instead.
  if (!preview_.MakePalette()) preview_.SetSystemPalette(target);
  ::ReleaseDC(m_hWnd, dc);
  SendMessage(WM_SETICON, ICON_BIG,
              reinterpret_cast<LPARAM>(LoadIconW(context_->moduleInstance, MAKEINTRESOURCEW(layout_.iconId))));
  return TRUE;
}

void CPreviewAdjustDialog::LoadPreview() {
  // The grey picture is chosen while settings_.Color is above 0.
  const std::int32_t pictureId = PrintsGrey() ? layout_.greyPictureId : layout_.colourPictureId;
  const HINSTANCE instance = context_->moduleInstance;
  const HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(pictureId), u"BMPFILE");
  const HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
  const auto* file = static_cast<const BYTE*>(loaded ? LockResource(loaded) : nullptr);
  // A picture that is not found or cannot be loaded is skipped, and nothing is loaded into the
  // preview.
  if (file) preview_.LoadFromFileImage(file, SizeofResource(instance, found));
}

// The position is the slider's last value from here on, and its label shows it.
void CPreviewAdjustDialog::ShowPosition(std::size_t index, int position) {
  lastPositions_[index] = position;
  sliders_[index].SetPos(position);
  SetDlgItemText(layout_.sliders[index].valueId, SliderLabel(position));
}

void CPreviewAdjustDialog::EnableColourSliders() {
  for (const AdjustSlider& slider : layout_.sliders) {
    const BOOL enable = !slider.colourOnly || !PrintsGrey();
    for (const int id : {slider.sliderId, slider.nameId, slider.valueId}) GetDlgItem(id)->EnableWindow(enable);
  }
}

void CPreviewAdjustDialog::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (bar == nullptr) return;
  // A trackbar's notice carries the trackbar's own object, which is no scroll bar.
  const int id = reinterpret_cast<CWnd*>(bar)->GetDlgCtrlID();
  for (std::size_t i = 0; i < layout_.sliders.size(); ++i) {
    if (layout_.sliders[i].sliderId != id) continue;
    // ScrolledSliderPosition works from the slider's last stored position; an empty result leaves
    // both the slider and the preview untouched.
    const std::optional<int> position = ScrolledSliderPosition(code, lastPositions_[i], static_cast<std::int16_t>(pos));
    if (!position) return;
    ShowPosition(i, *position);
    UpdatePreview(i, *position);
    return;
  }
}

void CPreviewAdjustDialog::UpdatePreview(std::size_t index, int position) {
  SetValue(preview_.ColorAdjustment(), layout_.sliders[index], position);
  preview_.MakePalette();
  // repaintRect_ is the fixed 150 by 80 rectangle at the client origin, set in the constructor.
  InvalidateRect(&repaintRect_);
  UpdateWindow();
}

void CPreviewAdjustDialog::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CRect frame;
  GetDlgItem(IDC_PREVIEW_FRAME)->GetClientRect(&frame);
  // The origin scales with the client size, x from the height by 10/previewXDivisor and y from the
  // width by 12/400, with integer division; e.g. a client 300 wide puts y at 9.
  const POINT origin{client.Height() * kPreviewXScale / layout_.previewXDivisor,
                     client.Width() * kPreviewYScale / kPreviewYDivisor};
  preview_.UsePalette(&dc, FALSE);
  preview_.DrawWithPalette(&dc, origin, SIZE{frame.Width(), frame.Height()});
}

// The sliders start again from the neutral values, so a later line or page move starts from 0.
void CPreviewAdjustDialog::OnDefault() {
  COLORADJUSTMENT& adjustment = preview_.ColorAdjustment();
  for (std::size_t i = 0; i < layout_.sliders.size(); ++i) {
    // Position 0 goes through SetValue, so gamma sliders receive SliderToGamma(0) and percentage
    // sliders receive 0.
    ShowPosition(i, 0);
    SetValue(adjustment, layout_.sliders[i], 0);
  }
  EnableColourSliders();
  preview_.MakePalette();
  InvalidateRect(&repaintRect_);
  UpdateWindow();
}

void CPreviewAdjustDialog::OnOK() {
  DebugTrace("----->%s::OnOK call", layout_.traceName);
  for (const AdjustSlider& slider : layout_.sliders) {
    // CDialog::OnOK is not called, so no data exchange runs; only the slider-owned members reach
    // settings_ before EndDialog(IDOK) closes the dialog.
    CopyValue(preview_.ColorAdjustment(), settings_.ColorAdjustment, slider);
  }
  EndDialog(IDOK);
}

void CPreviewAdjustDialog::OnContextMenu(CWnd* window, CPoint) {
  ShowContextMenuHelp(this, window, layout_.helpRows.data(), static_cast<int>(layout_.helpRows.size()),
                      context_->helpPath);
}

BOOL CPreviewAdjustDialog::OnHelpInfo(HELPINFO* info) {
  ShowHelpInfoHelp(info, layout_.helpRows.data(), static_cast<int>(layout_.helpRows.size()), context_->helpPath);
  // Returning TRUE marks the help request as handled.
  return TRUE;
}
