#pragma once
// The steps on the sequencer tests' machine: the test runs a step on its own thread as the engine does, with
// the session's context and wizard link, while scripts play the user on the install window (template 129)
// and on the error dialogs the step shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "context_test_support.h"
#include "error_dialog_session.h"
#include "install_window/install_window_ids.h"
#include "install_window/views.h"
#include "ui/modal_driver.h"
#include "wizard/wizard_link.h"
#include "wizard/wizard_window.h"

namespace steps_test {

using winplat::ui::DialogSession;

class StepsTest : public context_test::ContextTest {
 public:
  using ContextTest::AddPrinter;
  using ContextTest::InstallDriver;
  using ContextTest::PackageInf;

 protected:
  void SetUp() override {
    ContextTest::SetUp();
    driver().reset();
    replaced_ = SetWizardWindowFactory(WizardKind::Install, &CViews::Make);
  }
  void TearDown() override {
    EndWizard();
    for (const std::string& error : driver().errors()) ADD_FAILURE() << error;
    EXPECT_EQ(driver().scripts_left(), 0u) << "scripts queued but never used";
    driver().reset();
    SetWizardWindowFactory(WizardKind::Install, replaced_);
    ContextTest::TearDown();
  }
  static winplat::ui::ModalDriver& driver() { return winplat::ui::ModalDriver::instance(); }

  // A context of the input packages (fixture names, null for none) for an installation in English.
  static std::unique_ptr<CSetupContext> InstallContext(const char* x86Package, const char* x64Package = nullptr) {
    auto context = MakeContext(x86Package ? PackageInf(x86Package) : u"", x64Package ? PackageInf(x64Package) : u"");
    context->m_eSetupMode = context_test::kInstallation;
    context->m_nLanguage = 4;
    return context;
  }

  // Creates the step, hands it the session as the engine does and runs it on this thread.
  template <typename Step>
  std::unique_ptr<Step> RunStep(CSetupContext& context) {
    auto step = std::make_unique<Step>();
    step->m_pContext = &context;
    step->m_pWizardLink = &link_;
    step->Run();
    return step;
  }

  // The user's part on the install window; the window stays until the test ends it.
  void ExpectUser(winplat::ui::DialogScript script) {
    driver().expect_dialog({.template_id = IDD_INSTALL_WIZARD}, [script](DialogSession& s) {
      script(s);
      s.wait_until_ended();
    });
  }

  // Ends the wizard window of the session, if one was started.
  void EndWizard() {
    StopWizardThread(link_);
    CloseWizardHandles(link_);
    link_ = CWizardLink{};
  }

  // The lines of the log that start with `prefix`, in order.
  static std::vector<std::u16string> LinesStartingWith(std::u16string_view prefix) {
    std::vector<std::u16string> found;
    for (const std::u16string& line : LogLines()) {
      if (line.starts_with(prefix)) found.push_back(line);
    }
    return found;
  }

  CWizardLink link_;

 private:
  WizardWindowFactory replaced_ = nullptr;
};

// The install window of a running script.
inline CViews& Views(DialogSession& s) { return *static_cast<CViews*>(CWnd::FromHandlePermanent(s.handle())); }

// The texts of an error dialog's body (message, hint, extra) as its painting shows them.
inline std::vector<std::u16string> PaintedBodyTexts(DialogSession& s) {
  error_dialog_test::ShownDialog shown;
  shown.window = s.handle();
  winplat::ui::clear_drawn_calls();
  s.paint();
  for (const winplat::ui::DrawCall& call : winplat::ui::drawn_calls()) {
    if (call.window == shown.window) shown.painted.push_back(call);
  }
  return shown.BodyTextStrings();
}

inline std::string Utf8(std::u16string_view text) { return winplat::to_utf8(text); }

}  // namespace steps_test
