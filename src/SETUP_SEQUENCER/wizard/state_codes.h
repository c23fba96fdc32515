#pragma once
// The codes a step leaves for the engine, which are also the codes a wizard page answers with: the page's
// answer becomes the step's state code, and codes the step does not pass on keep its page open.

#include <cstdint>

enum StepStateCode : std::int32_t {
  kStateFinishNow = 1,         // cancelled by the user: straight to the finish step
  kStateNext = 2,              // done: the next step, this one recorded for Back
  kStateNextUnrecorded = 3,    // done: the next step, never returned to
  kStateBack = 4,              // the previous step of the history
  kStateStop = 5,              // the session's walk ends
  kStateInstallationTypeChosen = 7,
  kStateAddressSourceChosen = 8,
  kStateDiscoveredPrinterChosen = 9,
  kStateValidateTypedAddress = 10,
  kStateSearchAgain = 11,
  kStateTypeAddressInstead = 12,
  kStateModelChosen = 13,
  kStatePortChoiceSwitched = 14,
  kStateListedPortChosen = 15,
  kStateShareChanged = 16,
  kStatePrinterNameEntered = 17,
  kStatePrinterAndShareNamesEntered = 18,
  kStateBothArchitecturesChanged = 19,
  kStatePrintTestPage = 23,
  kStateDefaultPrinterChanged = 24,
  kStateInstallAnother = 25,   // the walk starts again after the installation mode
  kStateCustomPortNameEntered = 26,
  kStateCustomPortAddressEntered = 28,
  kStateCustomPortAsked = 29,
  kStateCustomPortDropped = 30,
  kStateCustomPortTypeChanged = 31,
  kStateUndecided = 35,        // no decision or a failure: the engine goes to the finish step
};

// The step outcome a session keeps in its context; the finish step chooses its page by it.
enum StepOutcome : std::int32_t {
  kOutcomeSucceeded = 0,
  kOutcomeFailed = 1,
  kOutcomeCancelled = 2,
};
