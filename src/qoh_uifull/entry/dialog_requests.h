#pragma once
// The dialogs that the shared services and the settings model ask for (the error dialog, the printer-name
// dialog, the plot-driver warning) go through this one interface, so that no caller depends on a dialog
// class. Until the dialogs are installed, each request is written to the trace and answered as a user who
// presses the default button (OK, check box left clear, name left as it is) would answer it.

#include <string>

#include "base/wintypes.h"
#include "ui/winuser.h"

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

class DialogRequests {
 public:
  virtual ~DialogRequests() = default;
  virtual DialogAnswer ShowErrorMessage(const ErrorDialogRequest& request) = 0;
  // The printer-name dialog: `name` (at most 127 characters) is shown and, on IDOK, holds what was entered.
  virtual DialogAnswer AskNewPrinterName(std::u16string& name, int languageIndex, HANDLE printer) = 0;
  virtual DialogAnswer ShowPlotDriverWarning(const PlotDriverWarningRequest& request) = 0;
};

// The dialogs in force: the installed ones, else the stand-in that traces and answers by default.
DialogRequests& CurrentDialogs();
// Installs the dialogs (null goes back to the stand-in); answers the ones installed before.
DialogRequests* InstallDialogs(DialogRequests* dialogs);
