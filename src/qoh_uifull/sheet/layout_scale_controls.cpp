// The Layout page's scale controls: the mode buttons with their icon, the percentage edits with their ranges,
// the filter while typing and the correction on leaving, the aspect ratio, and which of them may be used.
#include "sheet/layout_property_page.h"

#include "sheet/layout_page_ids.h"

namespace {

// These are ScaleMode values. The printer default is kNotSet, and ShowScaleMode and ShowScaleIcon
// treat every other mode as the printer default.
constexpr std::int32_t kPercentageMode = 0;
constexpr std::int32_t kToMediaMode = 1;
// The media source kind of the manual feed, and the source index of Automatic.
constexpr std::int32_t kManualFeedKind = 2;
constexpr std::int32_t kAutomaticSource = 0;
// What the edits' handlers read of a text.
constexpr std::size_t kReadLength = 9;

constexpr int kScaleControls[] = {IDC_LAYOUT_PRINTER_DEFAULT, IDC_LAYOUT_TO_MEDIA, IDC_LAYOUT_PERCENTAGE,
                                  IDC_LAYOUT_WIDTH,           IDC_LAYOUT_WIDTH_RANGE, IDC_LAYOUT_HEIGHT,
                                  IDC_LAYOUT_HEIGHT_RANGE,    IDC_LAYOUT_KEEP_RATIO,  IDC_LAYOUT_MORE};

}  // namespace

// The pointers aim into the context's dev mode, so ReadScaleEdit and ClampScaleEdit write the
// settings directly.
CLayoutPropertyPage::ScaleEdit CLayoutPropertyPage::WidthEdit() const {
  return {IDC_LAYOUT_WIDTH, &DevMode().ScaleX, &DevMode().ScaleXPrec};
}

CLayoutPropertyPage::ScaleEdit CLayoutPropertyPage::HeightEdit() const {
  return {IDC_LAYOUT_HEIGHT, &DevMode().ScaleY, &DevMode().ScaleYPrec};
}

// Example: a maximum of 400 gives a text limit of 3 digits plus 2, room for "400.0". EM_LIMITTEXT
// and the filter both use this limit. The keep-ratio box is then restored from the dev mode, and
// ApplyKeepRatio may copy the width to the height.
void CLayoutPropertyPage::ShowScaleRange() {
  const ScaleLimits limits = ScaleLimitsOf(Description());
  const CString range(FormatScaleRange(limits, separators_.decimal));
  SetDlgItemText(IDC_LAYOUT_WIDTH_RANGE, range);
  SetDlgItemText(IDC_LAYOUT_HEIGHT_RANGE, range);
  textLimit_ = ScaleTextLimit(limits);
  for (const int id : {IDC_LAYOUT_WIDTH, IDC_LAYOUT_HEIGHT}) SendDlgItemMessage(id, EM_LIMITTEXT, textLimit_, 0);
  keepRatio_.SetCheck(DevMode().KeepRatio ? BST_CHECKED : BST_UNCHECKED);
  ApplyKeepRatio();
}

// A whole percent of 0 shows as 0.0 whatever its tenths digit.
void CLayoutPropertyPage::ShowScaleValues() {
  const DriverDevMode& devMode = DevMode();
  SetDlgItemText(IDC_LAYOUT_WIDTH,
                 CString(FormatScaleValue({devMode.ScaleX, devMode.ScaleXPrec}, separators_.decimal)));
  SetDlgItemText(IDC_LAYOUT_HEIGHT,
                 CString(FormatScaleValue({devMode.ScaleY, devMode.ScaleYPrec}, separators_.decimal)));
  EnableScaleEdits();
}

// CheckRadioButton clears every button whose id lies between the first and last ids given, so the
// three mode buttons' ids must lie in that range.
void CLayoutPropertyPage::ShowScaleMode() {
  const std::int32_t mode = DevMode().ScaleMode;
  const int checked = mode == kPercentageMode ? IDC_LAYOUT_PERCENTAGE
                      : mode == kToMediaMode  ? IDC_LAYOUT_TO_MEDIA
                                              : IDC_LAYOUT_PRINTER_DEFAULT;
  CheckRadioButton(IDC_LAYOUT_PRINTER_DEFAULT, IDC_LAYOUT_PERCENTAGE, checked);
  keepRatio_.SetCheck(DevMode().KeepRatio ? BST_CHECKED : BST_UNCHECKED);
  ShowScaleValues();
}

void CLayoutPropertyPage::ShowScaleIcon() {
  const std::int32_t mode = DevMode().ScaleMode;
  const int icon = mode == kPercentageMode ? IDI_SCALE_PERCENTAGE
                   : mode == kToMediaMode  ? IDI_SCALE_TO_MEDIA
                                           : IDI_SCALE_PRINTER_DEFAULT;
  scaleIcon_.SendMessage(STM_SETICON,
                         reinterpret_cast<WPARAM>(LoadIconW(context_->moduleInstance, MAKEINTRESOURCEW(icon))));
}

