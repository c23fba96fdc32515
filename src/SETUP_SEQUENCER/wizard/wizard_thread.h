#pragma once
// The wizard thread's start and the waits on it, shared by the requests.

#include <cstdint>

#include "wizard/wizard_link.h"

// The state code a request answers once the wizard thread has gone: stop.
inline constexpr std::int32_t kWizardGoneAnswer = 5;

// The session installs (setup mode 1): the install window and its pages; otherwise the uninstall ones.
bool IsInstallSession(const CSetupContext* context);
// Creates the event and the wizard thread on `pageId` and waits for the first page's answer.
std::int32_t StartWizardThread(std::int32_t pageId, CWizardLink& link);
// The thread has ended, or never started.
bool WizardThreadEnded(const CWizardLink& link);
// Waits for the window's signal or the thread's end: the result, or 5 when the thread ended first.
std::int32_t WaitForWizardAnswer(CWizardLink& link);
