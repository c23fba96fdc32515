// The install pages' content and the answers of Next and Cancel, on a context of the setup machine, with the
// English texts of the program's tables.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/sync.h"
#include "base/winplat.h"
#include "context/setup_context.h"
#include "error_dialog/error_dialog_ids.h"
#include "install_window/views_content_manager.h"
#include "panel/wizard_panel.h"
#include "records/connected_printer.h"
#include "records/driver_record.h"
#include "records/model.h"
#include "records/printer_record.h"
#include "testing/setup_machine.h"
#include "ui/modal_driver.h"

namespace {

using winplat::ui::DialogSession;

// Converting to UTF-8 lets gtest print readable text when a UTF-16 comparison fails.
std::string Utf8(std::u16string_view text) { return winplat::to_utf8(text); }
// Renders a RECT as "left,top,right,bottom", so a mismatch prints the coordinates instead of
// comparing raw structs.
std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// These are the texts the selected language's tables yield. Page titles join kExpress and kCustom
// with a space, while ModeDescription joins them with a newline.
constexpr char16_t kExpress[] = u"Use Express for an easy standard installation.";
constexpr char16_t kCustom[] = u"Prefer Custom for an advanced tuning of the installation.";
constexpr char16_t kStopDrivers[] =
    u"It is highly recommended to stop the drivers' activity and close all the Windows applications before "
    u"proceeding.";
constexpr char16_t kInstallSuccess[] = u"The installation of the printer completed successfully.";
constexpr char16_t kInstallUpgradeSuccess[] = u"The installation and upgrade completed successfully.";

using ContextSetup = std::function<void(CSetupContext&)>;

void NoChange(CSetupContext&) {}

// Across the cases below, a 2 on either architecture marks an upgrade. For example, Upgrade(2, 1)
// and Upgrade(0, 2) give the "(install and upgrade)" captions, and Upgrade(1, 1) does not.
ContextSetup Upgrade(std::int32_t x86, std::int32_t x64) {
  return [=](CSetupContext& context) {
    context.m_eUpgradeScenariox86 = x86;
    context.m_eUpgradeScenariox64 = x64;
  };
}

// A fresh list is built for each call, so an empty names vector yields an existing but empty list,
// which differs from having no list at all.
ContextSetup InstalledPrinters(std::vector<std::u16string> names) {
  return [=](CSetupContext& context) {
    context.m_pInstalledPrinters = new CPrinterRecordList;
    for (const std::u16string& name : names) {
      CPrinterRecord printer;
      printer.m_strPrinterName = name;
      context.m_pInstalledPrinters->Append(printer);
    }
  };
}

// The second setup runs after the first, so where both touch the same field, the second one's
// value is what the page sees.
ContextSetup Both(ContextSetup first, ContextSetup second) {
  return [=](CSetupContext& context) {
    first(context);
    second(context);
  };
}

class ContentManagerTest : public velnor_test::SetupMachineTest {
 protected:
  // Resetting the modal driver first keeps dialog scripts from another test out of this one. The
  // manager is wired to the fixture's panel, context, result_ and answers_, so every answer it
  // gives lands in those fields.
  void SetUp() override {
    driver().reset();
    // The engine makes the event before any window opens its handle.
    event_ = CreateEventW(nullptr, FALSE, FALSE, u"Local\\Action_Done");
    ASSERT_NE(event_, nullptr);
    panel_.m_hModule = GetModuleHandleW(nullptr);
    // Every expected caption and title in this suite is a text from the language selected here.
    panel_.m_translator.SelectLanguage(4, panel_.m_hModule);
    context_ = std::make_unique<CSetupContext>(velnor_test::kSetupFolder, u"", u"", 1);
    context_->m_eSetupMode = 1;
    manager_ = std::make_unique<CViewsContentManager>();
    manager_->m_pPanel = &panel_;
    manager_->m_pContext = context_.get();
    manager_->m_pnResult = &result_;
    manager_->m_pAnswers = &answers_;
  }
  void TearDown() override {
    // The manager points at the context, so it is destroyed before the context.
    manager_.reset();
    context_.reset();
    if (event_) CloseHandle(event_);
    // Script mismatches recorded by the modal driver become test failures here.
    for (const std::string& error : driver().errors()) ADD_FAILURE() << error;
    // A leftover script means an expected dialog never opened.
    EXPECT_EQ(driver().scripts_left(), 0u) << "scripts queued but never used";
    driver().reset();
  }
  static winplat::ui::ModalDriver& driver() { return winplat::ui::ModalDriver::instance(); }

  // With a null context the manager has to fall back to its context-free texts and answers.
  void WithoutContext() { manager_->m_pContext = nullptr; }
  // The zero timeout makes this a poll. On an auto-reset event a successful wait also resets it,
  // so each check sees only signals given since the last check.
  bool Signalled() const { return WaitForSingleObject(event_, 0) == WAIT_OBJECT_0; }

