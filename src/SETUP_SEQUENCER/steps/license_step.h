#pragma once
// The licence agreement: the page's forward button accepts it. A silent session accepts it at once.

#include "steps/step_base.h"

class CLicenseStep : public CStepBase {
 public:
  CLicenseStep();
  void Run() override {}
  // Outcome 1 instead of 0 when the session already holds an error.
  void OnSuccess() override;
  void ShowError() override { ShowErrorForTheMoment(); }
};

class CUILicenseStep : public CLicenseStep {
 public:
  void Run() override;
  void Report() override;
};

class CSilentLicenseStep : public CLicenseStep {
 public:
  void Run() override;
};
