// The printer-address step against the discovery peer and the stand-in backchannel component: the typing
// page when no printer answers, a typed address checked over the backchannel, a new search that finds a
// printer to pick, and Back and Cancel.

#include "address_steps/printer_address_step.h"

#include <algorithm>
#include <map>

#include "address_steps_test_support.h"
#include "base/winplat.h"

namespace address_steps_test {
namespace {

using tervo_test::ReplyText;

constexpr char16_t kTyped[] = u"plotter.test";
constexpr char16_t kSuccessLine[] = u"Printer Address Step: SUCCESS";

class PrinterAddressStepTest : public AddressStepsTest {
 protected:
  void SetUp() override {
    AddressStepsTest::SetUp();
    winplat::clock::set_scale(10);  // the discovery listens for four seconds
  }
};

struct TypedCase {
  const char* what;
  std::map<std::string, std::string> answer;  // the stand-in component's
  bool kept;                                  // the typed printer goes on to the next step
  std::int32_t errorCode;
  std::int32_t modelId;
};

TEST_F(PrinterAddressStepTest, ATypedAddressIsCheckedOverTheBackchannel) {
  // The rows differ only in the backchannel component's answer. Only the first yields a model id,
  // the second keeps the printer despite its error, and the third loses it.
  const TypedCase cases[] = {
      {"answered", {{"status", "8"}, {"type", "1"}}, true, 0, velnor_test::kTw2100},
      {"model not detected", {{"status", "2"}, {"type", "1"}}, true, 29, 0},
      {"not responding", {{"status", "1"}, {"type", "1"}}, false, 28, 0},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts afresh: the source is unknown, so Run searches again, and the log is empty.
    EndWizard();
    ClearLog();
    context_->m_eAddressSource = 0;
    // No printer answers, so the step falls back to the typing page.
    const auto network = Printers({});
    AnswerBackchannel(c.answer);
    std::vector<std::vector<std::u16string>> errors;
    // Expected before the step runs, since ShowError shows it while the step is running.
    if (c.errorCode != 0) ExpectErrorDialog(errors);
    bool typingPage = false;
    ExpectUser([&](DialogSession& s) {
      WaitVisible(s, IDC_WIZ_EDIT);
      typingPage = s.checked(IDC_WIZ_CHOICE1) && s.visible(IDC_WIZ_NO_PRINTER);
      s.type(IDC_WIZ_EDIT, kTyped);
      s.click(IDC_WIZ_NEXT);
      // A kept printer ends the step at the first Next, because the check sets kStateNext.
      if (c.kept) return;
      // The page stays for another answer: here no printer at all.
      WaitShownAgain(s, [&] { return s.enabled(IDC_WIZ_CHOICE3); }, "the page kept");
      s.click(IDC_WIZ_CHOICE3);
      WaitShownAgain(s, [&] { return s.checked(IDC_WIZ_CHOICE3); }, "no printer chosen");
      s.click(IDC_WIZ_NEXT);
    });
    const auto step = RunStep<CUIPrinterAddressStep>(*context_);

    EXPECT_TRUE(typingPage) << "no printer found: the typing page";
    EXPECT_EQ(step->m_nStateCode, kStateNext);
    // The step never clears the error code, so each row's code outlives the step, even when the
    // printer is kept.
    EXPECT_EQ(context_->m_nErrorCode, c.errorCode);
    EXPECT_EQ(context_->m_eStepOutcome, kOutcomeSucceeded);
    EXPECT_EQ(context_->m_ePortChoice, 0) << "the ports are prepared afresh";
    // Exactly one success line, whether the first answer or a later one ended the step.
    EXPECT_EQ(LinesStartingWith(u"Printer Address Step: "), std::vector<std::u16string>{kSuccessLine});
    ASSERT_EQ(errors.size(), c.errorCode != 0 ? 1u : 0u);
    if (!errors.empty()) {
      const std::vector<std::u16string>& texts = errors.front();
      EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                              [](const std::u16string& text) { return text.find(kTyped) != std::u16string::npos; }))
          << "the error names the typed address";
    }
    if (c.kept) {
      EXPECT_EQ(context_->m_eAddressSource, 2);
      ASSERT_NE(context_->m_pPrinterConnection, nullptr);
      EXPECT_EQ(context_->m_pPrinterConnection->m_strAddress, kTyped);
      EXPECT_EQ(context_->m_pPrinterConnection->m_nModelId, c.modelId);
      // The record the step created is now the context's and is still owned.
      EXPECT_EQ(context_->m_pPrinterConnection->m_bOwned, 1);
    } else {
      // The third choice's answer sets source 3, and Next without a printer still passes.
      EXPECT_EQ(context_->m_eAddressSource, 3);
      EXPECT_EQ(context_->m_pPrinterConnection, nullptr) << "the unreachable printer is dropped";
    }
  }
}

