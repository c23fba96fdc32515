// The sequencer object of the built Velnor.dll, loaded by its file name from the setup folder of a machine
// root as the setup program loads it: its values before and between runs, and whole sessions over the real
// steps, silent or with a scripted user on the real install window.
#include "engine/velnor_interface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/modules.h"
#include "base/winplat.h"
#include "install_window/install_window_ids.h"
#include "testing/setup_machine.h"
#include "ui/modal_driver.h"
#include "uninstall_window/uninstall_window_ids.h"

namespace {

namespace fs = std::filesystem;
using winplat::ui::DialogSession;

constexpr char16_t kVelnorPath[] = u"C:\\Setup\\Velnor.DLL";
constexpr std::int32_t kInstallation = 1;
// Passed to SetSetupMode; these tests use kInstallation for installations and kRemoval for
// removals.
constexpr std::int32_t kRemoval = 2;
constexpr std::int32_t kEnglish = 4;
constexpr std::int32_t kProductFyk = 1;

std::string Utf8(std::u16string_view text) { return winplat::to_utf8(text); }

// The user of the install wizard: for each page in turn, waits until the page shows, then acts.
struct PageTurn {
  std::string what;
  std::function<bool(DialogSession&)> shows;
  std::function<void(DialogSession&)> act;
};

// The wizard's Next button carries each page's caption, so pages are told apart by its text.
bool NextReads(DialogSession& s, std::u16string_view caption) {
  return s.visible(IDC_WIZ_NEXT) && s.text(IDC_WIZ_NEXT) == caption;
}
bool CloseShown(DialogSession& s) {
  return s.visible(IDC_WIZ_CANCEL) && s.enabled(IDC_WIZ_CANCEL) && s.text(IDC_WIZ_CANCEL) == u"Close";
}
std::function<void(DialogSession&)> Click(int control) {
  return [control](DialogSession& s) { s.click(control); };
}
bool LicenceShown(DialogSession& s) { return NextReads(s, u"I agree"); }
// Cancel reading "Close" together with Next reading " Back", leading space included, marks the
// cancelled page.
bool CancelledShown(DialogSession& s) { return CloseShown(s) && NextReads(s, u" Back"); }
bool ModeShown(DialogSession& s) { return s.visible(IDC_WIZ_CHOICE1); }

class VelnorInterfaceTest : public velnor_test::SetupMachineTest {
 protected:
  void SetUp() override {
    // Reset before loading, so no script or error left from an earlier test reaches this one.
    driver().reset();
    fs::copy_file(winplat::testing::output_dir() / "Velnor.dll", SetupFile("Velnor.dll"));
    module_ = LoadLibraryW(kVelnorPath);
    ASSERT_NE(module_, nullptr) << GetLastError();
    const auto getClass = reinterpret_cast<GetVelnorClassFunction>(GetProcAddress(module_, "GetClass"));
    ASSERT_NE(getClass, nullptr);
    velnor_ = getClass();
    ASSERT_NE(velnor_, nullptr);
    // GetModule is expected to answer this same handle later.
    velnor_->SetModule(module_);
  }
  void TearDown() override {
    // The object is released before FreeLibrary, because its code lives in the module being
    // unloaded.
    if (velnor_) velnor_->Release();
    if (module_) FreeLibrary(module_);
    // Errors raised on the dialog thread are reported as failures here.
    for (const std::string& error : driver().errors()) ADD_FAILURE() << error;
    EXPECT_EQ(driver().scripts_left(), 0u) << "scripts queued but never used";
    driver().reset();
  }
  static winplat::ui::ModalDriver& driver() { return winplat::ui::ModalDriver::instance(); }

