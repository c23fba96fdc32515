#pragma once
// The printer's name and sharing: the name proposed from the model (a free one when the model is installed
// already), the share name, and whether the driver of the other architecture is installed for clients too.

#include <cstdint>
#include <string>

#include "address_steps/silent_dialogue_step.h"
#include "steps/step_base.h"

class CModel;
class CPrinterRecord;

class CSharingStep : public CStepBase {
 public:
  CSharingStep();
  void Run() override {}
  void Report() override {}
};

class CUISharingStep : public CSharingStep {
 public:
  void Run() override;
  void Report() override;
  // With the both-architectures option, queues the driver of the other architecture.
  void OnSuccess() override;

 protected:
  PageReaction OnPageAnswer() override;
  void OnBack() override;

 private:
  // The new printer's driver, names, language, host and port.
  void PreparePrinter(CPrinterRecord& printer, const CModel& model);
  // Sets the name and asks the services whether it is free; a name in use is replaced by their proposal. The
  // record's error code becomes the session's.
  bool ValidatePrinterName(const std::u16string& name);
  bool ValidateShareName(const std::u16string& name);

  std::uint8_t m_bBothArchitectures = 1;
};

class CSilentSharingStep final : public CSilentDialogueStep<CSharingStep> {};
