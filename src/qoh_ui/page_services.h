#pragma once
// What the device settings page asks of the user-interface DLL: its texts, the printer's product and
// host, the model's options, the configuration description, the configuration dialog and the connection.

#include "base/wintypes.h"
#include "ui/winuser.h"
#include "ui_dll_calls.h"

// The model values of the printer's definition, fetched afresh before each use.
struct PrinterOptions {
  int backchannel = 0;  // a printer query is possible
  int finishers = 0;
  int colour = 0;
  int feeds = 0;
};

enum class RefreshMode { Texts = 0, OptionsOnly = 1 };

inline constexpr UINT kPageTitleText = 6140;
inline constexpr UINT kUnknownHostText = 3149;
inline constexpr int kConnectTimeoutMs = 10000;

// The page's title in the printer's language; empty when there is none.
void LoadPageTitle(HANDLE printer, WCHAR title[ui_dll::kTextChars]);

// With Texts: the page's texts and product text, the printer's stored host (shown when there is one, and
// kept as the page state's host name) and the help path; in both modes the model's options, last.
void RefreshPageTexts(HWND page, HANDLE printer, PrinterOptions& options, RefreshMode mode);

void ShowFinisherDescription(HANDLE printer, int feeds, int finishers, WCHAR description[ui_dll::kDescriptionChars],
                             int language);
void ModifyFinishersFromPage(HANDLE printer, const PrinterOptions& options,
                             WCHAR description[ui_dll::kDescriptionChars], const WCHAR* helpPath, int language,
                             HWND page);

// Queries the printer through the user-interface DLL and brings the host name up to date; answers the
// connection's result (0 when the DLL cannot do it).
int ConnectPrinterFromPage(HANDLE printer, WCHAR hostName[ui_dll::kHostChars], int& language, HWND page);