  // A session of the fixture's single-platform pair from the setup folder, in English.
  void SetSession(std::int32_t setupMode, bool silent, bool cancelled) {
    velnor_->SetResourceDirectory(velnor_test::kSetupFolder);
    velnor_->SetX86PackageInf(PackageInf(velnor_test::kPackagex86).c_str());
    velnor_->SetX64PackageInf(PackageInf(velnor_test::kPackagex64).c_str());
    velnor_->SetLanguage(kEnglish);
    velnor_->SetProduct(kProductFyk);
    velnor_->SetSetupMode(setupMode);
    velnor_->SetSilent(silent);
    velnor_->SetCancelled(cancelled);
    velnor_->SetCommandLine(u"-i");
  }

  static void ExpectInstallUser(std::vector<PageTurn> turns) {
    // The turns are moved into the lambda, which runs later on the dialog's session. Each turn
    // waits until its page shows before acting, and after the last turn the script waits for the
    // dialog to end.
    driver().expect_dialog({.template_id = IDD_INSTALL_WIZARD}, [turns = std::move(turns)](DialogSession& s) {
      for (const PageTurn& turn : turns) {
        s.wait_until([&] { return turn.shows(s); }, turn.what);
        turn.act(s);
      }
      s.wait_until_ended();
    });
  }

  // A completed silent installation of the pair: the published INF paths it answers, both existing.
  std::pair<std::u16string, std::u16string> InstallSilently() {
    SetSession(kInstallation, true, false);
    EXPECT_EQ(velnor_->Run(), 1);
    EXPECT_EQ(velnor_->GetResult(), 1);
    // A silent installation needs no reboot here, and both published paths must exist on the
    // mapped machine and differ.
    EXPECT_EQ(velnor_->IsRebootNeeded(), 0);
    const std::u16string x86 = X86Path();
    const std::u16string x64 = X64Path();
    for (const std::u16string& path : {x86, x64}) {
      EXPECT_FALSE(path.empty());
      EXPECT_TRUE(fs::exists(*winplat::map_path(path))) << Utf8(path);
    }
    EXPECT_NE(x86, x64);
    return {x86, x64};
  }

  std::u16string X86Path() const { return PathOf(&IVelnor::GetX86PackagePath); }
  std::u16string X64Path() const { return PathOf(&IVelnor::GetX64PackagePath); }

