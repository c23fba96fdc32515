// The Basic page's copies, collation, page order and orientation with their pictures, the enabling of its
// controls, Defaults, and the transfer of the controls into the DEVMODE.

#include "base/resources.h"
#include "settings/debug_trace.h"
#include "sheet/basic_page_control_states.h"
#include "sheet/basic_page_ids.h"
#include "sheet/basic_page_job_options.h"
#include "sheet/basic_page_rules.h"
#include "sheet/basic_property_page.h"
#include "sheet/page_size.h"
#include "sheet/page_size_embedded.h"

namespace {

// The page order combo's index for back to front, which is also the value ChooseCopiesPictures
// expects for that order.
constexpr std::int32_t kBackToFront = 1;

void SetIconOf(CStatic& picture, HINSTANCE module, std::int32_t iconId) {
  picture.SetIcon(LoadIconW(module, MAKEINTRESOURCEW(iconId)));
}

// A rule's decision on one control; a control the page does not have is skipped.
void ApplySwitch(CWnd& page, int controlId, ControlSwitch state) {
  CWnd* control = page.GetDlgItem(controlId);
  if (control == nullptr) return;
  switch (state) {
    case ControlSwitch::kUnchanged:
      return;
    case ControlSwitch::kEnabled:
    case ControlSwitch::kDisabled:
      control->EnableWindow(state == ControlSwitch::kEnabled);
      return;
    case ControlSwitch::kHidden:
      control->ShowWindow(SW_HIDE);
      return;
    // The check is cleared before the control is shown, so a hidden box that was checked comes
    // back unchecked.
    case ControlSwitch::kUncheckedDisabled:
      page.CheckDlgButton(controlId, BST_UNCHECKED);
      control->ShowWindow(SW_SHOW);
      control->EnableWindow(FALSE);
      return;
  }
}

}  // namespace

// Read unsigned with no error flag, so text that is not a number reads as 0.
std::uint32_t CBasicPropertyPage::CopiesNumber() const { return GetDlgItemInt(IDC_BASIC_COPIES, nullptr, FALSE); }

bool CBasicPropertyPage::CollateChecked() const { return collateBox_.GetCheck() == BST_CHECKED; }

// Clamps the typed number into 1..CopMax and writes it back only when it differed; with CopMax 99,
// for example, 150 becomes 99 and 0 becomes 1. Writing the text raises this change handler again,
// and that second pass then finds the number in range.
void CBasicPropertyPage::OnChangeCopiesEdit() {
  const std::uint32_t typed = CopiesNumber();
  const std::uint32_t copies = KeepCopiesInRange(typed, Description().CopMax);
  if (copies != typed) SetDlgItemInt(IDC_BASIC_COPIES, copies, FALSE);
  if (Description().CollateAvail != 0) collateBox_.EnableWindow(copies != 1);
  ShowCopiesIcon(copies, CollateChecked());
  if (started_) SetModified();
}

void CBasicPropertyPage::OnKillfocusCopiesEdit() {
  DebugTrace("----->CBasicPropertyPage::OnKillfocusCopiesEdit call");
  const std::uint32_t copies = CopiesNumber();
  // Writes back the number as it was read, so the typed text is replaced by its number form.
  SetDlgItemInt(IDC_BASIC_COPIES, copies, FALSE);
  ShowCopiesIcon(copies, CollateChecked());
}

// The spin has no buddy: the page moves the number itself and lets the spin move on.
void CBasicPropertyPage::OnDeltaposCopiesSpin(NMHDR* header, LRESULT* result) {
  DebugTrace("----->CBasicPropertyPage::OnDeltaposCopiesSpin call");
  const auto* change = reinterpret_cast<const NMUPDOWN*>(header);
  // Read and written signed, so a step below 0 stays negative; the change handler that follows
  // clamps it, so 1 with a delta of -1 gives 0 and then 1.
  const auto copies = static_cast<int>(GetDlgItemInt(IDC_BASIC_COPIES, nullptr, TRUE));
  SetDlgItemInt(IDC_BASIC_COPIES, static_cast<UINT>(copies + change->iDelta), TRUE);
  *result = 0;
}

