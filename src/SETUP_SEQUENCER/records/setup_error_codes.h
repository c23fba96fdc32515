/*
 * Numbers the setup error codes that record operations leave in their m_nErrorCode fields. The
 * tests compare these values directly (13, 22, 28, 35 and others), so renumbering an entry changes
 * what records report and what those tests expect.
 */
#pragma once
// The setup error codes the record operations leave in their records; the error dialog shows each with its
// own texts.

#include <cstdint>

enum SetupErrorCode : std::int32_t {
  // Operations clear the record's code to this on success; for example, the connected-printer test
  // sees an earlier 28 replaced by 0.
  kSetupErrorNone = 0,
  kSetupErrorUnsupportedPlatform = 10,
  kSetupErrorNotAdministrator = 11,
  kSetupErrorSpoolerStopped = 12,
  kSetupErrorPackageCorrupted = 13,
  kSetupErrorRemotePrinter = 14,
  kSetupErrorNewerDriverInstalled = 15,
  kSetupErrorPrinterNameCharacters = 16,
  kSetupErrorShareNameCharacters = 17,
  kSetupErrorPrinterNameExists = 18,
  kSetupErrorShareNameExists = 19,
  kSetupErrorPortNameExists = 20,
  kSetupErrorPrinterJobsQueued = 21,
  kSetupErrorDriverNotRemoved = 22,
  kSetupErrorPrinterNotFound = 24,
  kSetupErrorPrinterNameNotResolved = 25,
  kSetupErrorPrinterQueryLowResources = 26,
  kSetupErrorNetworkNotAccessible = 27,
  kSetupErrorPrinterNotResponding = 28,
  kSetupErrorPrinterModelNotSupported = 29,
  kSetupErrorFirewallClosed = 30,
  kSetupErrorPrinterOverloaded = 31,
  kSetupErrorPortNameTooLong = 32,
  kSetupErrorPrinterNameTooLong = 33,
  kSetupErrorShareNameTooLong = 34,
  // Set when no service can be fetched, and for service failures that the operations map to no
  // specific code. Examples: the driver services' error 3, or the backchannel statuses the
  // connected-printer test groups under 35.
  kSetupErrorGeneralFailure = 35,
};
