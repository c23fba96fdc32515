#pragma once
// The install window's tests: the test plays the session's thread (it asks for pages through the wizard link
// as the steps do) and a script bound to template 129 plays the user on the wizard thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/sync.h"
#include "context/setup_context.h"
#include "install_window/install_window_ids.h"
#include "install_window/views.h"
#include "records/connected_printer.h"
#include "records/model.h"
#include "records/port_record.h"
#include "records/printer_record.h"
#include "ui_test_support.h"
#include "wizard/wizard_link.h"
#include "wizard/wizard_window.h"

namespace install_window_test {

using winplat::ui::DialogSession;

inline constexpr char16_t kPrinterName[] = u"Office plotter";

// Where control `id` of the window stands, in pixels of its client area.
inline RECT ClientRect(DialogSession& s, int id) {
  RECT rect{};
  GetWindowRect(s.item(id), &rect);
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  ScreenToClient(s.handle(), &corners[0]);
  ScreenToClient(s.handle(), &corners[1]);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// A printer the discovery found: its address text (host name), IP address and model id.
struct Discovered {
  std::u16string address;
  std::u16string ip;
  std::int32_t modelId;
};

// A point one thread reaches and the other waits for: the test's thread with a bounded wait, a script with
// wait_until (which serves the window meanwhile).
class Reached {
 public:
  Reached() : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~Reached() { CloseHandle(event_); }
  Reached(const Reached&) = delete;
  Reached& operator=(const Reached&) = delete;
  void Set() { SetEvent(event_); }
  bool IsSet() const { return WaitForSingleObject(event_, 0) == WAIT_OBJECT_0; }
  bool Wait() const { return WaitForSingleObject(event_, 10000) == WAIT_OBJECT_0; }

 private:
  HANDLE event_;
};

class InstallWindowTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    replaced_ = SetWizardWindowFactory(WizardKind::Install, &CViews::Make);
    context_ = std::make_unique<CSetupContext>(nullptr, nullptr, nullptr, 1);
    context_->m_eSetupMode = 1;
    context_->m_nLanguage = 4;
    link_.m_pContext = context_.get();
  }

  void TearDown() override {
    StopWizardThread(link_);
    CloseWizardHandles(link_);
    // The model list and the ports belong to the test, not to the context.
    context_->m_pLocalModelList = nullptr;
    context_->m_pSelectedModel = nullptr;
    context_->m_pChosenPort = nullptr;
    context_.reset();
    SetWizardWindowFactory(WizardKind::Install, replaced_);
    UiTest::TearDown();
  }

  // The window of a running script (on the wizard thread).
  static CViews& Window(DialogSession& s) { return *static_cast<CViews*>(CWnd::FromHandlePermanent(s.handle())); }

  // The user's part: the script runs on the wizard thread while the test asks for pages.
  void ExpectUser(std::function<void(DialogSession&)> script) {
    driver().expect_dialog({.template_id = IDD_INSTALL_WIZARD}, std::move(script));
  }


 public:
  // Context set-ups, also for the tables' cases.
  // Models of the local package, by name and id; the first `selected` (-1 none) is the selected model.
  void Models(const std::vector<std::pair<std::u16string, std::int32_t>>& models, int selected = -1) {
    models_ = std::make_unique<CModelList>();
    for (const auto& [name, id] : models) models_->Append(CModel(name, id));
    context_->m_pLocalModelList = models_.get();
    int index = 0;
    for (CModel& model : *models_) {
      if (index++ == selected) context_->m_pSelectedModel = &model;
    }
  }

  void DiscoveredPrinters(const std::vector<Discovered>& printers) {
    context_->m_pDiscoveredPrinters = new CConnectedPrinterList;
    for (const Discovered& found : printers) {
      CConnectedPrinter printer;
      printer.m_strAddress = found.address;
      printer.m_strIpAddress = found.ip;
      printer.m_nModelId = found.modelId;
      context_->m_pDiscoveredPrinters->Append(printer);
    }
  }

  void PrinterToInstall(bool shared = false) {
    context_->m_pPrinterToInstall = new CPrinterRecord;
    context_->m_pPrinterToInstall->m_strPrinterName = kPrinterName;
    context_->m_pPrinterToInstall->m_strDriverName = u"Jiv TW 2100";
    context_->m_pPrinterToInstall->m_strHost = u"plotter.example";
    context_->m_pPrinterToInstall->m_strPortName = u"IP_10.1.2.3";
    context_->m_pPrinterToInstall->m_bShared = shared ? 1 : 0;
  }

  // A printer connection the context owns.
  void PrinterConnection(std::u16string address, std::int32_t modelId) {
    auto* connection = new CConnectedPrinter;
    connection->m_strAddress = std::move(address);
    connection->m_nModelId = modelId;
    connection->m_bOwned = 1;
    context_->m_pPrinterConnection = connection;
  }

  void RecommendedPort(std::u16string name) {
    recommended_ = std::make_unique<CPortRecord>();
    recommended_->m_strPortName = std::move(name);
    recommended_->m_bListed = 1;
    context_->m_pRecommendedPort = recommended_.get();
  }

 protected:
  // Asks for the page of a step, as the steps do; answers the window's state code.
  std::int32_t Ask(std::int32_t stepKind) { return ShowWizardPage(link_, stepKind, false); }

  std::unique_ptr<CSetupContext> context_;
  CWizardLink link_;
  std::unique_ptr<CModelList> models_;
  std::unique_ptr<CPortRecord> recommended_;

 private:
  WizardWindowFactory replaced_ = nullptr;
};

}  // namespace install_window_test
