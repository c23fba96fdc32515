// The page each step kind asks for, by setup mode and the context's choices.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "context/setup_context.h"
#include "records/connected_printer.h"
#include "records/driver_record.h"
#include "records/model.h"
#include "records/port_record.h"
#include "records/printer_record.h"
#include "testing/machine_root_fixture.h"
#include "wizard/wizard_link.h"

namespace {

// One row of the table: which selection function runs, the step kind, and the context fields to
// set. The context fields matter only when withContext is true. Kind and page are the enums'
// numbers, so kind 2 with source 1 must give page 7.
struct PageCase {
  const char* name;
  bool install;
  std::int32_t kind;
  bool withContext;
  std::int32_t addressSource;
  std::int32_t installationType;
  bool selectedModel;
  std::int32_t outcome;
  std::int32_t page;
};

// clang-format off
const PageCase kPageCases[] = {
  // name                           install kind ctx  src type model out page
  {"licence",                        true,  0, true,  0, 0, false, 0, 0},
  {"installation mode",              true,  1, true,  0, 0, false, 0, 1},
  {"address discovered",             true,  2, true,  1, 0, false, 0, 7},
  {"address typed",                  true,  2, true,  2, 0, false, 0, 8},
  {"address port only",              true,  2, true,  3, 0, false, 0, 8},
  {"address none",                   true,  2, true,  0, 0, false, 0, 23},
  {"address unknown source",         true,  2, true,  4, 0, false, 0, 23},
  {"address without context",        true,  2, false, 0, 0, false, 0, 23},
  {"port custom typed with model",   true,  3, true,  2, 2, true,  0, 10},
  {"port custom found with model",   true,  3, true,  1, 2, true,  0, 10},
  {"port custom port only",          true,  3, true,  3, 2, true,  0, 9},
  {"port express with model",        true,  3, true,  2, 1, true,  0, 9},
  {"port custom without model",      true,  3, true,  2, 2, false, 0, 9},
  {"port without context",           true,  3, false, 0, 0, false, 0, 9},
  {"sharing custom",                 true,  4, true,  0, 2, false, 0, 12},
  {"sharing express",                true,  4, true,  0, 1, false, 0, 11},
  {"sharing upgrade",                true,  4, true,  0, 3, false, 0, 11},
  {"sharing without context",        true,  4, false, 0, 0, false, 0, 11},
  {"installation",                   true,  5, true,  0, 0, false, 0, 13},
  {"finish express",                 true,  6, true,  0, 1, false, 0, 3},
  {"finish custom",                  true,  6, true,  0, 2, false, 0, 4},
  {"finish upgrade",                 true,  6, true,  0, 3, false, 0, 2},
  {"finish without type",            true,  6, true,  0, 0, false, 0, 3},
  {"finish failed",                  true,  6, true,  0, 2, false, 1, 5},
  {"finish cancelled",               true,  6, true,  0, 2, false, 2, 6},
  {"finish unknown outcome",         true,  6, true,  0, 1, false, 7, 5},
  {"finish without context",         true,  6, false, 0, 0, false, 0, 3},
  {"install: printer list kind",     true,  7, true,  0, 0, false, 0, 6},
  {"install: unknown kind",          true,  11, true, 0, 0, false, 0, 6},
  {"install: negative kind",         true,  -1, true, 0, 0, false, 0, 6},
  {"printers to remove",             false, 7, true,  0, 0, false, 0, 16},
  {"drivers to remove",              false, 8, true,  0, 0, false, 0, 17},
  {"confirmation",                   false, 9, true,  0, 0, false, 0, 18},
  {"removal progress",               false, 10, true, 0, 0, false, 0, 19},
  {"removal finished",               false, 6, true,  0, 0, false, 0, 21},
  {"removal cancelled",              false, 6, true,  0, 0, false, 2, 20},
  {"removal incomplete",             false, 6, true,  0, 0, false, 1, 22},
  {"removal unknown outcome",        false, 6, true,  0, 0, false, 5, 22},
  {"removal finish without context", false, 6, false, 0, 0, false, 0, 21},
  {"uninstall: licence kind",        false, 0, true,  0, 0, false, 0, 20},
  {"uninstall: installation kind",   false, 5, true,  0, 0, false, 0, 20},
  {"uninstall: unknown kind",        false, 11, true, 0, 0, false, 0, 20},
};
// clang-format on

class PageSelectionTest : public winplat::testing::MachineRootTest {};

TEST_F(PageSelectionTest, EachStepKindAsksForItsPage) {
  // Declared outside the loop because each row's context points at it when selectedModel is set.
  CModel model(u"Jiv TW 2100", 1);
  for (const PageCase& c : kPageCases) {
    // Names the failing row, since every row shares one test.
    SCOPED_TRACE(c.name);
    std::unique_ptr<CSetupContext> context;
    if (c.withContext) {
      // A fresh context per row, so no choice leaks from one row into the next.
      context = std::make_unique<CSetupContext>(nullptr, nullptr, nullptr, 1);
      // Mode 1 is installation and 2 is removal; the function called below follows c.install
      // either way.
      context->m_eSetupMode = c.install ? 1 : 2;
      context->m_eAddressSource = c.addressSource;
      context->m_eInstallationType = c.installationType;
      context->m_pSelectedModel = c.selectedModel ? &model : nullptr;
      context->m_eStepOutcome = c.outcome;
    }
    // Without a context the functions receive nullptr, which the rows ending in "without context"
    // check.
    const std::int32_t page = c.install ? SelectInstallPage(context.get(), c.kind)
                                        : SelectUninstallPage(context.get(), c.kind);
    // EXPECT_EQ keeps going, so one run reports every failing row.
    EXPECT_EQ(page, c.page);
  }
}

// Address source 0 selects kPageSkipped, so the step is answered at once.
TEST_F(PageSelectionTest, ASkippedPageAnswersNextWithoutStartingTheWizard) {
  CSetupContext context(nullptr, nullptr, nullptr, 1);
  context.m_eSetupMode = 1;
  context.m_eAddressSource = 0;
  CWizardLink link;
  link.m_pContext = &context;

  // The call returns 2, kStateNext, and stores it as the link's result.
  EXPECT_EQ(ShowWizardPage(link, kStepPrinterAddress, false), 2);
  EXPECT_EQ(link.m_nResult, 2);
  // The link's page stays kPageSkipped, and no thread, event or started flag is set up.
  EXPECT_EQ(link.m_nPageId, kPageSkipped);
  EXPECT_EQ(link.m_bStarted, 0);
  EXPECT_EQ(link.m_hThread, nullptr);
  EXPECT_EQ(link.m_hEvent, nullptr);
}

// Fills every answer with a non-default value so the checks show which ones ClearPageAnswers
// resets and which survive.
TEST_F(PageSelectionTest, APageChangeForgetsThePageChoicesAndKeepsTheRest) {
  CModel model(u"Jiv TW 2100", 1);
  CConnectedPrinter printer;
  CPortRecord port;
  CPrinterRecordList printers;
  CDriverRecordList drivers;
  // One buffer for every text field, so a kept field must still hold this exact pointer.
  const WCHAR text[] = u"text";
  WizardAnswers answers;
  answers.m_eInstallationType = 2;
  answers.m_nRestartChoice = 1;
  answers.m_pChosenPrinter = &printer;
  answers.m_pszPrinterName = text;
  answers.m_pChosenModel = &model;
  answers.m_bShare = 1;
  answers.m_eManualAddressKind = 3;
  answers.m_nPortChoice = 2;
  answers.m_pChosenPort = &port;
  answers.m_pszAddress = text;
  answers.m_pszShareName = text;
  answers.m_pszCustomPortName = text;
  answers.m_pszCustomPortAddress = text;
  answers.m_bDefaultPrinter = 1;
  answers.m_eCustomPortType = 3;
  answers.m_bBothArchitectures = 1;
  answers.m_pPrintersToRemove = &printers;
  answers.m_pDriversToRemove = &drivers;

  ClearPageAnswers(answers);

  // The page's own choices, from installation type to custom port name, return to 0 or nullptr.
  EXPECT_EQ(answers.m_eInstallationType, 0);
  EXPECT_EQ(answers.m_nRestartChoice, 0);
  EXPECT_EQ(answers.m_pChosenPrinter, nullptr);
  EXPECT_EQ(answers.m_pszPrinterName, nullptr);
  EXPECT_EQ(answers.m_pChosenModel, nullptr);
  EXPECT_EQ(answers.m_bShare, 0);
  EXPECT_EQ(answers.m_eManualAddressKind, 0);
  // The port choice goes back to 1, not 0.
  EXPECT_EQ(answers.m_nPortChoice, 1);
  EXPECT_EQ(answers.m_pChosenPort, nullptr);
  EXPECT_EQ(answers.m_pszAddress, nullptr);
  EXPECT_EQ(answers.m_pszShareName, nullptr);
  EXPECT_EQ(answers.m_pszCustomPortName, nullptr);
  // From here on, the custom port address, default printer, port type, both-architectures flag and
  // the removal lists are all kept.
  EXPECT_EQ(answers.m_pszCustomPortAddress, text);
  EXPECT_EQ(answers.m_bDefaultPrinter, 1);
  EXPECT_EQ(answers.m_eCustomPortType, 3);
  EXPECT_EQ(answers.m_bBothArchitectures, 1);
  // Kept pointers must be the same list objects, not copies.
  EXPECT_EQ(answers.m_pPrintersToRemove, &printers);
  EXPECT_EQ(answers.m_pDriversToRemove, &drivers);
}

}  // namespace
