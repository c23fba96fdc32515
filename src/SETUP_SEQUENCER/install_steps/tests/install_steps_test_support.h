#pragma once
// The install, removal and finish steps on the setup machine: packages published, drivers installed and
// printers added through the real setup services, contexts prepared by the real acquisitions, the steps run
// on the test's thread as the engine runs them, and scripted users on the wizard windows.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/strings.h"
#include "base/winplat.h"
#include "context_test_support.h"
#include "driver_services.h"
#include "install_window/install_window_ids.h"
#include "records/driver_record.h"
#include "records/model.h"
#include "records/package.h"
#include "records/port_record.h"
#include "records/printer_record.h"
#include "setup/service_seams.h"
#include "setup/winsvc.h"
#include "setup_services.h"
#include "steps/step.h"
#include "ui/modal_driver.h"
#include "uninstall_window/uninstall_window_ids.h"
#include "wizard/wizard_link.h"
#include "wizard/wizard_window.h"

namespace install_steps_test {

using context_test::kx64;
using context_test::kx86;
using winplat::ui::DialogSession;

inline constexpr char16_t kTw2200Name[] = u"Jiv TW 2200";
inline constexpr std::int32_t kTw2200 = 2;

// Windows paths name the same file whatever their letters' case.
inline bool SamePath(const std::u16string& a, const std::u16string& b) { return lstrcmpiW(a.c_str(), b.c_str()) == 0; }

// The wizard window of a running script (on the wizard thread).
inline CWizardWindow& Window(DialogSession& s) {
  return *dynamic_cast<CWizardWindow*>(CWnd::FromHandlePermanent(s.handle()));
}

// A click whose answer the step takes and then shows its page again: the user goes on once it is shown.
inline void AnswerOnSamePage(DialogSession& s, int control) {
  s.click(control);
  s.wait_until([&] { return !Window(s).AnswerPending(); }, "the page shown again");
}

inline void WaitVisible(DialogSession& s, int control) {
  s.wait_until([&] { return s.visible(control); }, "control " + std::to_string(control) + " shown");
}

class StepsMachineTest : public context_test::ContextTest {
 protected:
  void SetUp() override {
    driver().reset();
    // Installing and removing through the services takes a while under the sanitizers.
    driver().set_wait_limit_ms(60000);
    // The process-stop tool's and the services' pauses cost nothing.
    winplat::clock::set_scale(1000);
  }

  void TearDown() override {
    EndWizard();
    for (const std::string& error : driver().errors()) ADD_FAILURE() << error;
    EXPECT_EQ(driver().scripts_left(), 0u) << "scripts queued but never used";
    driver().reset();
    context_.reset();
  }

  static winplat::ui::ModalDriver& driver() { return winplat::ui::ModalDriver::instance(); }

  void EndWizard() {
    StopWizardThread(link_);
    CloseWizardHandles(link_);
    link_ = CWizardLink{};
  }

  // The user of the install window (template 129) or the uninstall window (template 283).
  static void ExpectInstallUser(winplat::ui::DialogScript script) {
    driver().expect_dialog({.template_id = IDD_INSTALL_WIZARD}, std::move(script));
  }
  static void ExpectUninstallUser(winplat::ui::DialogScript script) {
    driver().expect_dialog({.template_id = IDD_UNSETUP_VIEWS}, std::move(script));
  }

  // Runs a step as the engine does: the session's context and link, then Run; answers its state code.
  std::int32_t RunStep(CStep& step) {
    step.m_pContext = context_.get();
    step.m_pWizardLink = &link_;
    step.Run();
    return step.m_nStateCode;
  }
  template <typename Step>
  std::int32_t RunStep() {
    Step step;
    return RunStep(step);
  }

  // A package of this part's own (models TW 2100, TW 2200 and CW 3600) copied to "C:\packages\<name>".
  static std::u16string StepsPackageInf(const char* name) {
    const std::u16string folder = u"C:\\packages\\" + winplat::from_utf8(name);
    const auto target = winplat::map_path(folder);
    EXPECT_TRUE(target.has_value());
    if (target && !std::filesystem::exists(*target)) {
      std::filesystem::create_directories(target->parent_path());
      std::filesystem::copy(std::filesystem::path(INSTALL_STEPS_PACKAGES) / name, *target,
                            std::filesystem::copy_options::recursive);
    }
    return folder + u"\\oemsetup.inf";
  }