TEST_F(PrinterAddressStepTest, ANewSearchListsThePrinterThatAnswersNow) {
  auto network = Printers({});
  std::size_t listed = 0;
  ExpectUser([&](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_EDIT);
    // The responder is replaced before the click so that the new search finds it.
    network = Printers({{"127.0.0.6", ReplyText("TW2100", "7.1.0.3")}});
    s.click(IDC_WIZ_NOT_IN_LIST);  // "Retry a detection"
    WaitShownAgain(s, [&] { return s.visible(IDC_WIZ_LIST) && s.visible(IDC_WIZ_REFRESH); }, "the list page");
    listed = static_cast<std::size_t>(Views(s).m_list.GetItemCount());
    s.choose_list_item(IDC_WIZ_LIST, 0);
    WaitShownAgain(s, [&] { return s.enabled(IDC_WIZ_NEXT); }, "the printer picked");
    s.click(IDC_WIZ_NEXT);
  });
  const auto step = RunStep<CUIPrinterAddressStep>(*context_);

  EXPECT_EQ(listed, 1u);
  EXPECT_EQ(step->m_nStateCode, kStateNext);
  EXPECT_EQ(context_->m_eAddressSource, 1);
  ASSERT_NE(context_->m_pPrinterConnection, nullptr);
  // Identity matters: the discovered entry is not owned, so discarding or replacing it never
  // deletes list memory.
  EXPECT_EQ(context_->m_pPrinterConnection, context_->m_pDiscoveredPrinters->MoveFirst())
      << "the entry of the discovered list, not a copy";
  EXPECT_EQ(context_->m_pPrinterConnection->m_strAddress, u"127.0.0.6");
  EXPECT_EQ(context_->m_pPrinterConnection->m_nModelId, velnor_test::kTw2100);
  EXPECT_EQ(context_->m_ePortChoice, 0);
  EXPECT_EQ(LinesStartingWith(u"Printer Address Step: "), std::vector<std::u16string>{kSuccessLine});
}

struct LeaveCase {
  const char* what;
  int button;
  std::int32_t stateCode;
  std::int32_t outcome;
  bool forgotten;  // the discovered printers, the address source and the selected model
};

// Back runs OnBack, which clears the source, the model and the discovered list; Cancel runs
// nothing. In both cases picking a printer had already dropped the context's, and OnSuccess never
// ran to hand the pick over.
TEST_F(PrinterAddressStepTest, BackForgetsThePrintersFoundAndCancelKeepsThem) {
  const LeaveCase cases[] = {
      {"Back", IDC_WIZ_BACK, kStateBack, kOutcomeSucceeded, true},
      {"Cancel", IDC_WIZ_CANCEL, kStateFinishNow, kOutcomeCancelled, false},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    EndWizard();
    ClearLog();
    context_->m_eAddressSource = 0;
    // A model set beforehand shows whether leaving clears it.
    context_->m_pSelectedModel = LocalModel(velnor_test::kTw2100);
    // Emptied so that each row discovers from scratch.
    if (context_->m_pDiscoveredPrinters) context_->m_pDiscoveredPrinters->Clear();
    const auto network = Printers({{"127.0.0.7", ReplyText("CW3600", "8.1.2")}});
    ExpectUser([&](DialogSession& s) {
      WaitVisible(s, IDC_WIZ_LIST);
      s.choose_list_item(IDC_WIZ_LIST, 0);
      WaitShownAgain(s, [&] { return s.enabled(IDC_WIZ_NEXT); }, "the printer picked");
      s.click(c.button);
    });
    const auto step = RunStep<CUIPrinterAddressStep>(*context_);

    EXPECT_EQ(step->m_nStateCode, c.stateCode);
    EXPECT_EQ(context_->m_eStepOutcome, c.outcome);
    EXPECT_EQ(context_->m_pPrinterConnection, nullptr) << "picked, never handed over";
    EXPECT_EQ(context_->m_pDiscoveredPrinters->IsEmpty(), c.forgotten);
    EXPECT_EQ(context_->m_eAddressSource, c.forgotten ? 0 : 1);
    EXPECT_EQ(context_->m_pSelectedModel == nullptr, c.forgotten);
    // Neither way out writes a step line.
    EXPECT_TRUE(LinesStartingWith(u"Printer Address Step: ").empty());
  }
}

}  // namespace
}  // namespace address_steps_test
