#pragma once
// The port recommendation: the package model of the chosen printer and the print port it will use (the
// services' recommendation, an installed port, or a port of the user's own). An express installation with a
// recommendation passes without its page.

#include "address_steps/silent_dialogue_step.h"
#include "steps/step_base.h"

class CModel;
class CPortRecord;
struct WizardAnswers;

class CTavrelStep : public CStepBase {
 public:
  CTavrelStep();
  void Run() override {}
};

class CUITavrelStep : public CTavrelStep {
 public:
  void Run() override;
  // 2 and 3 succeed, 1 and 4 end the step; the page's own answers show it again; any other code does nothing.
  void Report() override;
  // Queues the driver of the machine's architecture for the selected model.
  void OnSuccess() override;

 protected:
  void OnBack() override;

 private:
  // Forgets the ports and the model of an earlier printer and lists the machine's monitors and ports.
  void PreparePorts();
  // The model of the printer connection's model id in the local package, or null.
  CModel* ModelOfPrinterConnection() const;
  // The new recommendation (or null) becomes the recommended and the chosen port.
  void Recommend(CPortRecord* port);
  // Takes a page answer that stays on the page; false for a code the step does not know.
  bool TakePageAnswer();
  void TakeCustomPortName(const WizardAnswers& answers);
  void TakeCustomPortAddress(const WizardAnswers& answers);
  void FreeCustomPort();
};

class CSilentTavrelStep final : public CSilentDialogueStep<CTavrelStep> {};