  // Publishes the package through the services (a context must be loaded); its published INF path.
  static std::u16string Publish(const std::u16string& inf) {
    IPackageServices* packages = SetupServicesRoot()->GetIPackageServices();
    IPackage* published = packages ? packages->InstallPackage(inf.c_str()) : nullptr;
    EXPECT_NE(published, nullptr) << (packages ? packages->GetLastError() : -1);
    if (!published) return u"";
    std::u16string path = published->GetInfPath();
    published->Release();
    return path;
  }

  // The published INF paths of the machine's packages.
  static std::vector<std::u16string> PublishedPackages() {
    std::vector<std::u16string> paths;
    IPackageList* list = SetupServicesRoot()->GetIPackageServices()->GetInstalledPackageList();
    if (!list) return paths;
    for (std::int32_t i = 0; i < list->GetCount(); ++i) paths.emplace_back(list->GetAt(i)->GetInfPath());
    list->Release();
    return paths;
  }

  // The models whose drivers of the architecture are installed from the package, with their versions, in
  // alphabetical order.
  static std::vector<std::u16string> InstalledDrivers(const std::u16string& inf, std::int32_t architecture) {
    std::vector<std::u16string> drivers;
    IDriverList* list = SetupServicesRoot()->GetIDriverServices()->GetInstalledDrivers(inf.c_str(), architecture);
    if (!list) return drivers;
    for (std::int32_t i = 0; i < list->GetCount(); ++i) {
      IDriver* driver = list->GetAt(i);
      const VersionRecord version = driver->GetVersion();
      drivers.push_back(std::u16string(driver->GetName()) + u" " + winplat::from_utf8(std::to_string(version.major)) +
                        u"." + winplat::from_utf8(std::to_string(version.minor)));
    }
    list->Release();
    std::sort(drivers.begin(), drivers.end());
    return drivers;
  }

  // The printers of the machine's spooler.
  static std::vector<std::u16string> Printers() {
    std::vector<std::u16string> names;
    DWORD needed = 0;
    DWORD count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    if (needed && EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, buffer.data(), needed, &needed, &count)) {
      const auto* printers = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
      for (DWORD i = 0; i < count; ++i) names.emplace_back(printers[i].pPrinterName);
    }
    return names;
  }

  static bool PortExists(const std::u16string& name) {
    DWORD needed = 0;
    DWORD count = 0;
    EnumPortsW(nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    if (!needed || !EnumPortsW(nullptr, 2, buffer.data(), needed, &needed, &count)) return false;
    const auto* ports = reinterpret_cast<const PORT_INFO_2W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
      if (name == ports[i].pPortName) return true;
    }
    return false;
  }

  // A service that the spooler's restart stops and cannot start again: it tells whether a restart ran.
  static void WatchPrintSubsystemRestarts() {
    winplat::services::declare_service({u"RestartWitness", u"Restart witness", {u"Spooler"}, true, 0, 0, 0});
    ASSERT_TRUE(
        winplat::services::set_service_faults(u"RestartWitness", {.start_error = ERROR_SERVICE_DEPENDENCY_FAIL}));
  }
  static bool PrintSubsystemRestarted() {
    return winplat::services::service_state(u"RestartWitness") == SERVICE_STOPPED;
  }

  // The model of the package's list for the architecture.
  static CModel* ModelOf(CPackage& package, std::int32_t architecture, std::int32_t modelId) {
    CModelList* models = architecture == kx86 ? package.m_pModelListx86.get() : package.m_pModelListx64.get();
    return models ? models->FindIf([&](const CModel& model) { return model.GetModelId() == modelId; }) : nullptr;
  }

  std::unique_ptr<CSetupContext> context_;
  CWizardLink link_;
};

}  // namespace install_steps_test
