// DrvDocumentPropertySheets: the answers without a sheet, and the common sheet with its hidden page that
// runs the driver's own sheet (here the stand-in's) and closes as the user closed that one.

#include <cstring>

#include "pui_test_support.h"
#include "testing/peer_process.h"
#include "ui/commctrl.h"
#include "ui/compstui.h"
#include "ui/winuser.h"

namespace {

using namespace pui_test;

class DocumentSheetsTest : public PuiPrinterTest {
 protected:
  LONG WithoutSheet(DOCUMENTPROPERTYHEADER* header) {
    return Export<PFN_DrvDocumentPropertySheets>("DrvDocumentPropertySheets")(nullptr,
                                                                               reinterpret_cast<LPARAM>(header));
  }
  DOCUMENTPROPERTYHEADER Header(DWORD mode) {
    DOCUMENTPROPERTYHEADER header{};
    header.cbSize = sizeof header;
    header.hPrinter = printer_;
    header.pszPrinterName = name_.data();
    header.pdmIn = in();
    header.pdmOut = out();
    header.cbOut = 4000;
    header.fMode = mode;
    return header;
  }
  PDEVMODEW in() {
    auto* devmode = reinterpret_cast<PDEVMODEW>(in_);
    devmode->dmSize = sizeof(DEVMODEW);
    devmode->dmCopies = 3;
    return devmode;
  }
  PDEVMODEW out() { return reinterpret_cast<PDEVMODEW>(out_); }
  bool OutputUntouched() const {
    for (BYTE b : out_) {
      if (b != 0xAB) return false;
    }
    return true;
  }

  // DocumentPropertiesW with a prompt, the test's script answering the common sheet.
  LONG Prompt(const winplat::ui::DialogScript& script) {
    Modal().expect_dialog(script);
    return DocumentPropertiesW(nullptr, printer_, name_.data(), out(), in(), DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER);
  }