void CBasicPropertyPage::OnCollate() {
  ShowCopiesIcon(CopiesNumber(), CollateChecked());
  SetModified();
}

void CBasicPropertyPage::OnSelchangeComboPageOrder() {
  DebugTrace("----->CBasicPropertyPage::OnSelchangeComboPageOrder() call");
  ShowCopiesIcon(CopiesNumber(), CollateChecked());
  SetModified();
}

void CBasicPropertyPage::ShowCopiesIcon(std::int64_t copies, bool collated) {
  DebugTrace("----->CBasicPropertyPage::ShowCopiesIcon call");
  // Hidden first, so that a result with no third picture leaves it hidden.
  copiesPicture3_.ShowWindow(SW_HIDE);
  // Mapped to 1 or 0, so any selection other than back to front counts as front to back.
  const bool backToFront = pageOrder_.GetCurSel() == kBackToFront;
  const CopiesPictures pictures =
      ChooseCopiesPictures(backToFront ? kBackToFront : 0, copies, collated, Description().DrVer);
  SetIconOf(copiesPicture1_, context_->moduleInstance, pictures.first);
  SetIconOf(copiesPicture2_, context_->moduleInstance, pictures.second);
  if (pictures.third == 0) return;
  SetIconOf(copiesPicture3_, context_->moduleInstance, pictures.third);
  copiesPicture3_.ShowWindow(SW_SHOW);
}

void CBasicPropertyPage::ShowOrientationIcon(std::int32_t width, std::int32_t length, bool fixed) {
  SetIconOf(orientationPicture_, context_->moduleInstance,
            ChooseOrientationIcon(width, length, fixed, DevMode(), Description()));
}

// The picture of the chosen page size; without one (no size chosen, the filter item) it stays as it is.
void CBasicPropertyPage::ShowOrientationIconForIndex(bool fixed) {
  const CPageSize list(context_);
  if (const auto icon = ChooseOrientationIconForEntry(list, pageSizeIndex_, fixed, DevMode(), Description())) {
    SetIconOf(orientationPicture_, context_->moduleInstance, *icon);
  }
}

void CBasicPropertyPage::SetOrientation(std::int16_t orientation) {
  DevMode().dmPublic.dmOrientation = orientation;
  // Not fixed, so a landscape choice shows whether the printer will turn the page.
  ShowOrientationIconForIndex(false);
  SetModified();
}

void CBasicPropertyPage::OnPortrait() {
  // Acts only when the button is checked, so a notification for an unchecked state leaves the
  // orientation as it is.
  if (IsDlgButtonChecked(IDC_BASIC_PORTRAIT) == BST_CHECKED) SetOrientation(DMORIENT_PORTRAIT);
}

void CBasicPropertyPage::OnLandscape() {
  if (IsDlgButtonChecked(IDC_BASIC_LANDSCAPE) == BST_CHECKED) SetOrientation(DMORIENT_LANDSCAPE);
}

void CBasicPropertyPage::UpdateControlStates() {
  const BasicPageControlStates states = DecideControlStates(DevMode(), Description(), CopiesNumber());
  ApplySwitch(*this, IDC_BASIC_COLLATE, states.collate);
  // The single copies decision covers both the spin and its field.
  ApplySwitch(*this, IDC_BASIC_COPIES_SPIN, states.copies);
  ApplySwitch(*this, IDC_BASIC_COPIES, states.copies);
  ApplySwitch(*this, IDC_BASIC_MEDIA_SOURCE, states.mediaSource);
  ApplySwitch(*this, IDC_BASIC_MEDIA_TYPE, states.mediaType);
  ApplySwitch(*this, IDC_BASIC_TO_INBOX, states.toInbox);
  ApplySwitch(*this, IDC_BASIC_DIRECT_PRINT, states.directPrint);
  ApplySwitch(*this, IDC_BASIC_PARK_NAME, states.parkName);
  ApplySwitch(*this, IDC_BASIC_CUT_SIZE, states.cutSize);
}

