// The printer-name prompt: its texts, the refusal of a blank name, the trimmed answer and Cancel.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "finishing/printer_configuration_ids.h"
#include "finishing/printer_name_dialog.h"
#include "finishing/tests/configuration_test_support.h"

namespace {

using configuration_test::Languages;
using winplat::ui::DialogSession;

class PrinterNameDialogTest : public configuration_test::ConfigurationPrinterTest {
 protected:
  // The name buffer of a caller, holding `offered`, guarded after its 128 characters.
  static std::vector<WCHAR> NameBuffer(const std::u16string& offered) {
    // The buffer holds kPrinterNameChars plus 8 characters, all filled with '#'. The 8 past the
    // caller's size are a guard that an overlong answer would overwrite.
    std::vector<WCHAR> buffer(kPrinterNameChars + 8, u'#');
    std::copy(offered.begin(), offered.end(), buffer.begin());
    // The offered name must be shorter than the buffer. Its terminator goes right after it, and
    // the rest keeps the '#' fill.
    buffer[offered.size()] = u'\0';
    return buffer;
  }
};

TEST_F(PrinterNameDialogTest, TextsThroughTheLanguageDll) {
  HANDLE printer = AddModelPrinter(configuration_test::Key("DrVer", 28), Languages::English);
  std::vector<WCHAR> name = NameBuffer(u"plotter-a");
  driver().expect_dialog([](DialogSession& dialog) {
    EXPECT_EQ(utf8(dialog.caption()), "Connect");
    EXPECT_EQ(utf8(dialog.text(IDC_PRINTER_NAME_LABEL)), "Host name or IP address of the printer controller:");
    EXPECT_EQ(utf8(dialog.text(IDOK)), "OK");
    EXPECT_EQ(utf8(dialog.text(IDCANCEL)), "Cancel");
    // The edit opens holding the caller's current name.
    EXPECT_EQ(utf8(dialog.text(IDC_PRINTER_NAME_EDIT)), "plotter-a");
    dialog.cancel();
  });
  // Cancel returns IDCANCEL and leaves the caller's buffer as it was.
  EXPECT_EQ(AskNewPrinterName(name.data(), 0, printer), IDCANCEL);
  EXPECT_EQ(utf8(name.data()), "plotter-a");
}

TEST_F(PrinterNameDialogTest, WithoutTheLanguageDllTheLabelKeepsItsTemplateText) {
  HANDLE printer = AddModelPrinter(configuration_test::Key("DrVer", 28), Languages::None);
  std::vector<WCHAR> name = NameBuffer(u"");
  driver().expect_dialog([](DialogSession& dialog) {
    EXPECT_EQ(utf8(dialog.caption()), "Connect");
    // Without the DLL the label keeps the template's own text, while the caption is still Connect.
    EXPECT_EQ(utf8(dialog.text(IDC_PRINTER_NAME_LABEL)), "Printer Name");
    dialog.cancel();
  });
  EXPECT_EQ(AskNewPrinterName(name.data(), 0, printer), IDCANCEL);
}

TEST_F(PrinterNameDialogTest, ABlankNameIsRefusedAndATrimmedOneAccepted) {
  HANDLE printer = AddModelPrinter(configuration_test::Key("DrVer", 28), Languages::English);
  std::vector<WCHAR> name = NameBuffer(u"old");
  // The one expected message box, answered with OK, is queued before the dialog runs.
  driver().expect_message_box(IDOK);
  driver().expect_dialog([](DialogSession& dialog) {
    dialog.type(IDC_PRINTER_NAME_EDIT, u"   ");
    dialog.ok();
    // A name of only spaces brings up the error box and keeps the dialog open.
    EXPECT_FALSE(dialog.ended());
    dialog.type(IDC_PRINTER_NAME_EDIT, u"  plotter-b.example  ");
    dialog.ok();
  });
  EXPECT_EQ(AskNewPrinterName(name.data(), 0, printer), IDOK);
  // The accepted name reaches the buffer with its leading and trailing spaces removed.
  EXPECT_EQ(utf8(name.data()), "plotter-b.example");
  const auto boxes = driver().message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(utf8(boxes[0].text), "Please enter a printer name");
  EXPECT_EQ(utf8(boxes[0].caption), "Error");
  // Masking with 0xF keeps only the button-set bits of the box type, which must be MB_OK.
  EXPECT_EQ(boxes[0].type & 0xF, static_cast<UINT>(MB_OK));
}

// The edit holds at most 127 characters; the answer and its terminator stay within the caller's 128.
TEST_F(PrinterNameDialogTest, TheAnswerFitsTheCallersBuffer) {
  HANDLE printer = AddModelPrinter(configuration_test::Key("DrVer", 28), Languages::English);
  std::vector<WCHAR> name = NameBuffer(u"");
  driver().expect_dialog([](DialogSession& dialog) {
    // 200 characters are typed; the edit keeps 127 of them.
    dialog.type(IDC_PRINTER_NAME_EDIT, std::u16string(200, u'x'));
    dialog.ok();
  });
  EXPECT_EQ(AskNewPrinterName(name.data(), 0, printer), IDOK);
  EXPECT_EQ(std::u16string(name.data()), std::u16string(127, u'x'));
  // The guard past the first kPrinterNameChars characters must still hold '#'.
  EXPECT_TRUE(std::all_of(name.begin() + kPrinterNameChars, name.end(), [](WCHAR c) { return c == u'#'; }));
}

TEST_F(PrinterNameDialogTest, TheDialogKeepsTheAcceptedName) {
  // The dialog class is used directly, without a printer; its stored text is trimmed on OK as
  // well.
  CPrinterNameDlg dialog(0, nullptr);
  dialog.SetPrinterNameText(u"  spaced  ");
  driver().expect_dialog([](DialogSession& session) { session.ok(); });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(utf8(dialog.GetPrinterNameText().GetString()), "spaced");
}

}  // namespace
