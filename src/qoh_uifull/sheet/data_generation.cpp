/*
 * Runs the data-generation dialog. The constructor copies four settings (output mode, job ticket,
 * extra 180 and thick lines) from the sheet's settings into public fields. OnInitDialog sets the
 * controls from the sheet's settings. Each click sets `changed`, and OnOK reads the controls back
 * into the fields. ApplyChoicesTo then copies the fields into a DEVMODE only when `changed` is
 * non-zero. The thick-lines box shows only when the description offers it and the printer
 * processes the data.
 */
#include "sheet/data_generation.h"

#include <iterator>

#include "entry/help_display.h"
#include "settings/debug_trace.h"
#include "sheet/colour_dialogs_ids.h"
#include "sheet/dialog_texts.h"

namespace {

constexpr std::int32_t kTitleText = 3316;

constexpr DialogTextRow kTexts[] = {
    {IDC_DATA_PROCESSING_GROUP, 3227},
    {IDC_PRINTER_PROCESSING, 3228},
    {IDC_COMPUTER_PROCESSING, 3229},
    {IDOK, 4001},
    {IDC_TICKET_ENABLED, 6195},
    {IDC_COLOUR_DEFAULT, 3074},
    {IDCANCEL, 3100},
    {IDC_EXTRA_180, 9052},
    {IDC_TROUBLESHOOTING_GROUP, 9053},
    {IDC_THICK_LINES, 6504},
};

constexpr ControlHelpRow kHelpRows[] = {
    {IDC_TICKET_ENABLED, u"M026275"},      {IDC_PRINTER_PROCESSING, u"M026389"},
    {IDC_COMPUTER_PROCESSING, u"M026389"}, {IDC_TROUBLESHOOTING_GROUP, u"M071764"},
    {IDC_EXTRA_180, u"M071764"},           {IDC_THICK_LINES, u"M071764"},
    {IDC_COLOUR_DEFAULT, u"M028595"},
};
constexpr int kHelpRowCount = static_cast<int>(std::size(kHelpRows));

// OutputMode values. At init any value other than 0 selects the computer radio.
constexpr std::int32_t kPrinterProcessing = 0;
constexpr std::int32_t kComputerProcessing = 1;

// Turns a bool into the check state that CheckDlgButton expects.
UINT CheckOf(bool checked) { return checked ? BST_CHECKED : BST_UNCHECKED; }

}  // namespace

BEGIN_MESSAGE_MAP(CDataGeneration, CDialog)
  ON_BN_CLICKED(IDC_PRINTER_PROCESSING, &CDataGeneration::OnPrinterProcessing)
  ON_BN_CLICKED(IDC_COMPUTER_PROCESSING, &CDataGeneration::OnComputerProcessing)
  ON_BN_CLICKED(IDC_TICKET_ENABLED, &CDataGeneration::OnTouched)
  ON_BN_CLICKED(IDC_EXTRA_180, &CDataGeneration::OnTouched)
  ON_BN_CLICKED(IDC_THICK_LINES, &CDataGeneration::OnTouched)
  ON_BN_CLICKED(IDC_COLOUR_DEFAULT, &CDataGeneration::OnDefault)
  ON_WM_HELPINFO()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CDataGeneration::CDataGeneration(PropertySheetContext* context, CWnd* parent)
    : CDialog(IDD_DATA_GENERATION, parent),
      outputMode(context->devMode->OutputMode),
      ticketAv(context->devMode->TicketAv),
      extra180(context->devMode->Extra180),
      thickLines(context->devMode->ThickLines),
      context_(context) {}

void CDataGeneration::ApplyChoicesTo(DriverDevMode& settings) const {
  // An untouched dialog leaves the settings alone, even after OK has filled the fields.
  if (!changed) return;
  settings.OutputMode = outputMode;
  settings.TicketAv = ticketAv;
  settings.Extra180 = extra180;
  settings.ThickLines = thickLines;
}

// Only the exact value 1 offers the box.
bool CDataGeneration::OffersThickLines() const { return context_->description->ShowThLines == 1; }

// thickLinesBox_ stays null until OnInitDialog sets it, so this must not run earlier.
void CDataGeneration::ShowThickLines(bool show) { thickLinesBox_->ShowWindow(show ? SW_SHOW : SW_HIDE); }

