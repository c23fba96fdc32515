// The error table as a user meets it: every code shown in English with a value in each slot, read back from
// the dialog's caption and painting; and the message and hint ids the wizard pages take.

#include "error_dialog/error_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error_dialog_session.h"

namespace {

using namespace error_dialog_test;

// Only the first part of each expected caption; Title adds the page header after it.
constexpr char16_t kWizard[] = u"Jiv - Installation wizard";
constexpr char16_t kUninstallWizard[] = u"Jiv - Un-installation Wizard";

// Builds an expected caption as wizard, " - ", header; for example Title(kWizard, u"Error") gives
// "Jiv - Installation wizard - Error".
std::u16string Title(std::u16string_view wizard, std::u16string_view header) {
  return std::u16string(wizard) + u" - " + std::u16string(header);
}

// Fills every value slot for every code, so each row can check that its own slots show up
// verbatim. For example, Printer appears in codes 18, 28, 29 and 31, Space becomes "250 MB" in
// code 5, and RebootProduct appears in code 1000.
void SetEveryValue(CErrorMessageDlg& dialog) {
  dialog.SetValue(ErrorValue::System, u"Windows 7Service Pack 1");
  dialog.SetValue(ErrorValue::Printer, u"plotter-7");
  dialog.SetValue(ErrorValue::Port, u"IP_10.0.0.7");
  dialog.SetValue(ErrorValue::Share, u"Plotter7");
  dialog.SetValue(ErrorValue::Product, u"Jiv FYK");
  dialog.SetValue(ErrorValue::PackagePath, u"C:\\Temp\\Jiv");
  dialog.SetValue(ErrorValue::Space, u"250");
  dialog.SetValue(ErrorValue::RebootProduct, u"Jiv FYK 6.1");
}

// One row of the expected dialog: the caption, then up to three body texts in painting order
// (message, hint, extra). An empty slot stands for a text that is not painted.
struct ShownTexts {
  int code;
  std::u16string title;
  std::u16string message;
  std::u16string hint;  // empty: none shown
  // Third body text, shown only by codes 5 and 6 here.
  std::u16string extra;
};

// Rows for codes 0 to 36 and the restart warning 1000. Several codes share texts: 0 and 32 to 35
// are all the general failure, 11 and 23 match, and so do 28 and 29. Code 31's caption is the bare
// wizard name with no header, and code 10 has no hint.
std::vector<ShownTexts> EveryCode() {
  const std::u16string error = Title(kWizard, u"Error");
  const std::u16string saving = Title(kWizard, u"Error saving the driver package");
  const std::u16string diagnosis = Title(kWizard, u"Error in system diagnosis");
  const std::u16string printerName = Title(kWizard, u"Invalid printer name");
  const std::u16string shareName = Title(kWizard, u"Invalid share name");
  const std::u16string removing = Title(kUninstallWizard, u"Error removing printer");
  const std::u16string communicating = Title(kWizard, u"Error communicating with the printer");
  const std::u16string failure = u"General failure.";
  const std::u16string restart = u"Restart your workstation.";
  const std::u16string decompress = u"Cannot decompress temporary files.";
  const std::u16string savingTo = u"Cannot save the package to : C:\\Temp\\Jiv";
  const std::u16string writeAccess = u"Make sure you have write access to C:\\Temp\\Jiv.";
  const std::u16string lowResources = u"The system resources are too low.";
  const std::u16string credentials = u"You need Administrator credentials to run the Installation Wizard.";
  const std::u16string contactAdmin = u"Contact your Administrator.";
  const std::u16string full = u"The destination is full.";
  const std::u16string notResponding = u"Impossible to detect the printer model from plotter-7.";
  const std::u16string retrieval = u"Information retrieval from plotter-7 failed.";
  return {
      {0, error, failure, restart, u""},
      {1, error, u"Cannot continue, another instance is already running.",
       u"Check instances of Velnor.dll or Inno.exe in the Windows task manager.", u""},
      {2, error, lowResources, restart, u""},
      {3, error, decompress, u"Make sure that the %TEMP% environment variable is correctly defined.", u""},
      {4, error, decompress, writeAccess, u""},
      {5, error, decompress, full, u"Make sure at least 250 MB are available."},
      {6, saving, savingTo, restart, lowResources},
      {7, saving, savingTo, writeAccess, u""},
      {8, saving, savingTo, u"Make sure this directory is not locked by another user or another application.", u""},
      {9, saving, u"Select another disk or folder.", full, u""},
      {10, diagnosis, u"Impossible to run on Windows 7Service Pack 1.", u"", u""},
      {11, diagnosis, credentials, contactAdmin, u""},
      {12, diagnosis, u"Spooler is stopped", restart, u""},
      {13, diagnosis, u"The driver package is corrupted.", EnglishText(u"MSG_SETUP_ERR_SYSTEM_DOWNLOAD_SITE"), u""},
      {14, diagnosis, u"A remote printer is already using this driver.",
       u"Contact your Administrator to upgrade the driver on the server.", u""},
      {15, diagnosis, u"A more recent version of the driver already exists on your system.",
       u"To install an older version of the driver, un-install firstly all your Jiv FYK printers.", u""},
      {16, printerName, u"A printer name cannot contain the characters '!', '\\' and ','.",
       u"Enter another printer name.", u""},
      {17, shareName, u"A printer share name cannot contain the characters '/', '\\' and ','.",
       u"Enter another share name.", u""},
      {18, printerName, u"The printer name plotter-7 already exists.", u"Enter another printer name.", u""},
      {19, shareName, u"The share name Plotter7 already exists.", u"Enter another share name.", u""},
      {20, Title(kWizard, u"Invalid port name"), u"The port name IP_10.0.0.7 already exists.",
       u"Enter another port name.", u""},
      {21, removing, u"Jiv FYK cannot be un-installed yet.", u"Wait until the jobs in the print queue are completed.",
       u""},
      {22, removing, u"Error removing printer", restart, u""},
      {23, diagnosis, credentials, contactAdmin, u""},
      {24, communicating, retrieval,
       u"Make sure this hostname or IP address is correct.\nMake sure the network cable is correctly plugged and the "
       u"network connection is enabled.\nIf the error persists, contact your administrator. There may be a problem "
       u"with the DNS.",
       u""},
      {25, communicating, u"Cannot validate the printer hostname or address.", contactAdmin, u""},
      {26, communicating, lowResources, restart, u""},
      {27, communicating, u"The network is not accessible.",
       u"Make sure the network cable is correctly plugged and the network connection is enabled.\nIf the error "
       u"persists, contact your administrator.",
       u""},
      {28, communicating, notResponding, u"Make sure the printer is switched on.", u""},
      {29, communicating, notResponding, u"Make sure the printer is switched on.", u""},
      {30, communicating, u"The firewall blocks the communication.", contactAdmin, u""},
      {31, kWizard, retrieval, u"The network or printer is overloaded.\nRetry later.", u""},
      {32, error, failure, restart, u""},
      {33, error, failure, restart, u""},
      {34, error, failure, restart, u""},
      {35, error, failure, restart, u""},
      {36,
       Title(kUninstallWizard,
             u"The driver cannot be removed because it is already being used by another application."),
       u"A component of the driver is still running.",
       u"Make sure that no preview dialog is still open.\nOr check instances of jivfyk2dp.exe or Soft proof in the "
       u"Windows task manager.",
       u""},
      {1000, Title(kWizard, u"Warning"), u"You must restart your computer before you can use the Jiv FYK 6.1 drivers.",
       u"You can ask for an automatic restart now. Or, you can restart your computer later, at your convenience.",
       u""},
  };
}

class ErrorTableTest : public UiTest {};

TEST_F(ErrorTableTest, EveryCodeShowsItsTextsWithItsValues) {
  // Row 13 takes its expected hint from this lookup. If the lookup came back empty, the loop below
  // would drop that hint from the expected body, and the row could no longer show that the hint is
  // painted.
  ASSERT_FALSE(EnglishText(u"MSG_SETUP_ERR_SYSTEM_DOWNLOAD_SITE").empty());
  for (const ShownTexts& expected : EveryCode()) {
    // Tags each failure with the row's code, because every row runs inside one test.
    SCOPED_TRACE(expected.code);
    const ShownDialog shown = ShowErrorDialog(
        [&](CErrorMessageDlg& dialog) {
          // Sets the language before the code, so every row is checked against the English texts
          // of the table.
          dialog.SetLanguage(4);
          dialog.SetErrorCode(expected.code);
          // Only the row whose code is kRestartWarningCode asks for the restart form.
          dialog.SetRestartForm(expected.code == kRestartWarningCode);
          SetEveryValue(dialog);
        },
        [](DialogSession& session) { session.press_key(VK_RETURN); });
    // Compared as UTF-8 so that a mismatch prints as readable text.
    EXPECT_EQ(Utf8(shown.caption), Utf8(expected.title));
    std::vector<std::string> body;
    // Empty slots are skipped. Code 10 therefore expects a body of just its message, and code 5
    // expects three texts.
    for (const std::u16string& text : {expected.message, expected.hint, expected.extra}) {
      if (!text.empty()) body.push_back(Utf8(text));
    }
    std::vector<std::string> painted;
    for (const std::u16string& text : shown.BodyTextStrings()) painted.push_back(Utf8(text));
    // The order must match as well: message first, then hint, then extra.
    EXPECT_EQ(painted, body);
  }
}

// The dialog's language is not set here.
TEST_F(ErrorTableTest, TheTitleIsPaintedInTheBand) {
  const ShownDialog shown = ShowErrorDialog([](CErrorMessageDlg& dialog) { dialog.SetErrorCode(18); },
                                            [](DialogSession& session) { session.ok(); });
  std::vector<std::string> titles;
  for (const DrawCall& call : shown.painted) {
    // The title is told apart from the body texts only by its draw color, so exactly one DrawText
    // in that color is expected.
    if (call.operation == "DrawText" && call.color == RGB(59, 75, 94)) titles.push_back(Utf8(call.text));
  }
  EXPECT_EQ(titles, std::vector<std::string>{"Jiv - Installation wizard - Invalid printer name"});
}

TEST_F(ErrorTableTest, ValuesAreInsertedAsTheyStand) {
  // A printer name is the user's: its "%" and "&" are shown, never taken as conversions or mnemonics.
  const ShownDialog shown = ShowErrorDialog(
      [](CErrorMessageDlg& dialog) {
        dialog.SetErrorCode(18);
        // Code 18's message inserts the printer name.
        dialog.SetValue(ErrorValue::Printer, u"Plot %s %d & Co");
      },
      [](DialogSession& session) { session.ok(); });
  ASSERT_FALSE(shown.BodyTexts().empty());
  // "%s %d" coming back unchanged shows that the value is not run through a format conversion.
  EXPECT_EQ(Utf8(shown.BodyTexts().front().text), "The printer name Plot %s %d & Co already exists.");
  // DT_NOPREFIX makes DrawText show "&" as is, instead of taking it as a mnemonic prefix.
  EXPECT_NE(shown.BodyTexts().front().format & DT_NOPREFIX, 0u);
}

// The string ids that GetErrorMessageId and GetErrorHintId return for a code; an empty hint means
// the code has none.
struct WizardIds {
  int code;
  std::u16string message;
  std::u16string hint;
};

TEST(ErrorTableLookups, TheWizardPagesTakeTheMessageAndHintOfACode) {
  // Codes 37, -1 and 999 are outside the table and are expected to fall back to the ids of code 0.
  // Code 10's empty hint id matches the dialog showing no hint for it.
  const std::vector<WizardIds> cases{
      {0, u"MSG_SETUP_GENERAL_FAILURE", u"MSG_SETUP_RESTART"},
      {10, u"MSG_SETUP_ERR_SYSTEM_RUN_ERROR", u""},
      {15, u"MSG_SETUP_ERR_SYSTEM_RECENT_DRIVER", u"MSG_SETUP_ERR_SYSTEM_UNINSTALL_DOWNGRADE"},
      {21, u"MSG_SETUP_ERR_PRINTER_UNINSTALLED", u"MSG_SETUP_ERR_PRINTER_QUEUE_COMPLETED"},
      {29, u"MSG_SETUP_PRINTER_IS_NOT_RESPOND", u"MSG_SETUP_PRINTER_SWITCH_ON"},
      {31, u"MSG_SETUP_RETRIEVAL_FAILED", u"MSG_SETUP_OVERLOADED"},
      {33, u"MSG_SETUP_GENERAL_FAILURE", u"MSG_SETUP_RESTART"},
      {36, u"MSG_SETUP_UNINSTALL_PROCESS_RUNNING_MAIN", u"MSG_SETUP_UNINSTALL_PROCESS_RUNNING_TODO"},
      {37, u"MSG_SETUP_GENERAL_FAILURE", u"MSG_SETUP_RESTART"},
      {-1, u"MSG_SETUP_GENERAL_FAILURE", u"MSG_SETUP_RESTART"},
      {999, u"MSG_SETUP_GENERAL_FAILURE", u"MSG_SETUP_RESTART"},
      {1000, u"MSG_SETUP_REBOOT_RESTART_COMPUTER_1", u"MSG_SETUP_REBOOT_NOW_LATER"},
  };
  for (const WizardIds& expected : cases) {
    SCOPED_TRACE(expected.code);
    EXPECT_EQ(Utf8(GetErrorMessageId(expected.code)), Utf8(expected.message));
    EXPECT_EQ(Utf8(GetErrorHintId(expected.code)), Utf8(expected.hint));
  }
}

}  // namespace
