#pragma once
// CStep: one named step of a setup session. The engine creates it by name, hands it the session's context
// and the wizard link, calls Run and acts on the state code Run leaves; every Run ends with Report.

#include <cstdint>
#include <string>

#include "wizard/state_codes.h"

class CSetupContext;
struct CWizardLink;

class CStep {
 public:
  CStep() = default;
  virtual ~CStep() = default;
  CStep(const CStep&) = delete;
  CStep& operator=(const CStep&) = delete;

  virtual void Run() = 0;
  virtual void Report() = 0;
  virtual void OnSuccess() = 0;
  virtual void OnFailure() = 0;
  virtual void ShowError() = 0;

  std::u16string m_strName;  // the name the engine created it under
  std::int32_t m_nStateCode = kStateUndecided;
  CSetupContext* m_pContext = nullptr;   // the session's, set by the engine before Run
  CWizardLink* m_pWizardLink = nullptr;  // the session's, set by the engine before Run
};
