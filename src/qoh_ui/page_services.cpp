/*
 * Wraps the user-interface DLL functions the device settings page needs, each looked up by name
 * through ui_dll::Call. ConnectPrinterFromPage reads Call's false answer as the DLL being unable
 * to connect. After each call, returned text is cut at its buffer's last character.
 * RefreshPageTexts fills the page state's language, host name and help path, which the
 * description, Modify and Connect calls then take as arguments.
 */
#include "page_services.h"

#include <algorithm>
#include <iterator>

#include "device_settings_ids.h"
#include "entry/connection_caller_token.h"
#include "page_state.h"

namespace {

struct PageText {
  UINT text;
  int control;
};

// Each row pairs a text id for Translate with the control that shows it; a row whose translation
// is empty leaves the control's template text in place.
constexpr PageText kPageTexts[] = {
    {7483, IDC_HOST_GROUP}, {kUnknownHostText, IDC_HOST_NAME}, {3202, IDC_CONNECT},
    {3144, IDC_MODIFY},     {3330, IDC_CONFIGURATION_GROUP},
};

// Used only when neither the DLL's host nor the translation of kUnknownHostText yields a host
// name.
constexpr char16_t kUnknownHost[] = u"unknown";

// The text of an id in the printer's language into `text` (empty when none); the lookup's language index
// into `language` when the DLL answers.
void Translate(HANDLE printer, UINT id, WCHAR text[ui_dll::kTextChars], int& language) {
  // Cleared first so the text reads empty when the callback never runs; language is then left
  // unchanged.
  text[0] = u'\0';
  ui_dll::Call<ui_dll::TranslateFn>("TranslateWin32Str", [&](auto call) { language = call(printer, id, text); });
  text[ui_dll::kTextChars - 1] = u'\0';
}

// Copies at most capacity-1 characters and always terminates. For example, capacity 256 with an
// unterminated source copies 255 characters and writes the terminator at index 255.
void CopyText(const WCHAR* from, WCHAR* to, std::size_t capacity) {
  const WCHAR* end = std::find(from, from + capacity - 1, u'\0');
  *std::copy(from, end, to) = u'\0';
}

}  // namespace

void LoadPageTitle(HANDLE printer, WCHAR title[ui_dll::kTextChars]) {
  int language = 0;
  Translate(printer, kPageTitleText, title, language);
}

void RefreshPageTexts(HWND page, HANDLE printer, PrinterOptions& options, RefreshMode mode) {
  // Reset first so that, without GetPrinterOptionsFromDefinition, every option is 0, including
  // backchannel.
  options = PrinterOptions{};
  PageState& state = CurrentPageState();
  if (mode == RefreshMode::Texts) {
    WCHAR text[ui_dll::kTextChars];
    for (const PageText& row : kPageTexts) {
      // Each answered lookup overwrites the page state's language, so the last one answered
      // decides it.
      Translate(printer, row.text, text, state.language);
      if (text[0] != u'\0') SetDlgItemTextW(page, row.control, text);
    }
    WCHAR product[ui_dll::kTextChars] = {};
    WCHAR host[ui_dll::kHostChars] = {};
    ui_dll::Call<ui_dll::VersionAndProductFn>("GetVersionAndProduct", [&](auto call) {
      call(printer, product, host);
      product[ui_dll::kTextChars - 1] = u'\0';
      host[ui_dll::kHostChars - 1] = u'\0';
      SetDlgItemTextW(page, IDC_PRODUCT_TEXT, product);
      if (host[0] != u'\0') SetDlgItemTextW(page, IDC_HOST_NAME, host);
      // Copied even when empty: a printer without a stored host clears the state's host name,
      // while the control keeps its translated text.
      CopyText(host, state.hostName, ui_dll::kHostChars);
    });
    ui_dll::Call<ui_dll::HelpPathFn>("GetHelpPath", [&](auto call) {
      call(printer, state.helpPath);
      state.helpPath[ui_dll::kTextChars - 1] = u'\0';
    });
  }
  ui_dll::Call<ui_dll::PrinterOptionsFn>("GetPrinterOptionsFromDefinition", [&](auto call) {
    call(printer, &options.backchannel, &options.finishers, &options.colour, &options.feeds);
  });
}

void ShowFinisherDescription(HANDLE printer, int feeds, int finishers, WCHAR description[ui_dll::kDescriptionChars],
                             int language) {
  ui_dll::Call<ui_dll::FinisherDescriptionFn>("GetFinisherDescr", [&](auto call) {
    call(printer, feeds, finishers, description, static_cast<unsigned>(language));
    description[ui_dll::kDescriptionChars - 1] = u'\0';
  });
}

void ModifyFinishersFromPage(HANDLE printer, const PrinterOptions& options,
                             WCHAR description[ui_dll::kDescriptionChars], const WCHAR* helpPath, int language,
                             HWND page) {
  ui_dll::Call<ui_dll::ModifyFinishersFn>("ModifyFinishers", [&](auto call) {
    call(printer, options.finishers, options.colour, options.feeds, description, helpPath,
         static_cast<unsigned>(language), page);
    description[ui_dll::kDescriptionChars - 1] = u'\0';
  });
}

int ConnectPrinterFromPage(HANDLE printer, WCHAR hostName[ui_dll::kHostChars], int& language, HWND page) {
  WCHAR host[ui_dll::kHostChars] = {};
  int result = 0;
  const bool called = ui_dll::Call<ui_dll::PrinterConnectionFn>("DoPrinterConnection", [&](auto call) {
    result = call(kConnectTimeoutMs, 1, host, kConnectionCallerToken, language, printer, page);
  });
  // Without the function, the caller's host name and language stay as they were.
  if (!called) return 0;
  host[ui_dll::kHostChars - 1] = u'\0';
  if (host[0] != u'\0') {
    CopyText(host, hostName, ui_dll::kHostChars);
    return result;
  }
  // An empty host from the DLL becomes the translated unknown-host text, or "unknown" when that
  // text is empty; this lookup can also change language.
  WCHAR text[ui_dll::kTextChars];
  Translate(printer, kUnknownHostText, text, language);
  CopyText(text[0] != u'\0' ? text : kUnknownHost, hostName, ui_dll::kHostChars);
  return result;
}
