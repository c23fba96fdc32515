/*
 * Implements a test wizard window that records each page request in a list shared across windows,
 * and writes the page id, the command and a per-window show count into dialog controls for a
 * scripted user to read. Static accessors expose globals shared with the test fixture: the
 * template module, the last window constructed, the last modal result and the shown list. DoModal
 * swaps the framework's resource handle to the template module around the base modal loop, so
 * SetTemplateModule must be called before a window opens. The Back and Next buttons answer 4 and 2
 * through the base class's Answer.
 */
#include "test_wizard_window.h"

#include <string>

#include "base/winplat.h"

#include "test_window_ids.h"

namespace {

HMODULE g_templateModule = nullptr;
CTestWizardWindow* g_lastMade = nullptr;
INT_PTR g_lastEnd = 0;
std::vector<ShownPage> g_shown;

// A template number no module holds.
constexpr UINT kMissingTemplate = 999;

void SetNumber(CWnd& window, int id, int number) {
  const std::u16string text = winplat::from_utf8(std::to_string(number));
  window.SetDlgItemText(id, text.c_str());
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const ShownPage& shown) {
  return out << "{page " << shown.page << ", command " << shown.command << "}";
}

CTestWizardWindow::CTestWizardWindow(UINT templateId) : CWizardWindow(templateId) { g_lastMade = this; }

void CTestWizardWindow::SetTemplateModule(HMODULE module) { g_templateModule = module; }
CTestWizardWindow* CTestWizardWindow::LastMade() { return g_lastMade; }
INT_PTR CTestWizardWindow::LastEnd() { return g_lastEnd; }
const std::vector<ShownPage>& CTestWizardWindow::Shown() { return g_shown; }
void CTestWizardWindow::ForgetShown() { g_shown.clear(); }

std::unique_ptr<CWizardWindow> CTestWizardWindow::Make() {
  return std::make_unique<CTestWizardWindow>(IDD_TEST_WIZARD);
}

std::unique_ptr<CWizardWindow> CTestWizardWindow::MakeWithoutTemplate() {
  return std::make_unique<CTestWizardWindow>(kMissingTemplate);
}

INT_PTR CTestWizardWindow::DoModal() {
  // Only the wizard thread opens dialogs in these tests, so the program's resource module may be swapped.
  const HINSTANCE programResources = AfxGetResourceHandle();
  AfxSetResourceHandle(g_templateModule);
  g_lastEnd = CWizardWindow::DoModal();
  AfxSetResourceHandle(programResources);
  return g_lastEnd;
}

void CTestWizardWindow::ShowPage(std::int32_t pageId, std::int32_t command) {
  if (m_pAnswers) ClearPageAnswers(*m_pAnswers);
  g_shown.push_back({pageId, command});
  SetNumber(*this, IDC_TEST_PAGE, pageId);
  SetNumber(*this, IDC_TEST_COMMAND, command);
  // Pre-incremented, so the first page shows 1; the scripted user waits for this count to reach
  // its turn.
  SetNumber(*this, IDC_TEST_SHOWN, ++m_nShown);
}

BOOL CTestWizardWindow::OnCommand(WPARAM wparam, LPARAM lparam) {
  switch (LOWORD(wparam)) {
    case IDC_TEST_BACK:
      Answer(4);
      return TRUE;
    case IDC_TEST_NEXT:
      Answer(2);
      return TRUE;
    default:
      return CWizardWindow::OnCommand(wparam, lparam);
  }
}
