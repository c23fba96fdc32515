#pragma once
// The silent form of the printer-address, port recommendation and sharing steps: a session without windows
// keeps the defaults, so the step passes at once and sets nothing up (no printer connection, port or printer
// to install); its success writes no line and leaves the outcome as it was.

#include "wizard/state_codes.h"

template <typename Kind>
class CSilentDialogueStep : public Kind {
 public:
  void Run() override {
    this->m_nStateCode = kStateNext;
    Report();
  }
  void Report() override {
    if (this->m_nStateCode == kStateNext) OnSuccess();
  }
  void OnSuccess() override {}
};
