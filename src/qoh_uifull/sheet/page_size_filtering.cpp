/*
 * The page-size filtering dialog, where the user turns paper series on and off. It copies the
 * sheet's DEVMODE into settings_, and every box click and the Default button edit only that copy.
 * OnOK copies the six series flags back to the sheet and sets changed when any of them differs.
 * The kSeriesBoxes table ties each box to its flag in the settings, in the description and in the
 * stored filter, so ShowFlags, the click handler, the Default button and OK all walk the same
 * table.
 */
#include "sheet/page_size_filtering.h"

#include <iterator>

#include "entry/help_display.h"
#include "settings/debug_trace.h"
#include "settings/registry_operations.h"
#include "sheet/dialog_texts.h"
#include "sheet/page_size_filtering_ids.h"
#include "sheet/stored_form_copy.h"

namespace {

constexpr std::int32_t kTitleText = 6487;

constexpr DialogTextRow kTexts[] = {
    {IDCANCEL, 3100},
    {IDOK, 4001},
    {IDC_FILTER_GROUP, 6233},
    {IDC_FILTER_ISO_A, 6234},
    {IDC_FILTER_ISO_B, 6279},
    {IDC_FILTER_ANSI, 6235},
    {IDC_FILTER_ARCHITECTURAL, 6236},
    {IDC_FILTER_JIS, 6237},
    {IDC_FILTER_JAPAN, 6319},
    {IDC_FILTER_PROMPT, 3212},
    {IDC_FILTER_DEFAULT, 3074},
};

constexpr ControlHelpRow kHelpRows[] = {
    {IDC_FILTER_DEFAULT, u"M028595"}, {IDC_FILTER_ISO_A, u"M052191"},         {IDC_FILTER_ISO_B, u"M052191"},
    {IDC_FILTER_ANSI, u"M052191"},    {IDC_FILTER_ARCHITECTURAL, u"M052191"}, {IDC_FILTER_JIS, u"M052191"},
    {IDC_FILTER_JAPAN, u"M052191"},
};
constexpr int kHelpRowCount = static_cast<int>(std::size(kHelpRows));

// A series box and its flag in the settings; the stored "Filter" keeps the flags in the order Iso, Ansi,
// Jis, Archi, Japan, IsoA, IsoB.
struct SeriesBox {
  int controlId;
  // These are pointers to members, so one row can read or write the same flag in any DriverDevMode
  // or PrinterDescription.
  std::int32_t DriverDevMode::*settingsFlag;
  std::int32_t PrinterDescription::*descriptionFlag;
  int storedFilterIndex;
};

// The last field is the flag's position in the stored filter. Position 0, Iso, belongs to no box.
constexpr SeriesBox kSeriesBoxes[] = {
    {IDC_FILTER_ISO_A, &DriverDevMode::IsoA, &PrinterDescription::IsoA, 5},
    {IDC_FILTER_ISO_B, &DriverDevMode::IsoB, &PrinterDescription::IsoB, 6},
    {IDC_FILTER_ANSI, &DriverDevMode::Ansi, &PrinterDescription::Ansi, 1},
    {IDC_FILTER_JIS, &DriverDevMode::Jis, &PrinterDescription::Jis, 2},
    {IDC_FILTER_ARCHITECTURAL, &DriverDevMode::Archi, &PrinterDescription::Archi, 3},
    {IDC_FILTER_JAPAN, &DriverDevMode::Japan, &PrinterDescription::Japan, 4},
};

constexpr int kStoredFilterCount = 7;

const SeriesBox* FindSeriesBox(UINT id) {
  for (const SeriesBox& box : kSeriesBoxes) {
    if (box.controlId == static_cast<int>(id)) return &box;
  }
  return nullptr;
}

}  // namespace

// IsoB is wired on its own, presumably because its id lies outside the IsoA-to-Japan range. An id
// inside that range with no row in the table is ignored by FindSeriesBox.
BEGIN_MESSAGE_MAP(CPageSizeFiltering, CDialog)
  ON_WM_HELPINFO()
  ON_WM_CONTEXTMENU()
  ON_BN_CLICKED(IDC_FILTER_DEFAULT, &CPageSizeFiltering::OnDefault)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_FILTER_ISO_A, IDC_FILTER_JAPAN, &CPageSizeFiltering::OnSeriesClicked)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_FILTER_ISO_B, IDC_FILTER_ISO_B, &CPageSizeFiltering::OnSeriesClicked)
END_MESSAGE_MAP()

CPageSizeFiltering::CPageSizeFiltering(PropertySheetContext* context, CWnd* parent)
    : CDialog(IDD_PAGE_SIZE_FILTERING, parent), context_(context) {}