// Beyond percentage mode and a job ticket, the height also needs the ratio not to be kept, because
// the height then copies the width.
void CLayoutPropertyPage::EnableScaleEdits() {
  const bool editable = DevMode().ScaleMode == kPercentageMode && DevMode().TicketAv != 0;
  for (const int id : {IDC_LAYOUT_WIDTH_RANGE, IDC_LAYOUT_WIDTH, IDC_LAYOUT_KEEP_RATIO}) {
    GetDlgItem(id)->EnableWindow(editable);
  }
  for (const int id : {IDC_LAYOUT_HEIGHT, IDC_LAYOUT_HEIGHT_RANGE}) {
    GetDlgItem(id)->EnableWindow(editable && DevMode().KeepRatio == 0);
  }
}

// Example: even when the description offers scaling and to-media, paper source 0 or media kind 2
// withholds to-media.
bool CLayoutPropertyPage::ToMediaOffered() const {
  const DriverDevMode& devMode = DevMode();
  return Description().ScalAv != 0 && Description().ScaleToMediaAv != 0 &&
         devMode.CurPaperSource != kAutomaticSource && devMode.CurMediaKind != kManualFeedKind;
}

// The printer default is used when no scaling is offered, or when the description's default is
// to-media but the current source rules it out.
std::int32_t CLayoutPropertyPage::DefaultScaleMode() const {
  const std::int32_t mode = Description().ScalMode;
  if (Description().ScalAv == 0 || (mode == kToMediaMode && !ToMediaOffered())) return kNotSet;
  return mode;
}

// A to-media button that is checked but no longer offered is reset through the Default button's
// handler before it is disabled.
void CLayoutPropertyPage::ApplyToMediaAvailability() {
  const bool offered = ToMediaOffered();
  if (!offered && IsDlgButtonChecked(IDC_LAYOUT_TO_MEDIA) == BST_CHECKED) {
    OnBUTTONDefault();
  }
  GetDlgItem(IDC_LAYOUT_TO_MEDIA)->EnableWindow(offered);
}

// Only for printers whose job ticket carries the scale: without the ticket nothing here can be chosen.
void CLayoutPropertyPage::TicketDisableItems() {
  if (Description().TicDis == 0) return;
  // Without a ticket all nine controls are off, including the printer default button and More.
  if (DevMode().TicketAv == 0) {
    for (const int id : kScaleControls) GetDlgItem(id)->EnableWindow(FALSE);
    return;
  }
  // Only the to-media and percentage buttons depend on scaling being offered; the steps after this
  // narrow the rest.
  const bool scalingOffered = Description().ScalAv != 0;
  for (const int id : kScaleControls) {
    const bool modeButton = id == IDC_LAYOUT_TO_MEDIA || id == IDC_LAYOUT_PERCENTAGE;
    GetDlgItem(id)->EnableWindow(!modeButton || scalingOffered);
  }
  GetDlgItem(IDC_LAYOUT_TO_MEDIA)->EnableWindow(ToMediaOffered());
  // The edits follow the checked button, not DevMode().ScaleMode. Without percentage checked, the
  // five edit, range and ratio controls are all off.
  if (IsDlgButtonChecked(IDC_LAYOUT_PERCENTAGE) == BST_CHECKED) {
    for (const int id : {IDC_LAYOUT_HEIGHT, IDC_LAYOUT_HEIGHT_RANGE}) {
      GetDlgItem(id)->EnableWindow(DevMode().KeepRatio == 0);
    }
  } else {
    for (const int id : {IDC_LAYOUT_WIDTH, IDC_LAYOUT_WIDTH_RANGE, IDC_LAYOUT_HEIGHT, IDC_LAYOUT_HEIGHT_RANGE,
                         IDC_LAYOUT_KEEP_RATIO}) {
      GetDlgItem(id)->EnableWindow(FALSE);
    }
  }
}

// The three radio handlers share this; the edits' texts and values are left as they are.
void CLayoutPropertyPage::SetScaleMode(std::int32_t mode) {
  DevMode().ScaleMode = mode;
  EnableScaleEdits();
  ShowScaleIcon();
  ActivateApplyButton();
}

void CLayoutPropertyPage::OnRadioPrinterDefault() {
  if (IsDlgButtonChecked(IDC_LAYOUT_PRINTER_DEFAULT) == BST_CHECKED) SetScaleMode(kNotSet);
}

void CLayoutPropertyPage::OnRadioToMedia() {
  if (IsDlgButtonChecked(IDC_LAYOUT_TO_MEDIA) == BST_CHECKED) SetScaleMode(kToMediaMode);
}

void CLayoutPropertyPage::OnRadioPercentage() {
  if (IsDlgButtonChecked(IDC_LAYOUT_PERCENTAGE) == BST_CHECKED) SetScaleMode(kPercentageMode);
}

// The box's state is stored first because the copy and the enable loop read it. The text copy and
// the settings copy are separate, so the height setting takes the width setting as last stored,
// not the width's current text.
void CLayoutPropertyPage::ApplyKeepRatio() {
  DevMode().KeepRatio = keepRatio_.GetCheck() == BST_CHECKED ? 1 : 0;
  if (DevMode().KeepRatio) {
    CopyWidthToHeight();
    HeightFollowsWidth();
  }
  for (const int id : {IDC_LAYOUT_HEIGHT, IDC_LAYOUT_HEIGHT_RANGE}) {
    GetDlgItem(id)->EnableWindow(DevMode().KeepRatio == 0);
  }
}

