#pragma once
// The finish step: the result page of every path (success, failure or cancellation), the finishing touches
// of an installation (default printer, test page, install another printer) and the restart choice handed to
// the front end; it records whether the session completed.

#include <cstdint>

#include "steps/step_base.h"

class CFinishStep : public CStepBase {
 public:
  CFinishStep();
  void Report() override {}

 protected:
  // Whether the session is still incomplete after a successful one: an installation is complete, a removal
  // only when nothing of the product remains.
  std::int32_t SessionIncompleteAfterSuccess() const;
  void SetDefaultPrinterWhenChosen();
};

class CUIFinishStep final : public CFinishStep {
 public:
  void Run() override;
  void Report() override;

 private:
  void Close();
  void InstallAnother();
};

class CSilentFinishStep final : public CFinishStep {
 public:
  void Run() override;
  void Report() override;
};
