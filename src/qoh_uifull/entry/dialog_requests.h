#pragma once
// The dialogs that the shared services, the settings model and the sheet ask for (the error dialog, the
// printer-name dialog, the plot-driver warning, the finishing pages, the custom paper sizes and the profiles)
// go through this one interface, so that no caller depends on a dialog class. Every entry's own answer is the
// stand-in: it writes the request to the trace and answers as a user who presses the default button (OK,
// check box left clear, name left as it is) would, or, for the sheet's neighbours, as one who cancels (no page,
// nothing changed). The DLL installs its dialogs when it starts; a program that links the code without
// loading the DLL keeps the stand-in, and a test overrides only the entries it scripts.

#include <cstdint>
#include <memory>
#include <string>

#include "base/wintypes.h"
#include "ui/winuser.h"

class CPropertyPage;
struct DriverDevMode;
struct PrinterDescription;
struct PropertySheetContext;

// The error dialog (CErrorMessage): its owner and error code, and what CErrorMessage::SetMessageInfo gets.
struct ErrorDialogRequest {
  HWND parent = nullptr;
  int errorCode = 0;    // 1000..1023, or a Windows error code shifted left by 16 bits
  int productKind = 1;  // 1 "Jiv FYK", 2 "Setup", 3 "Corbisk"
  int languageIndex = 0;
  HANDLE printer = nullptr;
  HMODULE resourceModule = nullptr;
  std::u16string firstInsert;
  std::u16string secondInsert;
  int checkBoxOffer = 0;  // 1: the dialog offers its check box
};

// The plot-driver warning (CWarningDialog), shown when the plot driver cannot be installed for the host.
struct PlotDriverWarningRequest {
  HWND parent = nullptr;
  int languageIndex = 0;
  HANDLE printer = nullptr;
};

// How a modal dialog ended: IDOK or IDCANCEL, and the check box's state at OK (1 checked, else 0).
struct DialogAnswer {
  int result = IDOK;
  int checkState = 0;
};

// The finishing page of the sheet, by the description's folder type and flavour.
enum class FinishingPageKind {
  General,             // any other folder
  SecondFolderFamily,  // FolderType 2
  IntegratedFolder,    // FolderType 1 with bit 0 of FolderFlavor
};

struct FinishingPageRequest {
  FinishingPageKind kind = FinishingPageKind::General;
  PropertySheetContext* context = nullptr;
  DriverDevMode* devMode = nullptr;
  HANDLE printer = nullptr;
  PrinterDescription* description = nullptr;
  int languageIndex = 0;
  std::int32_t* result = nullptr;  // the sheet's result cell
  // The integrated folder's page only: the units, the stored folder word with its bits 0, 2, 3, 4 and 5, and
  // the fold action after the DEVMODE's fold values were set right.
  int unitsMM = 0;
  int folderWord = 0;
  int folderBits[5] = {};
  int foldAction = 0;
};

// The custom paper sizes dialog: how it ended and whether the list of sizes changed.
struct CustomPaperSizesAnswer {
  int result = IDCANCEL;
  bool changed = false;
};

class DialogRequests {
 public:
  virtual ~DialogRequests() = default;
  virtual DialogAnswer ShowErrorMessage(const ErrorDialogRequest& request);
  // The printer-name dialog: `name` (at most 127 characters) is shown and, on IDOK, holds what was entered.
  virtual DialogAnswer AskNewPrinterName(std::u16string& name, int languageIndex, HANDLE printer);
  virtual DialogAnswer ShowPlotDriverWarning(const PlotDriverWarningRequest& request);
  // The finishing page for the sheet to add, owned by the caller; none leaves the sheet without one.
  virtual std::unique_ptr<CPropertyPage> CreateFinishingPage(const FinishingPageRequest& request);
  virtual CustomPaperSizesAnswer ShowCustomPaperSizes(HWND parent, PropertySheetContext* context);
  virtual DialogAnswer ShowProfiles(HWND parent, PropertySheetContext* context);
};

// The dialogs in force: the installed ones, else the stand-in.
DialogRequests& CurrentDialogs();
// Installs the dialogs (null goes back to the stand-in); answers the ones installed before.
DialogRequests* InstallDialogs(DialogRequests* dialogs);
// Goes back to the stand-in when `dialogs` are the ones in force; dialogs installed over them stay.
void RemoveDialogs(DialogRequests* dialogs);