void CLayoutPropertyPage::OnCheckKeepRatio() {
  ApplyKeepRatio();
  ActivateApplyButton();
}

std::u16string CLayoutPropertyPage::EditText(int control) const {
  CString text;
  GetDlgItemText(control, text);
  return text.str().substr(0, kReadLength);
}

// A mended text is written back, which raises EN_CHANGE again: the filter then finds nothing left to mend.
void CLayoutPropertyPage::FilterEditText(int control) {
  CString whole;
  GetDlgItemText(control, whole);
  // Only the first 9 characters are filtered but the whole text is compared, so a longer text is
  // always written back shortened. Example with a limit of 5: "0050" becomes "50"; writing it
  // raises EN_CHANGE again, and this time the text passes unchanged.
  const std::u16string filtered = FilterScaleText(whole.str().substr(0, kReadLength), textLimit_, separators_);
  if (filtered == whole.str()) return;
  SetDlgItemText(control, CString(filtered));
  // Typing goes on after the mended text.
  const auto end = static_cast<WPARAM>(GetDlgItem(control)->GetWindowTextLength());
  SendDlgItemMessage(control, EM_SETSEL, end, static_cast<LPARAM>(end));
}

// initialised_ keeps the page's own filling of the edits from running the filter. Typing only
// tidies the text; the setting is read when the user leaves the edit or when all values are saved.
void CLayoutPropertyPage::OnChangeScaleX() {
  if (!initialised_) return;
  FilterEditText(IDC_LAYOUT_WIDTH);
  if (DevMode().KeepRatio) CopyWidthToHeight();
  ActivateApplyButton();
}

void CLayoutPropertyPage::OnChangeScaleY() {
  if (!initialised_) return;
  FilterEditText(IDC_LAYOUT_HEIGHT);
  ActivateApplyButton();
}

void CLayoutPropertyPage::HeightFollowsWidth() {
  DevMode().ScaleY = DevMode().ScaleX;
  DevMode().ScaleYPrec = DevMode().ScaleXPrec;
}

// Writing only when the texts differ spares the height edit a needless change notice.
void CLayoutPropertyPage::CopyWidthToHeight() {
  const std::u16string width = EditText(IDC_LAYOUT_WIDTH);
  if (EditText(IDC_LAYOUT_HEIGHT) != width) SetDlgItemText(IDC_LAYOUT_HEIGHT, CString(width));
}

void CLayoutPropertyPage::ReadScaleEdit(const ScaleEdit& edit) {
  const ScaleValue value = ParseScaleText(EditText(edit.control), separators_);
  *edit.whole = value.whole;
  *edit.tenths = value.tenths;
}

// With the ratio kept, the height edit is not read at all.
void CLayoutPropertyPage::ReadScaleEdits() {
  ReadScaleEdit(WidthEdit());
  if (DevMode().KeepRatio) {
    HeightFollowsWidth();
  } else {
    ReadScaleEdit(HeightEdit());
  }
}

// The edit is read into the settings every time. Example with the range 10 to 400: "5" becomes
// 10.0 and "400.5" becomes 400.0; in both cases both edits are rewritten and Apply is activated.
// "250.5" stays as read.
void CLayoutPropertyPage::ClampScaleEdit(const ScaleEdit& edit) {
  ReadScaleEdit(edit);
  ScaleValue value{*edit.whole, *edit.tenths};
  if (!ClampScale(value, ScaleLimitsOf(Description()))) return;
  *edit.whole = value.whole;
  *edit.tenths = value.tenths;
  if (edit.control == IDC_LAYOUT_WIDTH && DevMode().KeepRatio) HeightFollowsWidth();
  ShowScaleValues();
  ActivateApplyButton();
}

void CLayoutPropertyPage::OnKillfocusScaleX() { ClampScaleEdit(WidthEdit()); }
void CLayoutPropertyPage::OnKillfocusScaleY() { ClampScaleEdit(HeightEdit()); }

// Keep ratio is stored first because ReadScaleEdits uses it to decide whether the height is read.
// With no mode button checked, ScaleMode keeps its value.
void CLayoutPropertyPage::GetAndSaveCurrentControlsValues() {
  DevMode().KeepRatio = keepRatio_.GetCheck() == BST_CHECKED ? 1 : 0;
  ReadScaleEdits();
  if (IsDlgButtonChecked(IDC_LAYOUT_PERCENTAGE) == BST_CHECKED) {
    DevMode().ScaleMode = kPercentageMode;
  } else if (IsDlgButtonChecked(IDC_LAYOUT_PRINTER_DEFAULT) == BST_CHECKED) {
    DevMode().ScaleMode = kNotSet;
  } else if (IsDlgButtonChecked(IDC_LAYOUT_TO_MEDIA) == BST_CHECKED) {
    DevMode().ScaleMode = kToMediaMode;
  }
}