  static std::u16string TabText(HWND sheet) {
    WCHAR text[300] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 300;
    SendMessageW(GetDlgItem(sheet, IDC_PROPSHEET_TAB), TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return text;
  }

  std::u16string name_ = kPrinterName;
  alignas(8) BYTE in_[4000] = {};
  alignas(8) BYTE out_[4000];
};

TEST_F(DocumentSheetsTest, WithoutSheetTheSizeOrTheValidatedSettingsAnswer) {
  InstallPrinter(Siblings::kRecording);
  EXPECT_EQ(WithoutSheet(nullptr), -1);
  struct Case {
    const char* what;
    DWORD mode;
    bool with_out;
    LONG answer;
    bool writes;
  };
  const Case cases[] = {
      {"mode 0 answers the size", 0, true, 4000, false},
      {"no output answers the size", DM_COPY, false, 4000, false},
      {"copy", DM_COPY, true, 1, true},
      {"update", DM_UPDATE, true, 1, true},
      {"prompt alone", DM_PROMPT, true, -1, false},
      {"copy without permission", DM_COPY | DM_NOPERMISSION, true, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(out_, 0xAB, sizeof out_);
    ForgetCalls();
    DOCUMENTPROPERTYHEADER header = Header(c.mode);
    header.cbOut = 0;
    if (!c.with_out) header.pdmOut = nullptr;
    EXPECT_EQ(WithoutSheet(&header), c.answer);
    EXPECT_EQ(header.cbOut, c.answer == 4000 ? 4000u : 0u);
    if (!c.writes) {
      EXPECT_TRUE(OutputUntouched());
      EXPECT_TRUE(Calls().empty());
      continue;
    }
    const std::vector<std::string> expected = {
        "ValidDevModeWithoutConnect " + pui_standin::Ptr(printer_) + " " + pui_standin::Ptr(in_) + " (nil)",
        "QohConvertDevModeOut 3 " + pui_standin::Ptr(in_) + " " + pui_standin::Ptr(out_) + " 1"};
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(out()->dmCopies, 3);
  }
}

TEST_F(DocumentSheetsTest, WithoutTheUiModuleTheCopyStillAnswersOneAfterTheWarning) {
  for (int i = 0; i < 8; ++i) Modal().expect_message_box(IDOK);
  InstallPrinter(Siblings::kNone);
  const std::size_t boxes = Modal().message_boxes().size();
  DOCUMENTPROPERTYHEADER header = Header(DM_COPY);
  EXPECT_EQ(WithoutSheet(&header), 1);
  ASSERT_EQ(Modal().message_boxes().size(), boxes + 1) << "the validation reports the missing module";
  EXPECT_EQ(Modal().message_boxes().back().text, DriverFolder() + u"jivfykmui.dll");
}

TEST_F(DocumentSheetsTest, TheDriversSheetAnsweredOkClosesTheCommonSheetWithOkAndWritesBack) {
  InstallPrinter(Siblings::kRecording);
  std::memset(out_, 0xAB, sizeof out_);
  bool visible_after_paint = true;
  std::u16string tab;
  const LONG answer = Prompt([&](winplat::ui::DialogSession& sheet) {
    tab = TabText(sheet.handle());
    EXPECT_FALSE(sheet.ended());
    sheet.paint();
    visible_after_paint = IsWindowVisible(sheet.handle());
    EXPECT_TRUE(sheet.ended());
  });
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(tab, kPrinterName);
  EXPECT_FALSE(visible_after_paint) << "a host other than WINPROJ never sees the common sheet";
  EXPECT_EQ(out()->dmCopies, pui_standin::kCopiesChosen);
  const std::vector<std::string> calls = Calls();
  ASSERT_GE(calls.size(), 4u);
  const std::string printer = pui_standin::Ptr(printer_);
  EXPECT_EQ(calls[calls.size() - 4], "ValidDevModeWithoutConnect " + printer + " " + pui_standin::Ptr(in_) + " (nil)");
  EXPECT_EQ(calls[calls.size() - 3], "GetPrinterInfo " + printer + " 2");
  EXPECT_EQ(calls[calls.size() - 2], "ShowRealPreferencies " + printer + " " +
                                         winplat::to_utf8(kPrinterName) + " " +
                                         std::to_string(DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER) + " lock given");
  EXPECT_EQ(calls.back(), "QohConvertDevModeOut " + std::to_string(pui_standin::kCopiesChosen) + " " +
                              pui_standin::Ptr(in_) + " " + pui_standin::Ptr(out_) + " 0");
}

TEST_F(DocumentSheetsTest, TheDriversSheetCancelledClosesTheCommonSheetWithCancel) {
  InstallPrinter(Siblings::kRecording);
  SetStandin("pui-preferences-answer", "2");
  std::memset(out_, 0xAB, sizeof out_);
  EXPECT_EQ(Prompt([](winplat::ui::DialogSession& sheet) { sheet.paint(); }), IDCANCEL);
  EXPECT_TRUE(OutputUntouched());
  for (const std::string& line : Calls()) EXPECT_EQ(line.rfind("QohConvertDevModeOut", 0), std::string::npos);
}

TEST_F(DocumentSheetsTest, ANetworkPrintersTabShowsItsShareNameAlone) {
  InstallPrinter(Siblings::kRecording);
  SetStandin("pui-network-printer", "\\\\plotserver|\\\\plotserver\\Big Plotter");
  std::u16string tab;
  Prompt([&](winplat::ui::DialogSession& sheet) {
    tab = TabText(sheet.handle());
    sheet.paint();
  });
  EXPECT_EQ(tab, u"Big Plotter");
}

TEST_F(DocumentSheetsTest, WithoutTheUiModuleTheSheetClosesWithOkAfterTheWarnings) {
  for (int i = 0; i < 10; ++i) Modal().expect_message_box(IDOK);
  InstallPrinter(Siblings::kNone);
  const std::size_t boxes = Modal().message_boxes().size();
  EXPECT_EQ(Prompt([](winplat::ui::DialogSession& sheet) { sheet.paint(); }), IDOK);
  // The validation, the settings module for the tab name, the driver's sheet and the apply.
  const std::vector<winplat::ui::MessageBoxCall> shown = Modal().message_boxes();
  ASSERT_EQ(shown.size(), boxes + 4);
  const std::u16string folder = DriverFolder();
  const std::u16string expected[] = {u"jivfykmui.dll", u"jivfyksui.dll", u"jivfykmui.dll", u"jivfykmui.dll"};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(shown[boxes + i].text, folder + expected[i]);
}

TEST_F(DocumentSheetsTest, OnlyAProjectHostKeepsTheCommonSheetVisibleWhileItCloses) {
  InstallPrinter(Siblings::kRecording);
  const fs::path host = winplat::testing::test_bin_dir() / "pui_sheet_host";
  const fs::path project_host = root() / "c" / "Programs" / "WINPROJ" / "pui_sheet_host";
  fs::create_directories(project_host.parent_path());
  fs::copy_file(host, project_host);
  struct Case {
    const char* what;
    fs::path program;
    int exit_code;
  };
  for (const Case& c : {Case{"another host", host, 11}, Case{"a WINPROJ host", project_host, 10}}) {
    SCOPED_TRACE(c.what);
    const pid_t pid = winplat::testing::start_program(c.program, {winplat::to_utf8(kPrinterName)});
    EXPECT_EQ(winplat::testing::finish_peer(pid), c.exit_code);
  }
}

}  // namespace