// Puts the Basic page controls back to the description's defaults and marks the page changed. The
// DEVMODE itself changes here only for media type, page order and orientation; the rest waits for
// SaveToDevMode.
void CBasicPropertyPage::OnDefaults() {
  DriverDevMode& devMode = DevMode();
  const PrinterDescription& d = Description();
  CPageSizeEmbedded standard(context_, m_hWnd);
  std::u16string defaultName;
  standard.GetName(&defaultName, d.PaperDef);
  // An empty default name, or one the combo does not list, falls back to the first entry; when the
  // name is found, the description's index is used rather than the found position.
  const int found = defaultName.empty() ? CB_ERR : pageSize_.FindStringExact(-1, defaultName.c_str());
  pageSizeIndex_ = found == CB_ERR ? 0 : d.PaperDef;
  pageSize_.SetCurSel(pageSizeIndex_);

  mediaSource_.SelectDefault();
  if (d.MTypeAv != 0) mediaType_.SelectDefault();
  devMode.MediaType = kNotSet;
  devMode.PageOrder = 0;
  pageOrder_.SetCurSel(0);

  CWnd* toInbox = GetDlgItem(IDC_BASIC_TO_INBOX);
  // Inbox and direct print are reset only where the control rules left them enabled.
  if (toInbox != nullptr && toInbox->IsWindowEnabled()) CheckDlgButton(IDC_BASIC_TO_INBOX, BST_UNCHECKED);
  // For Parkbox by name with a ticket, the user's name is selected as the park name.
  if (devMode.TicketAv != 0 && d.ParkSupp == 1) workflow_.SelectParkName(*this, workflow_.UserName(), true);
  CWnd* directPrint = GetDlgItem(IDC_BASIC_DIRECT_PRINT);
  if (directPrint != nullptr && directPrint->IsWindowEnabled()) CheckDlgButton(IDC_BASIC_DIRECT_PRINT, BST_CHECKED);

  SetDlgItemInt(IDC_BASIC_COPIES, 1, FALSE);
  // One copy with collate checked, and the box disabled because a single copy needs no collation.
  collateBox_.SetCheck(BST_CHECKED);
  if (d.CollateAvail != 0) collateBox_.EnableWindow(FALSE);

  devMode.dmPublic.dmOrientation = DMORIENT_PORTRAIT;
  CheckDlgButton(IDC_BASIC_PORTRAIT, BST_CHECKED);
  CheckDlgButton(IDC_BASIC_LANDSCAPE, BST_UNCHECKED);
  ShowOrientationIconForIndex(true);
  ShowCopiesIcon(1, false);
  SetModified();
}

// Moves the Basic page controls into the DEVMODE: the page size from the combo's selection, then
// the media, then the job options, and the park name only for Parkbox by name.
void CBasicPropertyPage::SaveToDevMode() {
  DriverDevMode& devMode = DevMode();
  const PrinterDescription& d = Description();
  const CPageSize list(context_);
  pageSizeIndex_ = pageSize_.GetCurSel();
  // Saves no size when the selection is outside the size list, as the filter item is; with 12
  // sizes, that item sits at index 12.
  SavePageSizeToDevMode(list, pageSizeIndex_, devMode);
  SaveMediaToDevMode();
  JobOptionControls controls{};
  controls.toInbox = IsDlgButtonChecked(IDC_BASIC_TO_INBOX) == BST_CHECKED;
  controls.directPrint = IsDlgButtonChecked(IDC_BASIC_DIRECT_PRINT) == BST_CHECKED;
  controls.copies = CopiesNumber();
  controls.collate = CollateChecked();
  controls.pageOrder = pageOrder_.GetCurSel();
  controls.portrait = IsDlgButtonChecked(IDC_BASIC_PORTRAIT) == BST_CHECKED;
  SaveJobOptionsToDevMode(controls, d, devMode);
  if (d.ParkSupp == 1) workflow_.SaveParkName(*this, *context_);
}
