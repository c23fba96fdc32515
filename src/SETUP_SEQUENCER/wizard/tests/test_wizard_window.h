#pragma once
// The tests' wizard window: a window that obeys the wizard protocol and nothing more. It shows the page id
// and the command that asked for it, answers Back with 4 and Next with 2, and ends on Cancel like any
// dialog. Its template comes from the library wizardtestwindow.dll.

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "wizard/wizard_window.h"

// A page as the window showed it, and the command that asked for it.
struct ShownPage {
  std::int32_t page = -1;
  std::int32_t command = -1;
  bool operator==(const ShownPage&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ShownPage& shown);

class CTestWizardWindow : public CWizardWindow {
 public:
  explicit CTestWizardWindow(UINT templateId);

  // The library that holds the template; loaded by the tests before a window is made.
  static void SetTemplateModule(HMODULE module);
  // The window made last, for what a user cannot see (valid while its thread runs).
  static CTestWizardWindow* LastMade();
  // How the last window's modal loop ended.
  static INT_PTR LastEnd();
  // Every page the windows showed since the last ForgetShown (read once the wizard thread has ended).
  static const std::vector<ShownPage>& Shown();
  static void ForgetShown();

  static std::unique_ptr<CWizardWindow> Make();
  // A window whose template does not exist: the dialog never comes up.
  static std::unique_ptr<CWizardWindow> MakeWithoutTemplate();

  INT_PTR DoModal() override;
  int Refreshes() const { return m_nRefreshes; }
  int DescriptionsChosen() const { return m_nDescriptionsChosen; }

 protected:
  void ShowPage(std::int32_t pageId, std::int32_t command) override;
  void RefreshPage() override { ++m_nRefreshes; }
  void OnDescriptionChosen() override { ++m_nDescriptionsChosen; }
  BOOL OnCommand(WPARAM wparam, LPARAM lparam) override;

 private:
  int m_nShown = 0;
  int m_nRefreshes = 0;
  int m_nDescriptionsChosen = 0;
};
