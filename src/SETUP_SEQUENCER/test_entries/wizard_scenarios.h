#pragma once
// The wizard walks a developer can replay without an installation: fixed sequences of page requests on a test
// context, answered by whoever sits in front of the wizard.

#include <cstdint>

#include "context/setup_context.h"

// Walks scenario `scenario` (0, 6, 1000, 2000, 3000, 4000) on `context` with setup language `language` and ends
// the wizard; answers the state code of the last page request, or 1 for a scenario that is not listed (nothing
// is shown then).
std::int32_t RunWizardScenario(CSetupContext& context, std::int32_t scenario, std::int32_t language);