  // A page shown after another one, as the window shows them.
  void Show(std::int32_t page) {
    // Switching to another page first makes the second call a real page change. A repeated SetPage
    // for the current page keeps the old content, as TheSamePageAgain shows. The licence page is
    // reached from the mode page, and every other page from the licence page.
    manager_->SetPage(page == kPageLicence ? kPageInstallationMode : kPageLicence);
    manager_->SetPage(page);
  }

  HANDLE event_ = nullptr;
  CWizardPanel panel_;
  std::unique_ptr<CSetupContext> context_;
  std::unique_ptr<CViewsContentManager> manager_;
  std::int32_t result_ = 0;
  WizardAnswers answers_;
};

// The groups of controls a page shows.
enum Group : unsigned {
  kAgreementBox = 1u << 0,
  kEdit = 1u << 1,
  kText1025 = 1u << 2,
  kProgress = 1u << 3,
  kDiscoveredList = 1u << 4,
  kModelList = 1u << 5,
  kSharingTexts = 1u << 6,
  kLink = 1u << 7,
  kRefresh = 1u << 8,
  kPortChoice = 1u << 9,
  kShareNameInUse = 1u << 10,
  kRadio1 = 1u << 11,
  kRadio2 = 1u << 12,
  kRadio3 = 1u << 13,
};

// The agreement box counts as shown only when its show command equals SW_SHOWNORMAL. The other
// groups use plain flags.
unsigned ShownGroups(const CViewsContentManager& m) {
  unsigned groups = 0;
  const auto add = [&groups](bool shown, Group group) {
    if (shown) groups |= group;
  };
  add(m.m_nAgreementBoxShow == SW_SHOWNORMAL, kAgreementBox);
  add(m.m_bEditShown, kEdit);
  add(m.m_bText1025Shown, kText1025);
  add(m.m_bProgressShown, kProgress);
  add(m.m_bDiscoveredListShown, kDiscoveredList);
  add(m.m_bModelListShown, kModelList);
  add(m.m_bSharingTextsShown, kSharingTexts);
  add(m.m_bLinkShown, kLink);
  add(m.m_bRefreshShown, kRefresh);
  add(m.m_bPortChoiceShown, kPortChoice);
  add(m.m_bShareNameInUse, kShareNameInUse);
  add(m.m_radios[0].m_bShown, kRadio1);
  add(m.m_radios[1].m_bShown, kRadio2);
  add(m.m_radios[2].m_bShown, kRadio3);
  return groups;
}

// The expected state of one install page after Show. Rectangles and the limit are only checked
// when their group is in groups, so kNone and 0 fill the unused ones.
struct PageCase {
  const char* name;
  std::int32_t page;
  std::int32_t step;
  std::u16string title;
  std::u16string back, next, cancel;  // captions; empty: the button is hidden
  unsigned groups;
  RECT box;   // the agreement box, when shown
  RECT edit;  // the edit, when shown
  std::int32_t limit;
  std::int32_t band;  // the panel's separator band; -1 none
  std::int32_t finishKind;
  bool disabled;  // Back, Next and Cancel disabled
  std::u16string link;
};

// gtest prints the case's name instead of a byte dump of the struct.
void PrintTo(const PageCase& c, std::ostream* out) { *out << c.name; }

class PageTable : public ContentManagerTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageTable, FillsThePageAndThePanel) {
  const PageCase& c = GetParam();
  // Every page sees the same context: strategy 1, type 1, an x86 upgrade with two installed
  // printers, and an empty discovered list. With no printer to install set, the finish titles
  // quote an empty name.
  context_->m_ePreventRebootStrategy = 1;
  context_->m_eInstallationType = 1;
  Upgrade(2, 0)(*context_);
  InstalledPrinters({u"Plotter A", u"Plotter B"})(*context_);
  context_->m_pDiscoveredPrinters = new CConnectedPrinterList;
  Show(c.page);

