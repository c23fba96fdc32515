#pragma once
// The printer's address: a printer picked among those the discovery found, an address typed and checked over
// the backchannel, or no printer at all (the model is then picked on the port page).

#include "address_steps/silent_dialogue_step.h"
#include "steps/step_base.h"

class CConnectedPrinter;

class CPrinterAddressStep : public CStepBase {
 public:
  CPrinterAddressStep();
  void Run() override {}
};

class CUIPrinterAddressStep : public CPrinterAddressStep {
 public:
  void Run() override;
  void Report() override;
  // The chosen printer becomes the context's, and the ports are prepared afresh for it.
  void OnSuccess() override;

 protected:
  PageReaction OnPageAnswer() override;
  void OnBack() override;

 private:
  // Discovers the printers on the network: the list when one answers, else typing.
  void DetermineAddressSource();
  // Forgets the step's and the context's printer connection, freeing those they own.
  void DiscardPrinterConnection();
  // Checks the typed address over the backchannel: the step goes on, or the page is shown again.
  PageReaction ValidateTypedAddress();

  // Not yet handed to the context. A typed printer is either handed over or freed before the step ends.
  CConnectedPrinter* m_pPrinterConnection = nullptr;
};

class CSilentPrinterAddressStep final : public CSilentDialogueStep<CPrinterAddressStep> {};
