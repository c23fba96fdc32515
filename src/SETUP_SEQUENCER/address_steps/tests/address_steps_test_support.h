#pragma once
// The printer-address, port and sharing steps on the setup machine: an installation context over the
// single-platform package pair on an x64 machine, the discovery peer in the role of the printers on the
// network, and the user's script on the install window, which stays open until the test ends it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "discovery_responder.h"
#include "error_dialog/error_dialog_ids.h"
#include "install_window/install_window_ids.h"
#include "records/connected_printer.h"
#include "records/driver_record.h"
#include "records/model.h"
#include "records/port_record.h"
#include "records/printer_record.h"
#include "steps_test_support.h"

namespace address_steps_test {

using steps_test::DialogSession;
using steps_test::Utf8;
using steps_test::Views;
using Script = std::function<void(DialogSession&)>;

// The host name of the connected printer that the port and sharing steps start from.
inline constexpr char16_t kPrinterHost[] = u"plotter-a.test";

inline void WaitVisible(DialogSession& s, int control) {
  s.wait_until([&] { return s.visible(control); }, "control " + std::to_string(control) + " shown");
}

// Waits until the step took the last answer and showed its page again, as `shown` tells.
inline void WaitShownAgain(DialogSession& s, const std::function<bool()>& shown, const std::string& what) {
  s.wait_until([&] { return !Views(s).AnswerPending() && shown(); }, what);
}

// The row of list 1023 whose model column reads `model`.
inline int RowOfModel(DialogSession& s, std::u16string_view model) {
  CListCtrlEx& list = Views(s).m_list;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    if (std::u16string_view(list.GetItemText(row, 1).GetString()) == model) return row;
  }
  ADD_FAILURE() << "no row shows " << Utf8(model);
  return 0;
}

class AddressStepsTest : public steps_test::StepsTest {
 protected:
  void SetUp() override {
    StepsTest::SetUp();
    context_ = MakeAnalysedContext(PackageInf(velnor_test::kPackagex86), PackageInf(velnor_test::kPackagex64));
    context_->m_nLanguage = 4;
    context_->m_eInstallationType = 1;
    ClearLog();
  }
  void TearDown() override {
    EndWizard();
    context_.reset();
    StepsTest::TearDown();
  }

  // The next error dialog the step shows (on the test's thread): its body texts as painted, then OK.
  void ExpectErrorDialog(std::vector<std::vector<std::u16string>>& shown) {
    driver().expect_dialog({.template_id = IDD_SETUP_ERROR}, [&shown](DialogSession& s) {
      shown.push_back(steps_test::PaintedBodyTexts(s));
      s.ok();
    });
  }

  // The printers on the network while the step runs: each reply from a loopback address.
  std::unique_ptr<tervo_test::DiscoveryResponder> Printers(const std::vector<tervo_test::ControllerReply>& replies) {
    return std::make_unique<tervo_test::DiscoveryResponder>(root() / ("responder" + std::to_string(++responders_)),
                                                            replies);
  }

  CModel* LocalModel(std::int32_t modelId) const {
    return context_->m_pLocalModelList->FindIf([&](const CModel& model) { return model.GetModelId() == modelId; });
  }

  // A typed printer the context owns, of the model, in place of the context's.
  void PrinterConnection(std::u16string address, std::int32_t modelId) {
    if (context_->m_pPrinterConnection && context_->m_pPrinterConnection->m_bOwned) {
      delete context_->m_pPrinterConnection;
    }
    auto* printer = new CConnectedPrinter;
    printer->m_strAddress = std::move(address);
    printer->m_nModelId = modelId;
    printer->m_bOwned = 1;
    context_->m_pPrinterConnection = printer;
  }

  std::unique_ptr<CSetupContext> context_;

 private:
  int responders_ = 0;
};

}  // namespace address_steps_test