  static bool LogHas(std::u16string_view line) {
    const std::vector<std::u16string> lines = LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  HMODULE module_ = nullptr;
  IVelnor* velnor_ = nullptr;

 private:
  std::u16string PathOf(std::int32_t (IVelnor::*get)(WCHAR*)) const {
    WCHAR buffer[260];
    // The buffer is prefilled with '#'. A getter that writes no terminator then yields 260 '#'
    // characters instead of stray memory, since the string stops at the first NUL or at the
    // buffer's end.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ((velnor_->*get)(buffer), 0);
    return std::u16string(buffer, std::find(std::begin(buffer), std::end(buffer), u'\0'));
  }
};

TEST_F(VelnorInterfaceTest, BeforeTheFirstRunNothingIsKnown) {
  EXPECT_EQ(velnor_->GetResult(), 0);
  EXPECT_EQ(velnor_->IsRebootNeeded(), 0);
  EXPECT_EQ(velnor_->GetModule(), module_);
  EXPECT_EQ(X86Path(), u"");
  EXPECT_EQ(X64Path(), u"");
}

TEST_F(VelnorInterfaceTest, ASessionWithoutTheServicesIsNotCompleted) {
  // With Pellam.dll removed, Run answers 0 while GetResult still answers 1, and the log names a
  // corrupted package.
  fs::remove(SetupFile("Pellam.dll"));
  SetSession(kInstallation, true, false);
  EXPECT_EQ(velnor_->Run(), 0);
  EXPECT_EQ(velnor_->GetResult(), 1);
  EXPECT_TRUE(LogHas(u"The package is corrupted"));
  EXPECT_EQ(X86Path(), u"");
  EXPECT_EQ(X64Path(), u"");
}

struct PagesCase {
  const char* title;
  bool cancelled;
  std::vector<PageTurn> turns;
  std::int32_t result;
};

TEST_F(VelnorInterfaceTest, TheLastPagesAnswerDecidesWhetherToRunAgain) {
  const PageTurn licenceBack{"the licence page", LicenceShown, Click(IDC_WIZ_BACK)};
  const PageTurn licenceCancel{"the licence page", LicenceShown, Click(IDC_WIZ_CANCEL)};
  const PageTurn licenceNext{"the licence page", LicenceShown, Click(IDC_WIZ_NEXT)};
  const PageTurn modeBack{"the mode page", ModeShown, Click(IDC_WIZ_BACK)};
  const PageTurn modeCancel{"the mode page", ModeShown, Click(IDC_WIZ_CANCEL)};
  const PageTurn cancelledClose{"the cancelled page", CancelledShown, Click(IDC_WIZ_CANCEL)};
  const PageTurn cancelledBack{"the cancelled page", CancelledShown, Click(IDC_WIZ_NEXT)};
  // Going Back out of the licence page gives result 2; Close on the cancelled page gives 1. Each
  // list of turns must be used up by its case.
  const PagesCase cases[] = {
      {"Back on the licence page", false, {licenceBack}, 2},
      {"the mode page, then Back twice", false, {licenceNext, modeBack, licenceBack}, 2},
      {"Cancel on the licence page, then Close", false, {licenceCancel, cancelledClose}, 1},
      {"Cancel on the mode page, Back to it, Back twice", false,
       {licenceNext, modeCancel, cancelledBack, modeBack, licenceBack}, 2},
      {"Cancel on the licence page, Back to it, then Back", false, {licenceCancel, cancelledBack, licenceBack}, 2},
      {"a cancelled session closed", true, {cancelledClose}, 1},
      {"Back on a cancelled session's only page", true, {cancelledBack}, 2},
  };
  // The same loaded object serves every case in turn.
  for (const PagesCase& c : cases) {
    SCOPED_TRACE(c.title);
    ExpectInstallUser(c.turns);
    SetSession(kInstallation, false, c.cancelled);
    // None of these sessions is completed.
    EXPECT_EQ(velnor_->Run(), 0);
    EXPECT_EQ(velnor_->GetResult(), c.result);
    EXPECT_EQ(velnor_->IsRebootNeeded(), 0);
    EXPECT_EQ(driver().scripts_left(), 0u);
  }
}

TEST_F(VelnorInterfaceTest, AnInstallationPublishesThePackagePathsAndARemovalKeepsThem) {
  const auto [x86, x64] = InstallSilently();

  // The removal leaves both paths as the installation published them.
  SetSession(kRemoval, true, false);
  EXPECT_EQ(velnor_->Run(), 1);
  EXPECT_EQ(velnor_->GetResult(), 1);
  EXPECT_EQ(X86Path(), x86);
  EXPECT_EQ(X64Path(), x64);
}

TEST_F(VelnorInterfaceTest, AnInteractiveRemovalWithNothingToChooseEndsOnTheCompletedPage) {
  const auto [x86, x64] = InstallSilently();
  driver().expect_dialog({.template_id = IDD_UNSETUP_VIEWS}, [](DialogSession& s) {
    s.wait_until(
        [&] {
          // The completed page shows no progress bar, an enabled Close and no Next.
          return !s.visible(IDC_UNSETUP_PROGRESS) && s.enabled(IDC_UNSETUP_CANCEL) &&
                 s.text(IDC_UNSETUP_CANCEL) == u"Close" && !s.visible(IDC_UNSETUP_NEXT);
        },
        "the completed page");
    s.click(IDC_UNSETUP_CANCEL);
    s.wait_until_ended();
  });
  SetSession(kRemoval, false, false);
  EXPECT_EQ(velnor_->Run(), 1);
  EXPECT_EQ(velnor_->GetResult(), 1);
  EXPECT_EQ(X86Path(), x86);
  EXPECT_EQ(X64Path(), x64);
}

}  // namespace
