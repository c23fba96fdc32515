// SetBodyLines page by page: the heading, the slots (ids, or texts built in English) and the line count,
// with the context's values set by hand.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/winplat.h"
#include "context/setup_context.h"
#include "panel/wizard_panel.h"
#include "records/model.h"
#include "records/package.h"
#include "records/printer_record.h"
#include "records/record_list.h"
#include "testing/machine_root_fixture.h"

namespace {

// What a slot holds after the page was set: an id, or a text (in English).
struct Slot {
  // Expected id of the slot; empty when the slot holds a built text or nothing.
  std::u16string id;
  // Expected text, compared exactly, so spacing and newlines in the built sentences count.
  std::u16string text;
};
// Expects an id with no text beside it, so ExpectSlots also fails when the panel fills both
// fields.
Slot Id(std::u16string id) { return Slot{std::move(id), u""}; }
Slot Text(std::u16string text) { return Slot{u"", std::move(text)}; }
// Both fields empty; ExpectSlots uses it for every slot past the listed ones, and cases list it to
// require an empty slot before a filled one.
const Slot kEmpty{};

// Prints both fields of a slot for the failure message, converting the UTF-16 strings to UTF-8 so
// gtest can stream them.
std::string DescribeSlot(const CBodySlot& slot) {
  return "{id \"" + winplat::to_utf8(slot.id) + "\", text \"" + winplat::to_utf8(slot.text) + "\"}";
}
// Wraps the expected slot in a CBodySlot so expected and actual print in the same form.
std::string DescribeSlot(const Slot& slot) { return DescribeSlot(CBodySlot{slot.id, slot.text}); }

using ContextSetup = std::function<void(CSetupContext&)>;

// One row of the page table: the panel's page, the action handed to SetBodyLines, the context the
// case builds, and the slots and line count expected afterwards.
struct PageCase {
  // Becomes the test's name through the name generator of the instantiation, so it must be unique
  // and hold only characters gtest accepts in names.
  const char* name;
  std::int32_t page;
  // Most pages are run with 0; the progress pages 13 and 19 get different lines for different
  // actions.
  std::int32_t action;
  ContextSetup setup;       // null: the panel has no context
  std::vector<Slot> slots;  // from slot 0; slots not listed stay empty
  // Expected m_nBodyLineCount, checked apart from the slots; it need not match the number of
  // filled slots, as the page 22 cases with an empty slot 0 and a count of 2 show.
  std::int32_t count;
};

// The session's values a case points the context at (the context does not own them).
struct SessionValues {
  CPackage localPackage;
  CModel selectedModel;
};
// Global so the objects outlive the context that points at them; each setup that uses it
// overwrites the part it needs before storing the address.
SessionValues sessionValues;

class BodyLinesTest : public winplat::testing::MachineRootTest {
 protected:
  // Each test starts with the panel bound to the test executable's module and language 4 selected
  // there; the expected ids and English texts in this file are what that selection yields.
  void SetUp() override {
    panel_.m_hModule = GetModuleHandleW(nullptr);
    panel_.m_translator.SelectLanguage(4, panel_.m_hModule);
  }
  // Builds a fresh context for each call and hands the panel a non-owning pointer; context_ owns
  // it for the rest of the test. Setup mode 1 is set before the case's setup runs, so a setup such
  // as RemovalResult can change it to 2.
  void UseContext(const ContextSetup& setup, std::int32_t product = 1) {
    context_ = std::make_unique<CSetupContext>(u"C:\\Setup", u"", u"", product);
    context_->m_eSetupMode = 1;
    setup(*context_);
    panel_.m_pContext = context_.get();
  }
  // Checks every one of the panel's kBodySlotCount slots, not only the listed ones, so a page that
  // writes a slot the case does not list fails; each slot is one EXPECT, so all mismatches are
  // reported at once.
  void ExpectSlots(const std::vector<Slot>& expected, std::int32_t count) {
    for (int i = 0; i < CWizardPanel::kBodySlotCount; ++i) {
      // Slots past the end of the expected list must be empty.
      const Slot& want = i < static_cast<int>(expected.size()) ? expected[i] : kEmpty;
      const CBodySlot& have = panel_.m_bodySlots[i];
      EXPECT_TRUE(have.id == want.id && have.text == want.text)
          << "slot " << i << ": " << DescribeSlot(have) << " instead of " << DescribeSlot(want);
    }
    EXPECT_EQ(panel_.m_nBodyLineCount, count);
  }

