// The silent printer-address, port and sharing steps: an unattended installation passes them without a
// window of any kind and they set nothing up.

#include "address_steps/printer_address_step.h"
#include "address_steps/sharing_step.h"
#include "address_steps/tavrel_step.h"
#include "address_steps_test_support.h"

namespace address_steps_test {
namespace {

TEST_F(AddressStepsTest, SilentStepsShowNothingAndSetNothingUp) {
  context_->m_eStepOutcome = kOutcomeFailed;  // left as it is
  context_->m_ePortChoice = 0;
  std::vector<std::unique_ptr<CStep>> steps;
  steps.push_back(RunStep<CSilentPrinterAddressStep>(*context_));
  steps.push_back(RunStep<CSilentTavrelStep>(*context_));
  steps.push_back(RunStep<CSilentSharingStep>(*context_));

  for (const auto& step : steps) EXPECT_EQ(step->m_nStateCode, kStateNext);
  EXPECT_TRUE(driver().message_boxes().empty()) << "no message box stops the installation";
  EXPECT_EQ(link_.m_hThread, nullptr) << "no wizard";
  EXPECT_EQ(context_->m_eStepOutcome, kOutcomeFailed);
  EXPECT_EQ(context_->m_eAddressSource, 0);
  EXPECT_EQ(context_->m_pDiscoveredPrinters, nullptr) << "no discovery";
  EXPECT_EQ(context_->m_pPrinterConnection, nullptr);
  EXPECT_EQ(context_->m_ePortChoice, 0);
  EXPECT_EQ(context_->m_pPrintPorts, nullptr);
  EXPECT_EQ(context_->m_pChosenPort, nullptr);
  EXPECT_EQ(context_->m_pSelectedModel, nullptr);
  EXPECT_EQ(context_->m_pPrinterToInstall, nullptr);
  EXPECT_EQ(context_->m_pDriverToInstallx86, nullptr);
  EXPECT_EQ(context_->m_pDriverToInstallx64, nullptr);
  EXPECT_EQ(LogLines(), std::vector<std::u16string>{}) << "nothing to log";
}

}  // namespace
}  // namespace address_steps_test
