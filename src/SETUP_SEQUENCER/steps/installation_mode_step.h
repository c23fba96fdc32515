#pragma once
// The installation mode: express, custom or upgrade. Picking another mode shows the page again with the
// content of that mode; the engine follows the chosen type with its path. A silent session keeps the type
// the diagnosis left.

#include "steps/step_base.h"

class CInstallationModeStep : public CStepBase {
 public:
  CInstallationModeStep();
  void Run() override {}
  void ShowError() override { ShowErrorForTheMoment(); }
};

class CUIInstallationModeStep : public CInstallationModeStep {
 public:
  void Run() override;
  void Report() override;

 protected:
  PageReaction OnPageAnswer() override;
};

class CSilentInstallationModeStep : public CInstallationModeStep {
 public:
  void Run() override;
};
