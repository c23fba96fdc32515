// The system diagnosis over machine roots: each case prepares a machine, runs the silent and the interactive
// diagnosis and checks the state, the error code, the checks logged, the upgrade switch and, interactively,
// the error dialog with the failing check's texts.

#include "steps/system_diagnosis_step.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>

#include "registry/user_rights.h"
#include "setup/service_seams.h"
#include "steps_test_support.h"

namespace steps_test {
namespace {

using velnor_test::kTw2100;
using velnor_test::kTw2100Name;

// The single summary line each run writes; the test expects exactly one of these two, chosen by
// whether the case passes.
constexpr char16_t kSuccessLine[] = u"Diagnosis Step: SUCCESS";
constexpr char16_t kFailureLine[] = u"Diagnosis Step: FAILED";
const std::vector<std::u16string> kCheckLines = {
    u"Diagnosis step 1: SupportedPlatformDetection",      u"Diagnosis step 2 \u2013 Verify the User rights",
    u"Diagnosis step 3 \u2013 Check Spooler Status",      u"Diagnosis step 4 \u2013 Verify the package integrity",
    u"Diagnosis step 5 \u2013 Point and Print detection", u"Diagnosis step 6 \u2013 Downgrade detection",
};

constexpr WORD kUnknownProcessor = 0xFFFF;  // as Windows reports a processor it does not know

// Each case runs once with the silent step and once with the interactive one; only the interactive
// run is expected to show the error dialog.
enum class Variant { kSilent, kInteractive };

// The defaults describe a passing installation over both fixture packages: every check logged,
// error code 0, installation type left at 1 and no dialog text. A case's designated initializers
// override only what differs.
struct DiagnosisCase {
  const char* what;
  std::function<void(StepsTest&)> prepare{};  // with the session's context made (its services loaded)
  const char* x86Package = velnor_test::kPackagex86;
  const char* x64Package = velnor_test::kPackagex64;
  std::int32_t setupMode = context_test::kInstallation;
  std::int32_t stateCode = kStateNextUnrecorded;
  std::int32_t errorCode = 0;
  std::size_t checksLogged = kCheckLines.size();
  std::int32_t installationType = 1;
  std::vector<std::u16string> dialogTexts = {};  // what the error dialog's body shows
};

// Lets gtest print a failing parameter as its description rather than as raw bytes.
void PrintTo(const DiagnosisCase& c, std::ostream* out) { *out << c.what; }

// Builds a profile with only version, service pack and processor set; the processor defaults to
// x86, so a case names AMD64 or the unknown value when the architecture matters.
winplat::seams::OsProfile Os(DWORD major, DWORD minor, WORD servicePack,
                             WORD processor = PROCESSOR_ARCHITECTURE_INTEL) {
  winplat::seams::OsProfile profile;
  profile.major = major;
  profile.minor = minor;
  profile.service_pack_major = servicePack;
  profile.processor_architecture = processor;
  return profile;
}

// The prepare lambdas call this after the context exists, so the diagnosis, not the context's
// construction, is what meets the replaced profile.
void SetOs(const winplat::seams::OsProfile& profile) { winplat::seams::set_os_profile(profile); }

// Stops the spooler; unless `startable`, starting the Spooler service is also made to fail with
// access denied. This separates the case where the diagnosis starts the spooler and passes from
// the one where it stays stopped and fails with code 12.
void StopSpooler(bool startable) {
  ASSERT_TRUE(winplat::testing::set_spooler_running(false));
  if (!startable) {
    ASSERT_TRUE(winplat::services::set_service_faults(u"Spooler", {.start_error = ERROR_ACCESS_DENIED}));
  }
}

// The fixture package's INF gone, as a removal by hand leaves it.
void RemovePackageInf(const char* package) {
  // std::filesystem::remove returns false when nothing was there, so the assertion also checks
  // that the fixture INF existed at its mapped path.
  ASSERT_TRUE(std::filesystem::remove(*winplat::map_path(StepsTest::PackageInf(package))));
}

// A package file another program holds while the diagnosis runs.
std::optional<velnor_test::HeldWithoutReadSharing> heldPackage;

// The TW 2100 driver of the fixture package installed for x64, with a printer using it.
void InstallTw2100(const char* package) {
  // Installs the driver for x64 and adds a printer using it, so the machine already holds a
  // version of the product's driver that the downgrade, upgrade and Point-and-Print checks can
  // find.
  StepsTest::InstallDriver(StepsTest::PackageInf(package), kTw2100, context_test::kx64);
  StepsTest::AddPrinter(u"Plotter", kTw2100Name);
}

// The parameter pairs a case with a variant; the same case table therefore yields two tests per
// row.
class DiagnosisTest : public StepsTest, public ::testing::WithParamInterface<std::tuple<DiagnosisCase, Variant>> {
 protected:
  // Releases a held package before the base teardown, so a test that stopped before the run
  // finished does not leave the file held for the next test.
  void TearDown() override {
    heldPackage.reset();
    StepsTest::TearDown();
  }
};

// Order matters: the context is made first (loading its services), then the case prepares the
// machine, then the log is cleared, so only lines written by the step itself are compared.
TEST_P(DiagnosisTest, LeavesItsStateErrorAndLines) {
  const auto& [c, variant] = GetParam();
  // Null package names give the context no input package, which the "given no package" case relies
  // on.
  std::unique_ptr<CSetupContext> context = InstallContext(c.x86Package, c.x64Package);
  context->m_eSetupMode = c.setupMode;
  context->m_eInstallationType = 1;
  // Type and outcome are preset before the run; the expectations at the end compare what the step
  // leaves in them.
  context->m_eStepOutcome = 2;
  if (c.prepare) c.prepare(*this);
  ClearLog();

  std::atomic<int> dialogs{0};
  std::vector<std::u16string> shown;
  // A dialog script is queued only when a dialog is due: TearDown fails any test that leaves a
  // queued script unused. A passing interactive run therefore queues none.
  if (variant == Variant::kInteractive && c.stateCode != kStateNextUnrecorded) {
    driver().expect_dialog({.template_id = IDD_SETUP_ERROR}, [&](DialogSession& s) {
      ++dialogs;
      shown = PaintedBodyTexts(s);
      s.ok();
    });
  }
  // RunStep runs the step to its end on this thread. Each branch is wrapped in unique_ptr<CStep>
  // because the two step types differ and the conditional needs one common type.
  std::unique_ptr<CStep> step = variant == Variant::kSilent
                                    ? std::unique_ptr<CStep>(RunStep<CSilentSystemDiagnosisStep>(*context))
                                    : std::unique_ptr<CStep>(RunStep<CUISystemDiagnosisStep>(*context));
  // The held file is released as soon as the run ends, not only at teardown.
  heldPackage.reset();

  EXPECT_EQ(step->m_nStateCode, c.stateCode);
  EXPECT_EQ(context->m_nErrorCode, c.errorCode);
  EXPECT_EQ(context->m_eInstallationType, c.installationType);
  // Passing is read from the state code alone. The stopped-spooler removal case still expects
  // error code 35 with the passing state, and with no dialog shown.
  const bool passed = c.stateCode == kStateNextUnrecorded;
  EXPECT_EQ(context->m_eStepOutcome, passed ? kOutcomeSucceeded : kOutcomeFailed);
  const std::vector<std::u16string> expectedChecks(kCheckLines.begin(), kCheckLines.begin() + c.checksLogged);
  EXPECT_EQ(LinesStartingWith(u"Diagnosis step "), expectedChecks);
  // Exactly one summary line, success or failure, whatever the number of checks logged.
  EXPECT_EQ(LinesStartingWith(u"Diagnosis Step: "), std::vector<std::u16string>{passed ? kSuccessLine : kFailureLine});
  if (variant == Variant::kInteractive) {
    EXPECT_EQ(dialogs.load(), passed ? 0 : 1);
    // Each expected text must be among the painted body texts; other texts the body paints are not
    // checked.
    for (const std::u16string& text : c.dialogTexts) {
      EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end()) << "not shown: " << Utf8(text);
    }
  }
}

// Each row needs a distinct `what`, because the test names are built from it below.
const DiagnosisCase kCases[] = {
    {.what = "Windows 7 SP1 passes", .prepare = [](StepsTest&) { SetOs(Os(6, 1, 1, PROCESSOR_ARCHITECTURE_AMD64)); }},
    {.what = "Windows 2000 is refused whatever its service pack",
     .prepare = [](StepsTest&) { SetOs(Os(5, 0, 4)); },
     .stateCode = kStateUndecided,
     .errorCode = 10,
     .checksLogged = 1,
     .dialogTexts = {u"Impossible to run on Windows 2000SP4."}},
    {.what = "Windows XP SP1 is refused",
     .prepare = [](StepsTest&) { SetOs(Os(5, 1, 1)); },
     .stateCode = kStateUndecided,
     .errorCode = 10,
     .checksLogged = 1,
     .dialogTexts = {u"Impossible to run on Windows XPSP1."}},
    {.what = "Windows XP SP2 passes", .prepare = [](StepsTest&) { SetOs(Os(5, 1, 2)); }},
    {.what = "the system of code 6020 passes",
     .prepare = [](StepsTest&) { SetOs(Os(6, 2, 0, PROCESSOR_ARCHITECTURE_AMD64)); }},
    {.what = "an unknown architecture is refused",
     .prepare = [](StepsTest&) { SetOs(Os(6, 1, 1, kUnknownProcessor)); },
     .stateCode = kStateUndecided,
     .errorCode = 10,
     .checksLogged = 1,
     // The services know no such system at all: the text names none.
     .dialogTexts = {u"Impossible to run on ."}},
    {.what = "a standard user is refused",
     .prepare = [](StepsTest&) { winplat::set_user_is_administrator(false); },
     .stateCode = kStateUndecided,
     .errorCode = 11,
     .checksLogged = 2,
     .dialogTexts = {u"You need Administrator credentials to run the Installation Wizard."}},
    {.what = "a stopped spooler that starts on request passes", .prepare = [](StepsTest&) { StopSpooler(true); }},
    {.what = "a spooler that stays stopped is refused",
     .prepare = [](StepsTest&) { StopSpooler(false); },
     .stateCode = kStateUndecided,
     .errorCode = 12,
     .checksLogged = 3,
     .dialogTexts = {u"Spooler is stopped"}},
    {.what = "a package with a file missing is corrupt",
     .prepare = [](StepsTest&) { std::filesystem::remove(*winplat::map_path(u"C:\\packages\\x64\\jivfykcom.dll")); },
     .stateCode = kStateUndecided,
     .errorCode = 13,
     .checksLogged = 4,
     .dialogTexts = {u"The driver package is corrupted."}},
    {.what = "a package of another device class is corrupt",
     .x64Package = velnor_test::kPackageClassNet,
     .stateCode = kStateUndecided,
     .errorCode = 13,
     .checksLogged = 4},
    {.what = "the files of a multi-platform package are not checked",
     .x86Package = velnor_test::kPackageMissingFiles,
     .x64Package = nullptr},
    {.what = "a Point-and-Print connection stops an installation",
     .prepare =
         [](StepsTest&) {
           // With the driver installed and a connection to plotserver's Hall printer using the
           // same driver name, an installation stops at check 5 with code 14.
           InstallTw2100(velnor_test::kPackagex64);
           context_test::WriteConnection(u"plotserver", u"Hall", kTw2100Name);
         },
     .stateCode = kStateUndecided,
     .errorCode = 14,
     .checksLogged = 5,
     .dialogTexts = {u"A remote printer is already using this driver."}},
    {.what = "a Point-and-Print connection does not stop a removal",
     .prepare =
         [](StepsTest&) {
           // The same machine in removal mode logs only the first two checks and passes.
           InstallTw2100(velnor_test::kPackagex64);
           context_test::WriteConnection(u"plotserver", u"Hall", kTw2100Name);
         },
     .setupMode = context_test::kRemoval,
     .checksLogged = 2},
    {.what = "a newer driver installed is a downgrade",
     .prepare = [](StepsTest&) { InstallTw2100(velnor_test::kPackagex64); },
     .x64Package = velnor_test::kPackagex64Older,
     .stateCode = kStateUndecided,
     .errorCode = 15,
     .checksLogged = 6,
     .dialogTexts = {u"A more recent version of the driver already exists on your system.",
                     u"To install an older version of the driver, un-install firstly all your Jiv FYK printers."}},
    {.what = "an older driver installed makes an upgrade",
     .prepare = [](StepsTest&) { InstallTw2100(velnor_test::kPackagex64Older); },
     .installationType = 3},
    {.what = "a removal needs a supported system",
     .prepare = [](StepsTest&) { SetOs(Os(5, 1, 1)); },
     .setupMode = context_test::kRemoval,
     .stateCode = kStateUndecided,
     .errorCode = 10,
     .checksLogged = 1},
    {.what = "a removal needs an administrator",
     .prepare = [](StepsTest&) { winplat::set_user_is_administrator(false); },
     .setupMode = context_test::kRemoval,
     .stateCode = kStateUndecided,
     .errorCode = 11,
     .checksLogged = 2},
    {.what = "a removal goes on over a stopped spooler",
     .prepare = [](StepsTest&) { StopSpooler(false); },
     .setupMode = context_test::kRemoval,
     .errorCode = 35,
     .checksLogged = 2},
    // A package that cannot be read leaves its printers and drivers unfound: the removal would end as if it
    // had removed them.
    {.what = "a removal whose package path holds another class's INF while the product is installed says so",
     .prepare = [](StepsTest&) { InstallTw2100(velnor_test::kPackagex64); },
     .x64Package = velnor_test::kPackageClassNet,
     .setupMode = context_test::kRemoval,
     .stateCode = kStateUndecided,
     .errorCode = 13,
     .checksLogged = 2,
     .dialogTexts = {u"The driver package is corrupted."}},
    // What an earlier removal left of the product: the other package alone.
    {.what = "a removal with a package gone and nothing but the other goes on",
     .prepare = [](StepsTest&) { RemovePackageInf(velnor_test::kPackagex64); },
     .setupMode = context_test::kRemoval,
     .checksLogged = 2},
    // Another's file at a package's path is no package of the product: the other package is all that is left.
    {.what = "a removal whose package path holds another class's INF goes on with the other package",
     .x64Package = velnor_test::kPackageClassNet,
     .setupMode = context_test::kRemoval,
     .checksLogged = 2},
    // Held, the package may be the product's: the failure shown passes, and a later removal decides.
    {.what = "a removal whose package is held without read sharing fails for now",
     .prepare = [](StepsTest&) { heldPackage.emplace(StepsTest::PackageInf(velnor_test::kPackagex64)); },
     .setupMode = context_test::kRemoval,
     .stateCode = kStateUndecided,
     .errorCode = 35,
     .checksLogged = 2,
     .dialogTexts = {u"General failure."}},
    {.what = "a removal with a package gone shows a spooler that cannot tell what is left",
     .prepare =
         [](StepsTest&) {
           // With one INF gone, the spooler that cannot start makes the removal fail with code 12
           // rather than go on as in the case with only the INF removed.
           RemovePackageInf(velnor_test::kPackagex64);
           StopSpooler(false);
         },
     .setupMode = context_test::kRemoval,
     .stateCode = kStateUndecided,
     .errorCode = 12,
     .checksLogged = 2,
     .dialogTexts = {u"Spooler is stopped"}},
    // Removed by hand, the product leaves nothing to remove.
    {.what = "a removal with both packages gone and nothing of the product left goes on",
     .prepare =
         [](StepsTest&) {
           // Both INFs gone on a machine with nothing of the product installed: the removal passes
           // after two checks.
           RemovePackageInf(velnor_test::kPackagex86);
           RemovePackageInf(velnor_test::kPackagex64);
         },
     .setupMode = context_test::kRemoval,
     .checksLogged = 2},
    {.what = "a removal with both packages gone while a driver is left says so",
     .prepare =
         [](StepsTest&) {
           // The driver and its printer are installed before both INFs are removed, so the product
           // remains on the machine with no package to describe it; the removal fails with code
           // 13.
           InstallTw2100(velnor_test::kPackagex64);
           RemovePackageInf(velnor_test::kPackagex86);
           RemovePackageInf(velnor_test::kPackagex64);
         },
     .setupMode = context_test::kRemoval,
     .stateCode = kStateUndecided,
     .errorCode = 13,
     .checksLogged = 2,
     .dialogTexts = {u"The driver package is corrupted."}},
    {.what = "a removal with both packages gone shows a spooler that cannot tell what is left",
     .prepare =
         [](StepsTest&) {
           // Both INFs gone and a spooler that stays stopped: code 12 is expected here, not the 13
           // of the case with a driver left.
           RemovePackageInf(velnor_test::kPackagex86);
           RemovePackageInf(velnor_test::kPackagex64);
           StopSpooler(false);
         },
     .setupMode = context_test::kRemoval,
     .stateCode = kStateUndecided,
     .errorCode = 12,
     .checksLogged = 2,
     .dialogTexts = {u"Spooler is stopped"}},
    // Without its packages the removal would find nothing of the product and end as if all were removed.
    {.what = "a removal given no package says so",
     .x86Package = nullptr,
     .x64Package = nullptr,
     .setupMode = context_test::kRemoval,
     .stateCode = kStateUndecided,
     .errorCode = 13,
     .checksLogged = 2,
     .dialogTexts = {u"The driver package is corrupted."}},
};

INSTANTIATE_TEST_SUITE_P(Machines, DiagnosisTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Variant::kSilent, Variant::kInteractive)),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so every
                           // other character becomes '_'. For example, "Windows 7 SP1 passes" in
                           // the silent variant gives Windows_7_SP1_passes_silent.
                           std::string name = std::get<0>(info.param).what;
                           for (char& c : name) {
                             // The cast keeps std::isalnum defined for bytes whose char value is
                             // negative.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name + (std::get<1>(info.param) == Variant::kSilent ? "_silent" : "_interactive");
                         });

}  // namespace
}  // namespace steps_test
