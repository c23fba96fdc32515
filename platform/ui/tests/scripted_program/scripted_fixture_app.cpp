// A framework program for the scripted-run tests. It writes what its user answered, one line each, to the
// file its second argument names, from ExitInstance. The first argument is the mode:
//   answers  the answers dialog (a message box and a folder browser behind its buttons), then the second one
//   loop     InitInstance answers TRUE and posts WM_QUIT with code 7, so the message loop runs and ends
//   refuse   InitInstance answers FALSE
// ExitInstance answers 0x1201, or the code a third argument gives (decimal, or hexadecimal after "0x").

#include <fstream>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/process.h"
#include "base/winplat.h"
#include "scripted_fixture_ids.h"
#include "ui/afxcmn.h"
#include "ui/afxwin.h"
#include "ui/commdlg.h"

namespace {

std::vector<std::string> lines;

std::string number(LRESULT value) { return std::to_string(static_cast<long long>(value)); }

class CAnswersDialog : public CDialog {
 public:
  CAnswersDialog() : CDialog(IDD_ANSWERS) {}

 protected:
  BOOL OnInitDialog() {
    CDialog::OnInitDialog();
    auto* paper = static_cast<CComboBox*>(GetDlgItem(IDC_ANSWER_PAPER));
    for (LPCWSTR size : {u"A4", u"A3", u"A2"}) paper->AddString(size);
    paper->SetCurSel(0);
    auto* rows = static_cast<CListCtrl*>(GetDlgItem(IDC_ANSWER_ROWS));
    rows->SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES);
    rows->InsertColumn(0, u"Printer", LVCFMT_LEFT, 120);
    int row = 0;
    for (LPCWSTR name : {u"First", u"Second", u"Third"}) rows->InsertItem(row++, name);
    return TRUE;
  }

  void OnOK() {
    CString name;
    GetDlgItemText(IDC_ANSWER_NAME, name);
    lines.push_back("name " + winplat::to_utf8(name.str()));
    lines.push_back("paper " + number(SendDlgItemMessage(IDC_ANSWER_PAPER, CB_GETCURSEL, 0, 0)));
    lines.push_back("duplex " + number(SendDlgItemMessage(IDC_ANSWER_DUPLEX, BM_GETCHECK, 0, 0)));
    const HWND rows = GetDlgItem(IDC_ANSWER_ROWS)->m_hWnd;
    std::string ticks = "ticks";
    for (int row = 0; row < 3; ++row) ticks += " " + number(ListView_GetCheckState(rows, row));
    lines.push_back(ticks);
    lines.push_back("selected " + number(SendMessageW(rows, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)));
    CDialog::OnOK();
  }

  afx_msg void OnAsk() { lines.push_back("box " + number(MessageBoxW(m_hWnd, u"Go on?", u"Question", MB_YESNO))); }

  afx_msg void OnBrowse() {
    BROWSEINFOW browse{};
    browse.hwndOwner = m_hWnd;
    browse.lpszTitle = u"Where to?";
    const PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
    WCHAR path[MAX_PATH] = {};
    if (chosen && SHGetPathFromIDListW(chosen, path)) {
      lines.push_back("folder " + winplat::to_utf8(path));
    } else {
      lines.push_back("folder cancelled");
    }
    if (chosen) ILFree(chosen);
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CAnswersDialog, CDialog)
  ON_BN_CLICKED(IDC_ANSWER_ASK, &CAnswersDialog::OnAsk)
  ON_BN_CLICKED(IDC_ANSWER_BROWSE, &CAnswersDialog::OnBrowse)
END_MESSAGE_MAP()

// The program's arguments after its own name.
std::vector<std::string> arguments() {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> found;
  for (int i = 1; i < count; ++i) found.push_back(winplat::to_utf8(words[i]));
  LocalFree(words);
  return found;
}

class CScriptedFixtureApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    const auto args = arguments();
    const bool usable = args.size() == 2 || args.size() == 3;
    mode_ = usable ? args[0] : "";
    output_ = usable ? args[1] : "";
    if (args.size() == 3) exit_code_ = static_cast<int>(std::stoul(args[2], nullptr, 0));
    if (mode_ == "answers") {
      CAnswersDialog answers;
      lines.push_back("answers " + number(answers.DoModal()));
      CDialog second(IDD_SECOND);
      lines.push_back("second " + number(second.DoModal()));
    }
    if (mode_ != "loop") return FALSE;
    PostQuitMessage(7);
    return TRUE;
  }

  int Run() override {
    const int answer = CWinApp::Run();
    lines.push_back("run " + number(answer));
    return answer;
  }

  int ExitInstance() override {
    std::ofstream file(output_);
    for (const std::string& line : lines) file << line << '\n';
    return exit_code_;
  }

 private:
  std::string mode_;
  std::string output_;
  int exit_code_ = 0x1201;
};

CScriptedFixtureApp the_app;

}  // namespace