  const CViewsContentManager& m = *manager_;
  EXPECT_EQ(panel_.m_nPageId, c.page);
  EXPECT_EQ(panel_.m_nStepMark, c.step);
  EXPECT_EQ(Utf8(panel_.m_strTitle), Utf8(c.title));
  EXPECT_EQ(Utf8(m.m_strBackCaption), Utf8(c.back));
  EXPECT_EQ(Utf8(m.m_strNextCaption), Utf8(c.next));
  EXPECT_EQ(Utf8(m.m_strCancelCaption), Utf8(c.cancel));
  // A button counts as shown exactly when its caption is non-empty.
  EXPECT_EQ(m.m_bBackShown, c.back.empty() ? 0 : 1);
  EXPECT_EQ(m.m_bNextShown, c.next.empty() ? 0 : 1);
  EXPECT_EQ(m.m_bCancelShown, c.cancel.empty() ? 0 : 1);
  EXPECT_EQ(ShownGroups(m), c.groups);
  if (c.groups & kAgreementBox) {
    EXPECT_EQ(Text(m.m_rcAgreementBox), Text(c.box));
  }
  if (c.groups & kEdit) {
    EXPECT_EQ(Text(m.m_rcEdit), Text(c.edit));
    EXPECT_EQ(m.m_nEditTextLimit, c.limit);
  }
  EXPECT_EQ(panel_.m_nBandPosition, c.band);
  // The band height is 30 on every page, whether or not a band position is set.
  EXPECT_EQ(panel_.m_nBandHeight, 30);
  EXPECT_EQ(m.m_nFinishKind, c.finishKind);
  EXPECT_EQ(m.m_bBackDisabled, c.disabled ? 1 : 0);
  EXPECT_EQ(m.m_bCancelDisabled, c.disabled ? 1 : 0);
  // The address page waits for an address (the context's connection has none here).
  EXPECT_EQ(m.m_bNextDisabled, c.disabled || c.page == kPageManualAddress ? 1 : 0);
  EXPECT_EQ(Utf8(m.m_strLinkText), Utf8(c.link));
  // Only the licence page leaves the panel unboxed.
  EXPECT_EQ(panel_.m_bBoxed, c.page == kPageLicence ? 0 : 1);
  EXPECT_EQ(panel_.m_bodyBox.GetWidth(), 379) << "the body box is rebuilt";
}

// The spaces are part of the captions: Back has a leading space and Next a trailing one.
const std::u16string kBack = u" Back";
const std::u16string kNext = u"Next ";
const std::u16string kCancel = u"Cancel";
const std::u16string kClose = u"Close";
const std::u16string kAnother = u"Install another printer";
constexpr RECT kNone{};