BOOL CPageSizeFiltering::OnInitDialog() {
  DebugTrace("----->CPageSizeFiltering::OnInitDialog call");
  CDialog::OnInitDialog();
  // Without a context, the dialog posts itself a Cancel click, so it closes as soon as
  // initialisation returns.
  if (context_ == nullptr) {
    MessageBox(u"The parameters for PageSizeFiltering dialog don't set", u"Error", MB_OK);
    PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(IDCANCEL)->m_hWnd));
    return TRUE;
  }
  // From here on, box changes go only to settings_; the sheet's DEVMODE changes only in OnOK.
  CopyStoredForm(*context_->devMode, settings_);
  SetDialogTexts(*this, *context_, settings_, kTitleText, kTexts);
  ShowFlags();
  const PrinterDescription& description = *context_->description;
  // A description without Jis leaves the Jis box disabled, and one without Japan hides the Japan
  // box, but both still show their current flag.
  if (description.Jis == 0) GetDlgItem(IDC_FILTER_JIS)->EnableWindow(FALSE);
  if (description.Japan == 0) GetDlgItem(IDC_FILTER_JAPAN)->ShowWindow(SW_HIDE);
  SendMessage(WM_SETICON, ICON_BIG,
              reinterpret_cast<LPARAM>(LoadIconW(context_->moduleInstance, MAKEINTRESOURCEW(IDI_PAGE_SIZE_FILTERING))));
  return TRUE;
}

// A disabled or hidden box shows its flag too, so that OK hands on what the box says.
void CPageSizeFiltering::ShowFlags() {
  for (const SeriesBox& box : kSeriesBoxes) {
    CheckDlgButton(box.controlId, settings_.*box.settingsFlag != 0 ? BST_CHECKED : BST_UNCHECKED);
  }
}

// At least one series stays shown: the last box to be unchecked checks itself again.
void CPageSizeFiltering::OnSeriesClicked(UINT id) {
  const SeriesBox* box = FindSeriesBox(id);
  if (box == nullptr) return;
  // The clicked box's new state is stored first, and only an uncheck needs the check below.
  const bool checked = IsDlgButtonChecked(box->controlId) == BST_CHECKED;
  settings_.*box->settingsFlag = checked ? 1 : 0;
  if (checked) return;
  // Hidden and disabled boxes count too. For example, with only Japan checked and hidden, Ansi can
  // still be unchecked.
  for (const SeriesBox& other : kSeriesBoxes) {
    if (IsDlgButtonChecked(other.controlId) == BST_CHECKED) return;
  }
  // When Ansi was the only checked box and the user unchecks it, it is checked again and its flag
  // set back to 1.
  CheckDlgButton(box->controlId, BST_CHECKED);
  settings_.*box->settingsFlag = 1;
}

void CPageSizeFiltering::OnDefault() {
  std::int32_t stored[kStoredFilterCount] = {};
  DWORD size = 0;
  // The stored filter is used only when the read reports 1; otherwise the description's own series
  // flags serve as the defaults.
  const bool haveStored = CRegistryOperations(context_->printer).ReadPaperFilter(stored, &size) == 1;
  for (const SeriesBox& box : kSeriesBoxes) {
    settings_.*box.settingsFlag =
        haveStored ? stored[box.storedFilterIndex] : context_->description->*box.descriptionFlag;
  }
  // Defaults fill only the copy; the sheet keeps its flags until OK.
  ShowFlags();
}

void CPageSizeFiltering::OnOK() {
  DebugTrace("----->CPageSizeFiltering::OnOK call");
  DriverDevMode& sheet = *context_->devMode;
  changed = 0;
  for (const SeriesBox& box : kSeriesBoxes) {
    // changed becomes 1 when any series flag differs from the sheet; flags outside the table are
    // not compared.
    if (sheet.*box.settingsFlag != settings_.*box.settingsFlag) changed = 1;
    sheet.*box.settingsFlag = settings_.*box.settingsFlag;
  }
  EndDialog(IDOK);
}

void CPageSizeFiltering::OnContextMenu(CWnd* window, CPoint) {
  if (context_ == nullptr) return;
  // Right-click help comes from the control-to-topic rows and the context's help path.
  ShowContextMenuHelp(this, window, kHelpRows, kHelpRowCount, context_->helpPath);
}

BOOL CPageSizeFiltering::OnHelpInfo(HELPINFO* info) {
  // TRUE is returned even without a context, so the help request stops here.
  if (context_ != nullptr) ShowHelpInfoHelp(info, kHelpRows, kHelpRowCount, context_->helpPath);
  return TRUE;
}