BOOL CDataGeneration::OnInitDialog() {
  DebugTrace("----->CDataGeneration::OnInitDialog call");
  CDialog::OnInitDialog();
  const DriverDevMode& settings = *context_->devMode;
  SetDialogTexts(*this, *context_, settings, kTitleText, kTexts);
  CheckDlgButton(settings.OutputMode == kPrinterProcessing ? IDC_PRINTER_PROCESSING : IDC_COMPUTER_PROCESSING,
                 BST_CHECKED);
  SendMessage(WM_SETICON, ICON_BIG,
              reinterpret_cast<LPARAM>(LoadIconW(context_->moduleInstance, MAKEINTRESOURCEW(IDI_DATA_GENERATION))));
  CheckDlgButton(IDC_EXTRA_180, CheckOf(settings.Extra180 != 0));
  // Without Extra180Av equal to 1 the box is disabled, and OnOK then keeps the value taken in the
  // constructor.
  GetDlgItem(IDC_EXTRA_180)->EnableWindow(context_->description->Extra180Av == 1);
  CheckDlgButton(IDC_TICKET_ENABLED, CheckOf(settings.TicketAv != 0));
  // Stored before the first ShowThickLines call, which relies on it.
  thickLinesBox_ = GetDlgItem(IDC_THICK_LINES);
  if (OffersThickLines()) {
    // Only ThickLines equal to 1 checks the box; any other value leaves it unchecked.
    CheckDlgButton(IDC_THICK_LINES, CheckOf(settings.ThickLines == 1));
    ShowThickLines(settings.OutputMode == kPrinterProcessing);
  } else {
    ShowThickLines(false);
  }
  return TRUE;
}

// Thickening is the printer's work: the box shows only while the printer makes the data.
void CDataGeneration::OnPrinterProcessing() {
  changed = 1;
  ShowThickLines(Checked(IDC_PRINTER_PROCESSING) && OffersThickLines());
}

void CDataGeneration::OnComputerProcessing() {
  changed = 1;
  // After the click the computer radio is checked, so the negation hides the box.
  ShowThickLines(!Checked(IDC_COMPUTER_PROCESSING) && OffersThickLines());
}

// Only marks the dialog as touched; the box states are read in OnOK.
void CDataGeneration::OnTouched() { changed = 1; }

void CDataGeneration::OnDefault() {
  changed = 1;
  CheckDlgButton(IDC_PRINTER_PROCESSING, BST_CHECKED);
  // Set right away, but OnOK recomputes outputMode from the radios.
  outputMode = kPrinterProcessing;
  CheckDlgButton(IDC_COMPUTER_PROCESSING, BST_UNCHECKED);
  // Unchecked even when disabled; OnOK ignores the box unless Extra180Av is 1.
  CheckDlgButton(IDC_EXTRA_180, BST_UNCHECKED);
  CheckDlgButton(IDC_TICKET_ENABLED, BST_CHECKED);
  if (OffersThickLines()) {
    // The default thickening comes from the description's ThickLines and not from a fixed value.
    CheckDlgButton(IDC_THICK_LINES, CheckOf(context_->description->ThickLines == 1));
    ShowThickLines(true);
  }
}

void CDataGeneration::OnOK() {
  DebugTrace("----->CDataGeneration::OnOK call");
  // OnOK does not set `changed`. OK without any click still ends with `changed` at 0, so
  // ApplyChoicesTo copies nothing.
  outputMode = Checked(IDC_PRINTER_PROCESSING) ? kPrinterProcessing : kComputerProcessing;
  if (context_->description->Extra180Av == 1) extra180 = Checked(IDC_EXTRA_180) ? 1 : 0;
  ticketAv = Checked(IDC_TICKET_ENABLED) ? 1 : 0;
  // Under computer processing, or when the box is not offered, thickLines keeps the value taken in
  // the constructor.
  if (OffersThickLines() && outputMode == kPrinterProcessing) thickLines = Checked(IDC_THICK_LINES) ? 1 : 0;
  EndDialog(IDOK);
}

void CDataGeneration::OnContextMenu(CWnd* window, CPoint) {
  ShowContextMenuHelp(this, window, kHelpRows, kHelpRowCount, context_->helpPath);
}

BOOL CDataGeneration::OnHelpInfo(HELPINFO* info) {
  ShowHelpInfoHelp(info, kHelpRows, kHelpRowCount, context_->helpPath);
  return TRUE;
}