// For example, "mode" titles kExpress and kCustom joined by a space, because strategy 1 and type 1
// are set. "express completed" uses the upgrade success text, because Upgrade(2, 0) is in effect.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageTable,
    ::testing::Values(
        PageCase{"licence", 0, 0, u"Read the license agreement carefully and accept to proceed.", kBack, u"I agree",
                 kCancel, kAgreementBox, {125, 110, 488, 372}, kNone, 0, -1, 0, false, u""},
        PageCase{"mode", 1, 0, std::u16string(kExpress) + u" " + kCustom, kBack, kNext, kCancel,
                 kAgreementBox | kRadio1 | kRadio2 | kRadio3, {140, 240, 440, 360}, kNone, 0, -1, 0, false, u""},
        PageCase{"upgrade completed", 2, 4, u"The upgrade of the driver completed successfully.", u"", u"", kClose,
                 kAgreementBox, {130, 180, 470, 350}, kNone, 0, -1, 0, false, u""},
        PageCase{"express completed", 3, 4, std::u16string(kInstallUpgradeSuccess) + u" \"\" is now available to print.",
                 u"", kAnother, kClose, 0, kNone, kNone, 0, 180, 1, false, u""},
        PageCase{"custom completed", 4, 4, std::u16string(kInstallUpgradeSuccess) + u" \"\" is now available to print.",
                 u"", kAnother, kClose, 0, kNone, kNone, 0, 180, 2, false, u""},
        PageCase{"failed", 5, 4, u"The Installation Wizard encountered a problem", u"", u"", kClose, 0, kNone, kNone, 0,
                 -1, 0, false, u""},
        PageCase{"cancelled", 6, 4, u"The Installation Wizard has been canceled.", u"", kBack, kClose, 0, kNone, kNone,
                 0, -1, 0, false, u""},
        PageCase{"discovered", 7, 1, u"The printers below were detected in your local network.", kBack, kNext, kCancel,
                 kDiscoveredList | kLink | kRefresh, kNone, kNone, 0, -1, 0, false, u"My printer is not in the list"},
        PageCase{"manual address", 8, 1, u"The appropriate driver model will be installed for your printer.", kBack,
                 kNext, kCancel, kEdit | kText1025 | kRadio1 | kRadio3 | kLink, kNone, {158, 167, 400, 190}, 128, -1,
                 0, false, u"Retry a detection of printers in your local network"},
        PageCase{"port recommendation", 9, 1, u"Jiv Tavrel automatically connects you to your printer.", kBack, kNext,
                 kCancel, kModelList, kNone, kNone, 0, -1, 0, false, u""},
        PageCase{"model port recommendation", 10, 1,
                 u"Jiv Tavrel helps you connect to the most appropriate print port for your printer and infrastructure.",
                 kBack, kNext, kCancel, kPortChoice, kNone, kNone, 0, 140, 0, false, u""},
        PageCase{"ready to install", 11, 2, kStopDrivers, kBack, u"Install", kCancel, kEdit | kSharingTexts, kNone,
                 {135, 167, 392, 190}, 80, -1, 0, false, u""},
        PageCase{"sharing", 12, 2, kStopDrivers, kBack, u"Install", kCancel, kEdit | kSharingTexts | kShareNameInUse,
                 kNone, {135, 167, 392, 190}, 80, -1, 0, false, u""},
        PageCase{"progress", 13, 3,
                 u"You cannot interrupt this procedure. The dialog will close automatically when it is completed.", u"",
                 kAnother, kClose, kProgress, kNone, kNone, 0, -1, 0, true, u""}),
    [](const auto& info) {
      // gtest parameter names accept only letters, digits and underscores, so spaces become
      // underscores.
      std::string name = info.param.name;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

// Pages 14, 16, 22 and -1 lie outside 0 to 13. SetPage returns 0, shows no group and no button,
// and empties the title, yet still records the page id on the panel. The answers are still reset,
// so the port choice set to 2 goes back to 1.
TEST_F(ContentManagerTest, APageOutsideTheInstallPagesFillsNothing) {
  for (std::int32_t page : {14, 16, 22, -1}) {
    manager_->SetPage(kPageLicence);
    answers_.m_nPortChoice = 2;
    EXPECT_EQ(manager_->SetPage(page), 0);
    EXPECT_EQ(ShownGroups(*manager_), 0u) << page;
    EXPECT_EQ(manager_->m_bBackShown + manager_->m_bNextShown + manager_->m_bCancelShown, 0) << page;
    EXPECT_EQ(panel_.m_nPageId, page);
    EXPECT_EQ(panel_.m_strTitle, u"") << "the licence page's title stayed";
    EXPECT_EQ(answers_.m_nPortChoice, 1) << "the page change forgets the answers";
  }
}

// Repeating the current page keeps what the user typed. It returns 1 (refresh) only when the
// stored result is 11, and 0 after 2 or 0.
TEST_F(ContentManagerTest, TheSamePageAgainKeepsItsContentAndAsksForARefreshAfterResult11) {
  Show(kPageManualAddress);
  manager_->m_strAddress = u"typed by the user";
  for (std::int32_t result : {11, 2, 0}) {
    result_ = result;
    EXPECT_EQ(manager_->SetPage(kPageManualAddress), result == 11 ? 1 : 0);
    EXPECT_EQ(Utf8(manager_->m_strAddress), "typed by the user");
  }
}

struct ModeCase {
  const char* name;
  bool context;
  std::int32_t strategy;
  std::int32_t upgradeOnly;
  std::u16string text;
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class ModeDescription : public ContentManagerTest, public ::testing::WithParamInterface<ModeCase> {};

// Only a context with strategy 1 and upgradeOnly 0 gives the Express and Custom lines. Any other
// strategy, upgradeOnly 1, or a null context gives the stop-drivers text.
TEST_P(ModeDescription, NamesExpressAndCustomOnlyWithoutARestartStrategy) {
  const ModeCase& c = GetParam();
  context_->m_ePreventRebootStrategy = c.strategy;
  if (!c.context) WithoutContext();
  EXPECT_EQ(Utf8(manager_->ModeDescription(c.upgradeOnly)), Utf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModeDescription,
    ::testing::Values(ModeCase{"no_restart", true, 1, 0, std::u16string(kExpress) + u"\n" + kCustom},
                      ModeCase{"no_restart_upgrade_only", true, 1, 1, kStopDrivers},
                      ModeCase{"up_to_explorer", true, 3, 0, kStopDrivers},
                      ModeCase{"up_to_splwow64", true, 4, 0, kStopDrivers},
                      ModeCase{"analysis_failed", true, 0, 0, kStopDrivers},
                      ModeCase{"no_context", false, 1, 0, kStopDrivers}),
    [](const auto& info) { return std::string(info.param.name); });

// The mode page's title is the Express and Custom text for strategy 1 with type 1 or 2. Type 3, or
// strategy 4 with type 1, gives the stop-drivers text.
TEST_F(ContentManagerTest, TheModePageTitleFollowsTheInstallationTypeAndTheStrategy) {
  struct Case {
    std::int32_t strategy;
    std::int32_t type;
    std::u16string title;
  };
  for (const Case& c : {Case{1, 1, std::u16string(kExpress) + u" " + kCustom}, Case{1, 2, std::u16string(kExpress) + u" " + kCustom},
                        Case{1, 3, kStopDrivers}, Case{4, 1, kStopDrivers}}) {
    context_->m_ePreventRebootStrategy = c.strategy;
    context_->m_eInstallationType = c.type;
    Show(kPageInstallationMode);
    EXPECT_EQ(Utf8(panel_.m_strTitle), Utf8(c.title)) << c.strategy << " " << c.type;
  }
}

struct ChoiceCase {
  const char* name;
  std::int32_t page;
  ContextSetup setup;
  std::vector<std::u16string> captions;  // radios 1 to 3
  std::vector<std::int32_t> shown;
  std::vector<std::int32_t> checked;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }

class ChoiceTexts : public ContentManagerTest, public ::testing::WithParamInterface<ChoiceCase> {};

// Indexes 0 to 2 of each case's vectors describe radios 1 to 3 in order.
TEST_P(ChoiceTexts, CaptionsAndChecksOfTheRadios) {
  const ChoiceCase& c = GetParam();
  c.setup(*context_);
  Show(c.page);
  for (int radio = 0; radio < 3; ++radio) {
    const CRadioContent& r = manager_->m_radios[radio];
    EXPECT_EQ(Utf8(r.m_strCaption), Utf8(c.captions[radio])) << "radio " << radio + 1;
    EXPECT_EQ(r.m_bShown, c.shown[radio]) << "radio " << radio + 1;
    EXPECT_EQ(r.m_bChecked, c.checked[radio]) << "radio " << radio + 1;
  }
}

ContextSetup Type(std::int32_t type) {
  return [=](CSetupContext& context) { context.m_eInstallationType = type; };
}
ContextSetup Source(std::int32_t source) {
  return [=](CSetupContext& context) { context.m_eAddressSource = source; };
}

const std::u16string kUpgradeOnly = u"Upgrade the driver only (for the already installed printers)";
const std::u16string kManualIp = u"Enter the hostname or IP address of the printer:";
const std::u16string kNoPrinterYet = u"There is no printer connected yet.\nSelect the model from a list.";

// On the mode page, radio 3 is shown only with an upgrade scenario and installed printers, and the
// checked radio follows the installation type (type 0 checks none). On the address page, radio 2
// stays hidden with an empty caption. Source 2 checks radio 1, source 3 checks radio 3, and source
// 1 checks none.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChoiceTexts,
    ::testing::Values(
        ChoiceCase{"mode_no_upgrade_express", 1, Type(1), {u"Express installation", u"Custom installation", kUpgradeOnly},
                   {1, 1, 0}, {1, 0, 0}},
        ChoiceCase{"mode_x86_upgrade_custom", 1, Both(Type(2), Both(Upgrade(2, 1), InstalledPrinters({u"P"}))),
                   {u"Express installation (install and upgrade)", u"Custom installation (install and upgrade)",
                    kUpgradeOnly},
                   {1, 1, 1}, {0, 1, 0}},
        ChoiceCase{"mode_x64_upgrade_upgrade_only", 1, Both(Type(3), Both(Upgrade(0, 2), InstalledPrinters({u"P"}))),
                   {u"Express installation (install and upgrade)", u"Custom installation (install and upgrade)",
                    kUpgradeOnly},
                   {1, 1, 1}, {0, 0, 1}},
        ChoiceCase{"mode_no_type", 1, Type(0), {u"Express installation", u"Custom installation", kUpgradeOnly},
                   {1, 1, 0}, {0, 0, 0}},
        ChoiceCase{"address_typed", 8, Source(2), {kManualIp, u"", kNoPrinterYet}, {1, 0, 1}, {1, 0, 0}},
        ChoiceCase{"address_none", 8, Source(3), {kManualIp, u"", kNoPrinterYet}, {1, 0, 1}, {0, 0, 1}},
        ChoiceCase{"address_discovered", 8, Source(1), {kManualIp, u"", kNoPrinterYet}, {1, 0, 1}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BoxCase {
  const char* name;
  std::int32_t page;
  ContextSetup setup;
  bool shown;
  std::u16string text;
};

void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

class InstalledPrintersBox : public ContentManagerTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(InstalledPrintersBox, ListsThePrintersOnePerLine) {
  const BoxCase& c = GetParam();
  c.setup(*context_);
  Show(c.page);
  EXPECT_EQ(manager_->m_nAgreementBoxShow, c.shown ? SW_SHOWNORMAL : SW_HIDE);
  EXPECT_EQ(Utf8(manager_->m_strBoxText), Utf8(c.text));
}

// On the mode page the box is shown only with an upgrade and a non-empty list, but its text is
// filled regardless, as "mode_no_upgrade" shows with "A\r\n" while hidden. The upgrade-completed
// page always shows the box, empty when no list exists. Each name ends with CRLF.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstalledPrintersBox,
    ::testing::Values(
        BoxCase{"mode_upgrade_two", 1, Both(Upgrade(2, 0), InstalledPrinters({u"A", u"B"})), true, u"A\r\nB\r\n"},
        BoxCase{"mode_upgrade_none_installed", 1, Both(Upgrade(0, 2), InstalledPrinters({})), false, u""},
        BoxCase{"mode_upgrade_no_list", 1, Upgrade(2, 2), false, u""},
        BoxCase{"mode_no_upgrade", 1, Both(Upgrade(1, 1), InstalledPrinters({u"A"})), false, u"A\r\n"},
        BoxCase{"upgrade_completed", 2, Both(Upgrade(1, 1), InstalledPrinters({u"A", u"B"})), true, u"A\r\nB\r\n"},
        BoxCase{"upgrade_completed_no_list", 2, NoChange, true, u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentManagerTest, FinishTitlesNameTheUpgradeAndThePrinter) {
  struct Case {
    std::int32_t page;
    bool context;
    std::int32_t x86, x64;
    std::u16string title;
  };
  const std::u16string available = u" \"Plotter 1\" is now available to print.";
  // A 2 on either architecture gives the install-and-upgrade text, and the printer name is quoted
  // after it. Without a context, the plain success text is used even when both scenarios are 2,
  // and the quotes are empty.
  for (const Case& c : {Case{3, true, 2, 0, kInstallUpgradeSuccess + available},
                        Case{4, true, 0, 2, kInstallUpgradeSuccess + available},
                        Case{3, true, 1, 1, kInstallSuccess + available},
                        Case{4, true, 0, 0, kInstallSuccess + available},
                        Case{3, false, 2, 2, std::u16string(kInstallSuccess) + u" \"\" is now available to print."}}) {
    Upgrade(c.x86, c.x64)(*context_);
    // Each case replaces the previous iteration's printer, so the old one is deleted before a new
    // one is made.
    delete context_->m_pPrinterToInstall;
    context_->m_pPrinterToInstall = new CPrinterRecord;
    context_->m_pPrinterToInstall->m_strPrinterName = u"Plotter 1";
    manager_->m_pContext = c.context ? context_.get() : nullptr;
    Show(c.page);
    EXPECT_EQ(Utf8(panel_.m_strTitle), Utf8(c.title)) << c.page << " " << c.x86 << " " << c.x64;
  }
}

TEST_F(ContentManagerTest, TheAddressPageTakesTheConnectionsAddressAndLocksNextWithoutOne) {
  struct Case {
    const char16_t* address;  // null: no printer connection
    bool discovered;          // the discovered list holds a printer
    bool nextDisabled;
    bool noPrinterText;
  };
  // With no connection and no discovered printer, Next is locked and the no-printer text is shown.
  // An empty address with a discovered printer still locks Next but hides that text. A real
  // address unlocks Next.
  for (const Case& c : {Case{nullptr, false, true, true}, Case{u"", true, true, false},
                        Case{u"plotter.example", true, false, false}}) {
    // The discovered list and the connection are rebuilt for every case, so nothing carries over
    // between iterations.
    delete context_->m_pDiscoveredPrinters;
    context_->m_pDiscoveredPrinters = new CConnectedPrinterList;
    if (c.discovered) context_->m_pDiscoveredPrinters->Append(CConnectedPrinter{});
    if (context_->m_pPrinterConnection) delete context_->m_pPrinterConnection;
    context_->m_pPrinterConnection = nullptr;
    if (c.address) {
      context_->m_pPrinterConnection = new CConnectedPrinter;
      context_->m_pPrinterConnection->m_bOwned = 1;
      context_->m_pPrinterConnection->m_strAddress = c.address;
    }
    Show(kPageManualAddress);
    EXPECT_EQ(Utf8(manager_->m_strAddress), Utf8(c.address ? c.address : u""));
    EXPECT_EQ(manager_->m_bNextDisabled, c.nextDisabled ? 1 : 0);
    EXPECT_EQ(manager_->m_bText1025Shown, c.noPrinterText ? 1 : 0);
  }
}

TEST_F(ContentManagerTest, SetButtonTextsHidesTheButtonsOfEmptyIds) {
  // The second call replaces all three captions. An empty id hides its button, and the others are
  // looked up in the text tables, where "CLOSE_TXT" yields "Close".
  manager_->SetButtonTexts(u"BACK_BTN", u"NEXT_BTN", u"CANCEL_BTN");
  manager_->SetButtonTexts(u"", u"CLOSE_TXT", u"");
  EXPECT_EQ(manager_->m_bBackShown, 0);
  EXPECT_EQ(manager_->m_bNextShown, 1);
  EXPECT_EQ(manager_->m_bCancelShown, 0);
  EXPECT_EQ(Utf8(manager_->m_strNextCaption), "Close");
}

struct NextCase {
  const char* name;
  std::int32_t page;
  std::array<std::int32_t, 3> checkedAtNext;
  std::uint8_t share;  // the answers' share member, set by the page's Yes and No
  std::int32_t state;
  std::int32_t installationType;  // answers' after Next (starts at 0)
  const char16_t* address;        // null: not answered
  const char16_t* printerName;
  const char16_t* shareName;
};

void PrintTo(const NextCase& c, std::ostream* out) { *out << c.name; }

class DecideNext : public ContentManagerTest, public ::testing::WithParamInterface<NextCase> {};

// DecideNext reads the radios as checked at Next and the typed address and share name. It writes a
// state code into result_, fills the answers, and signals the event, which the test polls before
// and after.
TEST_P(DecideNext, AnswersThePagesStateCodeAndSignals) {
  const NextCase& c = GetParam();
  Show(c.page);
  answers_.m_bShare = c.share;
  manager_->m_bRadioCheckedAtNext = c.checkedAtNext;
  manager_->m_strAddress = u"typed text";
  manager_->m_strShareName = u"share text";
  ASSERT_FALSE(Signalled());
  manager_->DecideNext();
  EXPECT_TRUE(Signalled());
  EXPECT_EQ(result_, c.state);
  EXPECT_EQ(answers_.m_eInstallationType, c.installationType);
  // Quoting keeps an empty answer distinct from a null one.
  const auto text = [](const WCHAR* answer) { return answer ? "\"" + Utf8(answer) + "\"" : std::string("null"); };
  EXPECT_EQ(text(answers_.m_pszAddress), text(c.address));
  EXPECT_EQ(text(answers_.m_pszPrinterName), text(c.printerName));
  EXPECT_EQ(text(answers_.m_pszShareName), text(c.shareName));
}

// Most pages answer 2. The finish pages 3 and 4 answer 25, and the cancelled page answers 4. A
// typed address answers 10 with the address, ready and sharing "No" answer 17, and sharing "Yes"
// answers 18 with the share name. On the mode page the last checked radio sets the type, so {1, 0,
// 1} gives 3 and none checked gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecideNext,
    ::testing::Values(NextCase{"licence", 0, {}, 0, 2, 0, nullptr, nullptr, nullptr},
                      NextCase{"mode_express", 1, {1, 0, 0}, 0, 2, 1, nullptr, nullptr, nullptr},
                      NextCase{"mode_custom", 1, {0, 1, 0}, 0, 2, 2, nullptr, nullptr, nullptr},
                      NextCase{"mode_upgrade", 1, {0, 0, 1}, 0, 2, 3, nullptr, nullptr, nullptr},
                      NextCase{"mode_later_radio_wins", 1, {1, 0, 1}, 0, 2, 3, nullptr, nullptr, nullptr},
                      NextCase{"mode_none_checked", 1, {0, 0, 0}, 0, 2, 0, nullptr, nullptr, nullptr},
                      NextCase{"upgrade_completed", 2, {}, 0, 2, 0, nullptr, nullptr, nullptr},
                      NextCase{"express_another", 3, {}, 0, 25, 0, nullptr, nullptr, nullptr},
                      NextCase{"custom_another", 4, {}, 0, 25, 0, nullptr, nullptr, nullptr},
                      NextCase{"failed", 5, {}, 0, 2, 0, nullptr, nullptr, nullptr},
                      NextCase{"cancelled_resumes", 6, {}, 0, 4, 0, nullptr, nullptr, nullptr},
                      NextCase{"discovered", 7, {}, 0, 2, 0, nullptr, nullptr, nullptr},
                      NextCase{"address_typed", 8, {1, 0, 0}, 0, 10, 0, u"typed text", nullptr, nullptr},
                      NextCase{"address_model_list", 8, {0, 0, 1}, 0, 2, 0, nullptr, nullptr, nullptr},
                      NextCase{"port", 9, {}, 0, 2, 0, nullptr, nullptr, nullptr},
                      NextCase{"model_port", 10, {}, 0, 2, 0, nullptr, nullptr, nullptr},
                      NextCase{"ready", 11, {}, 1, 17, 0, nullptr, u"typed text", nullptr},
                      NextCase{"sharing_yes", 12, {}, 1, 18, 0, nullptr, u"typed text", u"share text"},
                      NextCase{"sharing_no", 12, {}, 0, 17, 0, nullptr, u"typed text", nullptr},
                      NextCase{"progress", 13, {}, 0, 2, 0, nullptr, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentManagerTest, CancelAnswers1AndClosingAFinishPageAnswers5WithoutARestart) {
  // Cancelling walks every page from licence to progress. Finish pages 2 to 6 answer 5 and all
  // others answer 1. With the reboot flag left unset, no restart choice is recorded.
  for (std::int32_t page = kPageLicence; page <= kPageInstallationProgress; ++page) {
    Show(page);
    manager_->CancelOrClose(nullptr);
    EXPECT_TRUE(Signalled()) << page;
    const bool finish = page >= kPageUpgradeCompleted && page <= kPageInstallationCancelled;
    EXPECT_EQ(result_, finish ? 5 : 1) << page;
    EXPECT_EQ(answers_.m_nRestartChoice, 0) << page;
  }
}

// With a reboot needed, closing pages 2, 3 and 4 asks through the IDD_SETUP_ERROR dialog. The
// scripted click records 1 for now and 2 for later. The failed and cancelled pages ask nothing,
// and every page still answers 5.
TEST_F(ContentManagerTest, ClosingAFinishedInstallationAsksTheRestartQuestionWhenARestartIsNeeded) {
  context_->m_bRebootNeeded = 1;
  struct Case {
    std::int32_t page;
    int button;  // 0: no question expected
    std::int32_t choice;
  };
  for (const Case& c : {Case{2, IDC_SETUP_RESTART_NOW, 1}, Case{3, IDC_SETUP_RESTART_LATER, 2},
                        Case{4, IDC_SETUP_RESTART_NOW, 1}, Case{5, 0, 0}, Case{6, 0, 0}}) {
    Show(c.page);
    bool asked = false;
    if (c.button) {
      // The script must be queued before CancelOrClose, because the dialog is modal and opens
      // inside that call.
      driver().expect_dialog({.template_id = IDD_SETUP_ERROR}, [&asked, c](DialogSession& s) {
        asked = true;
        s.click(c.button);
      });
    }
    manager_->CancelOrClose(nullptr);
    EXPECT_EQ(asked, c.button != 0) << c.page;
    EXPECT_EQ(result_, 5) << c.page;
    EXPECT_EQ(answers_.m_nRestartChoice, c.choice) << c.page;
    EXPECT_TRUE(Signalled()) << c.page;
  }
  EXPECT_EQ(driver().scripts_left(), 0u);
}

// Even with the reboot flag set, a missing context means no question is asked, and closing still
// answers 5.
TEST_F(ContentManagerTest, WithoutAContextClosingAsksNothing) {
  context_->m_bRebootNeeded = 1;
  WithoutContext();
  Show(kPageExpressCompleted);
  manager_->CancelOrClose(nullptr);
  EXPECT_EQ(result_, 5);
}

TEST_F(ContentManagerTest, EveryPageChangeForgetsThePagesAnswersAndKeepsTheLastingOnes) {
  CConnectedPrinter printer;
  CModel model;
  CPrinterRecordList printers;
  CDriverRecordList drivers;
  // The initializer fills WizardAnswers in member order, giving every answer a non-default value.
  const auto fill = [&] {
    answers_ = WizardAnswers{2, 1, &printer, u"name", &model, 1, 3, 2, nullptr, u"address", u"share", u"port",
                             u"custom address", 1, 3, 0, &printers, &drivers};
  };
  fill();
  // Show makes two page changes, so the answers are refilled before the single change this test
  // checks.
  Show(kPageSharing);  // two page changes
  fill();
  manager_->SetPage(kPageReadyToInstall);
  // Per-page answers return to their defaults, with the port choice back to 1. The custom port
  // address, default printer, custom port type and the two removal lists survive the change.
  EXPECT_EQ(answers_.m_eInstallationType, 0);
  EXPECT_EQ(answers_.m_nRestartChoice, 0);
  EXPECT_EQ(answers_.m_pChosenPrinter, nullptr);
  EXPECT_EQ(answers_.m_pszPrinterName, nullptr);
  EXPECT_EQ(answers_.m_pChosenModel, nullptr);
  EXPECT_EQ(answers_.m_bShare, 0);
  EXPECT_EQ(answers_.m_eManualAddressKind, 0);
  EXPECT_EQ(answers_.m_nPortChoice, 1);
  EXPECT_EQ(answers_.m_pszAddress, nullptr);
  EXPECT_EQ(answers_.m_pszShareName, nullptr);
  EXPECT_EQ(answers_.m_pszCustomPortName, nullptr);
  EXPECT_EQ(Utf8(answers_.m_pszCustomPortAddress), "custom address");
  EXPECT_EQ(answers_.m_bDefaultPrinter, 1);
  EXPECT_EQ(answers_.m_eCustomPortType, 3);
  EXPECT_EQ(answers_.m_pPrintersToRemove, &printers);
  EXPECT_EQ(answers_.m_pDriversToRemove, &drivers);
}

TEST_F(ContentManagerTest, APageChangeEmptiesThePanelsBodyAndBand) {
  // The express-completed page sets the band at 180. Both a following install page and page 20,
  // which lies outside the install pages, clear it to -1 and leave every body slot empty.
  Show(kPageExpressCompleted);
  ASSERT_EQ(panel_.m_nBandPosition, 180);
  manager_->SetPage(kPageInstallationFailed);
  EXPECT_EQ(panel_.m_nBandPosition, -1);
  manager_->SetPage(20);
  EXPECT_EQ(panel_.m_nBandPosition, -1);
  for (const CBodySlot& slot : panel_.m_bodySlots) EXPECT_TRUE(slot.id.empty() && slot.text.empty());
}

}  // namespace