  // A new fixture is built for each test, so the panel starts from its default state every time.
  CWizardPanel panel_;
  // Stays null unless UseContext runs; the panel then keeps its default context pointer.
  std::unique_ptr<CSetupContext> context_;
};

class PageTable : public BodyLinesTest, public ::testing::WithParamInterface<PageCase> {};

// Cases without a setup skip UseContext, which is how the without_context rows reach the panel's
// fallback texts, such as an upgrade text with no version after the product name.
TEST_P(PageTable, FillsTheSlotsAndTheCountOfThePage) {
  const PageCase& c = GetParam();
  if (c.setup) UseContext(c.setup);
  // The page must be set before SetBodyLines, which reads it to choose the lines.
  panel_.m_nPageId = c.page;
  panel_.SetBodyLines(c.action);
  ExpectSlots(c.slots, c.count);
}

// The heading id most finish and removal pages put in slot 0.
constexpr const char16_t* kDetail = u"MSG_SETUP_FINISH_UPGRADE_PROGRESS_DETAIL";
// Last sentence of the built removal-completed texts, joined after a newline.
const std::u16string kRemoving = u"The Un-installation Wizard will be removed from your system.";

// Puts the context into setup mode 2 with the given removal result; page 21 chooses by the result:
// 0 nothing found, 1 an id, 2 a built text, any other value only the heading. The product is set
// again because it changes the built text: product 2 drops the name and leaves two spaces.
ContextSetup RemovalResult(std::int32_t result, std::int32_t product = 1) {
  return [=](CSetupContext& context) {
    context.m_eSetupMode = 2;
    context.m_eRemovalResult = result;
    context.m_eProduct = product;
  };
}
// Page 22 picks its line by this code: 21 and 22 give built texts, 36 an id, and without a context
// the restart id; codes 22 and 36 and no context leave slot 0 empty while the count stays 2.
ContextSetup FirstRemovalError(std::int32_t code) {
  return [=](CSetupContext& context) { context.m_nFirstRemovalError = code; };
}
ContextSetup LocalPackageVersion(std::int32_t product, VersionRecord version) {
  return [=](CSetupContext& context) {
    context.m_eProduct = product;
    sessionValues.localPackage.m_DriverVersion = version;
    context.m_pLocalPackage = &sessionValues.localPackage;
  };
}
// An empty model name makes page 10 leave slot 1 empty with a count of 1; a named model adds the
// name as a text in slot 1 and a count of 2.
ContextSetup SelectedModel(std::u16string name) {
  return [=](CSetupContext& context) {
    sessionValues.selectedModel = CModel(name, 3);
    context.m_pSelectedModel = &sessionValues.selectedModel;
  };
}
// With type 3 and action 2 the heading of page 13 is the upgrade id, while without a context
// action 2 keeps the installation heading, as the test further down shows.
ContextSetup InstallationType(std::int32_t type) {
  return [=](CSetupContext& context) { context.m_eInstallationType = type; };
}

// On page 13, action 0 alone leaves no lines and count 0; actions 1 and 3 give the copying line, 2
// upgrading, 5 and 7 installing, and 12 drops the third line. Page 19 keeps the free-driver line
// for action 4 and drops it for 12. Pages 0, 14, 15 and 23 give nothing.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageTable,
    ::testing::Values(
        PageCase{"mode_selection", 1, 0, nullptr, {Id(u"MSG_SETUP_MODE_SELECTION")}, 1},
        PageCase{"upgrade_finished_without_context",
                 2,
                 0,
                 nullptr,
                 {Id(kDetail), Text(u"The printers listed below were upgraded to Jiv FYK .")},
                 2},
        PageCase{"upgrade_finished_product_1_with_version",
                 2,
                 0,
                 LocalPackageVersion(1, {6, 1, 0, 5}),
                 {Id(kDetail), Text(u"The printers listed below were upgraded to Jiv FYK 6.1.")},
                 2},
        PageCase{"upgrade_finished_product_2_version_alone",
                 2,
                 0,
                 LocalPackageVersion(2, {6, 1, 0, 5}),
                 {Id(kDetail), Text(u"The printers listed below were upgraded to 6.1.")},
                 2},
        PageCase{"upgrade_finished_product_3_large_numbers",
                 2,
                 0,
                 LocalPackageVersion(3, {12, 1500, 3, 1}),
                 {Id(kDetail), Text(u"The printers listed below were upgraded to 12.0.3.1.")},
                 2},
        PageCase{"express_finished", 3, 0, nullptr, {Id(u"MSG_SETUP_FINISH_INSTALL_VERIFY")}, 1},
        PageCase{"custom_finished", 4, 0, nullptr, {Id(u"MSG_SETUP_FINISH_INSTALL_VERIFY")}, 1},
        PageCase{"installation_failed_without_context",
                 5,
                 0,
                 nullptr,
                 {Id(kDetail), Id(u"MSG_SETUP_FINISH_FAILED_INSTALLATION"), Id(u"MSG_SETUP_RESTART")},
                 3},
        PageCase{"installation_failed_corrupted_package",
                 5,
                 0,
                 [](CSetupContext& context) { context.m_nErrorCode = 13; },
                 {Id(kDetail), Id(u"MSG_SETUP_FINISH_FAILED_INSTALLATION"), Id(u"MSG_SETUP_ERR_SYSTEM_DOWNLOAD_SITE")},
                 3},
        PageCase{"installation_cancelled",
                 6,
                 0,
                 nullptr,
                 {Id(kDetail), Id(u"MSG_SETUP_FINISH_CANCEL_INSTALLATION"), Id(u"MSG_SETUP_FINISH_CANCEL_BACK"),
                  Id(u"MSG_SETUP_FINISH_CANCEL_CLOSE")},
                 4},
        PageCase{"discovered_printers", 7, 0, nullptr, {Id(u"MSG_SETUP_DISCOVERY_CHOOSE")}, 1},
        PageCase{"typed_address", 8, 0, nullptr, {Id(u"MSG_SETUP_MANUAL_CONNECT_NETWORK")}, 1},
        PageCase{"model_choice", 9, 0, nullptr, {Id(u"MSG_SETUP_CHOOSE_MODEL")}, 1},
        PageCase{"port_recommendation_without_model", 10, 0, nullptr, {Id(u"MSG_SETUP_TVR_PRINTER_MODEL")}, 1},
        PageCase{"port_recommendation_with_model",
                 10,
                 0,
                 SelectedModel(u"TW 2100"),
                 {Id(u"MSG_SETUP_TVR_PRINTER_MODEL"), Text(u"TW 2100")},
                 2},
        PageCase{"port_recommendation_with_unnamed_model",
                 10,
                 0,
                 SelectedModel(u""),
                 {Id(u"MSG_SETUP_TVR_PRINTER_MODEL")},
                 1},
        PageCase{"ready_to_install", 11, 0, nullptr, {Id(u"MSG_SETUP_RTI_READY")}, 1},
        PageCase{"sharing", 12, 0, nullptr, {Id(u"MSG_SETUP_RTI_READY")}, 1},
        PageCase{"progress_refresh_without_action", 13, 0, nullptr, {}, 0},
        PageCase{
            "progress_copying",
            13,
            1,
            nullptr,
            {Id(u"MSG_SETUP_PROGRESS_INSTALLATION"), Id(u"MSG_INFO_FREE_DRIVER"), Id(u"MSG_SETUP_PROGRESS_COPYING")},
            3},
        PageCase{"progress_upgrading_in_upgrade_only",
                 13,
                 2,
                 InstallationType(3),
                 {Id(u"MSG_SETUP_PROGRESS_UPGRADE"), Id(u"MSG_INFO_FREE_DRIVER"), Id(u"MSG_SETUP_PROGRESS_UPGRADING")},
                 3},
        PageCase{
            "progress_custom_installation",
            13,
            3,
            InstallationType(2),
            {Id(u"MSG_SETUP_PROGRESS_INSTALLATION"), Id(u"MSG_INFO_FREE_DRIVER"), Id(u"MSG_SETUP_PROGRESS_COPYING")},
            3},
        PageCase{
            "progress_installing",
            13,
            5,
            nullptr,
            {Id(u"MSG_SETUP_PROGRESS_INSTALLATION"), Id(u"MSG_INFO_FREE_DRIVER"), Id(u"MSG_SETUP_PROGRESS_INSTALLING")},
            3},
        PageCase{
            "progress_installing_printer",
            13,
            7,
            nullptr,
            {Id(u"MSG_SETUP_PROGRESS_INSTALLATION"), Id(u"MSG_INFO_FREE_DRIVER"), Id(u"MSG_SETUP_PROGRESS_INSTALLING")},
            3},
        PageCase{"progress_ended",
                 13,
                 12,
                 nullptr,
                 {Id(u"MSG_SETUP_PROGRESS_INSTALLATION"), Id(u"MSG_INFO_FREE_DRIVER")},
                 2},
        PageCase{"page_14_has_no_lines", 14, 1, nullptr, {}, 0},
        PageCase{"page_15_has_no_lines", 15, 1, nullptr, {}, 0},
        PageCase{"printers_to_remove", 16, 0, nullptr, {Id(u"MSG_SETUP_UNINSTALL_SELECT_PRINTERS")}, 1},
        PageCase{"drivers_to_remove", 17, 0, nullptr, {Id(u"MSG_SETUP_UNINSTALL_SELECT_MODEL")}, 1},
        PageCase{"removal_confirmation", 18, 0, nullptr, {Id(u"MSG_SETUP_READY_UNINSTALL_COMPONENT")}, 1},
        PageCase{"removal_progress",
                 19,
                 4,
                 nullptr,
                 {Id(u"MSG_SETUP_PROGRESS_UNINSTALLATION"), Id(u"MSG_INFO_FREE_DRIVER")},
                 2},
        PageCase{"removal_progress_ended", 19, 12, nullptr, {Id(u"MSG_SETUP_PROGRESS_UNINSTALLATION")}, 1},
        PageCase{"removal_cancelled",
                 20,
                 0,
                 nullptr,
                 {Id(kDetail), Id(u"MSG_SETUP_WIZARD_UNINSTALL_NOTCOMPLETE"), Id(u"MSG_SETUP_WIZARD_BACK_TORESUME"),
                  Id(u"MSG_SETUP_FINISH_CANCEL_CLOSE")},
                 4},
        PageCase{"removal_completed_nothing_found",
                 21,
                 0,
                 RemovalResult(0),
                 {Id(kDetail), Text(u"No Jiv FYK  printer or driver has been detected.\n" + kRemoving)},
                 2},
        PageCase{"removal_completed_nothing_found_product_2",
                 21,
                 0,
                 RemovalResult(0, 2),
                 {Id(kDetail), Text(u"No  printer or driver has been detected.\n" + kRemoving)},
                 2},
        PageCase{"removal_completed_without_context",
                 21,
                 0,
                 nullptr,
                 {Id(kDetail), Text(u"No Jiv FYK  printer or driver has been detected.\n" + kRemoving)},
                 2},
        PageCase{"removal_completed_some_remain",
                 21,
                 0,
                 RemovalResult(1),
                 {Id(kDetail), Id(u"MSG_SETUP_FINISH_SUCCESS_DELETION")},
                 2},
        PageCase{"removal_completed_everything_removed",
                 21,
                 0,
                 RemovalResult(2),
                 {Id(kDetail), Text(u"The selected printers and drivers have been successfully un-installed.\n"
                                    u"No Jiv FYK  printer or driver is present anymore.\n" +
                                    kRemoving)},
                 2},
        PageCase{"removal_completed_unknown_result", 21, 0, RemovalResult(7), {Id(kDetail)}, 1},
        PageCase{"removal_incomplete_queue_busy",
                 22,
                 0,
                 FirstRemovalError(21),
                 {Id(kDetail), Text(u"Wait until the jobs in the print queue are completed. "
                                    u"Then try to un-install the printer again.")},
                 2},
        PageCase{"removal_incomplete_driver_in_use",
                 22,
                 0,
                 FirstRemovalError(22),
                 {kEmpty, Text(u"The driver cannot be removed because it is already being used by another "
                               u"application. You must restart your computer before removing the driver with "
                               u"this setup.")},
                 2},
        PageCase{"removal_incomplete_process_running",
                 22,
                 0,
                 FirstRemovalError(36),
                 {kEmpty, Id(u"MSG_SETUP_UNINSTALL_PROCESS_RUNNING_TODO")},
                 2},
        PageCase{"removal_incomplete_without_context", 22, 0, nullptr, {kEmpty, Id(u"MSG_SETUP_RESTART")}, 2},
        PageCase{"licence_page_has_no_lines", 0, 0, nullptr, {}, 0},
        PageCase{"unknown_page_has_no_lines", 23, 0, nullptr, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// On page 5 with a refused downgrade (code 15) the hint names the installed printers: at most 30, and "..."
// right behind the thirtieth when there are more.
class FailureDetail : public BodyLinesTest, public ::testing::WithParamInterface<int> {};

// Each printer is named P1, P2 and so on in order, and the hint lists the names joined by a comma
// and a space.
TEST_P(FailureDetail, NamesTheInstalledPrinters) {
  const int printers = GetParam();
  UseContext([printers](CSetupContext& context) {
    context.m_nErrorCode = 15;
    // The list is created here and stored in the context, where the panel reads the names from.
    context.m_pInstalledPrinters = new CPrinterRecordList;
    for (int i = 1; i <= printers; ++i) {
      CPrinterRecord printer;
      printer.m_strPrinterName = u"P" + winplat::from_utf8(std::to_string(i));
      context.m_pInstalledPrinters->Append(printer);
    }
  });
  // Slot 3 is filled beforehand and the expectation requires it empty afterwards, so this also
  // checks that page 5 clears it.
  panel_.m_bodySlots[3].id = u"MSG_SETUP_FINISH_CANCEL_CLOSE";
  panel_.m_nPageId = 5;
  panel_.SetBodyLines(0);

  std::u16string names;
  // Example: 31 printers give P1 to P30 followed directly by three dots, with no comma before
  // them; 0 printers give an empty list, which leaves two spaces between "your" and "printers".
  for (int i = 1; i <= std::min(printers, 30); ++i) {
    if (i > 1) names += u", ";
    names += u"P" + winplat::from_utf8(std::to_string(i));
  }
  if (printers > 30) names += u"...";
  ExpectSlots(
      {Id(kDetail), Id(u"MSG_SETUP_FINISH_FAILED_INSTALLATION"),
       Text(u"To install an older version of the driver, un-install firstly all your " + names + u" printers.")},
      3);
}

// 0 and 1 are the empty and single lists, 30 is the limit exactly, 31 the first count cut short
// and 45 one well past it.
INSTANTIATE_TEST_SUITE_P(Printers, FailureDetail, ::testing::Values(0, 1, 30, 31, 45));

// Action 4 has no line of its own: slot 2 keeps the copying id from action 1 while the count drops
// to 2.
TEST_F(BodyLinesTest, ProgressActionWithoutALineOfItsOwnKeepsTheThirdLine) {
  panel_.m_nPageId = 13;
  panel_.SetBodyLines(1);
  panel_.SetBodyLines(4);
  ExpectSlots({Id(u"MSG_SETUP_PROGRESS_INSTALLATION"), Id(u"MSG_INFO_FREE_DRIVER"), Id(u"MSG_SETUP_PROGRESS_COPYING")},
              2);
  panel_.SetBodyLines(0);  // a refresh without an action changes nothing
  ExpectSlots({Id(u"MSG_SETUP_PROGRESS_INSTALLATION"), Id(u"MSG_INFO_FREE_DRIVER"), Id(u"MSG_SETUP_PROGRESS_COPYING")},
              2);
  // Action 2 writes the upgrading line and restores the count of 3, but with no context the
  // heading stays the installation one.
  panel_.SetBodyLines(2);
  ExpectSlots(
      {Id(u"MSG_SETUP_PROGRESS_INSTALLATION"), Id(u"MSG_INFO_FREE_DRIVER"), Id(u"MSG_SETUP_PROGRESS_UPGRADING")}, 3);
  // Action 12 empties slot 2 and leaves the count at 2.
  panel_.SetBodyLines(12);
  ExpectSlots({Id(u"MSG_SETUP_PROGRESS_INSTALLATION"), Id(u"MSG_INFO_FREE_DRIVER")}, 2);
}

// Page 1 writes only slot 0, so slot 5 keeps the text set here until ClearBodyLines empties it.
TEST_F(BodyLinesTest, SlotsThePageDoesNotNameKeepTheirContentUntilCleared) {
  panel_.m_bodySlots[5].text = u"kept";
  panel_.m_nPageId = 1;
  panel_.SetBodyLines(0);
  EXPECT_EQ(panel_.m_bodySlots[5].text, u"kept");
  // After clearing, every slot is empty and the count expected is still 1, the value page 1 set.
  panel_.ClearBodyLines();
  ExpectSlots({}, 1);
}

}  // namespace
