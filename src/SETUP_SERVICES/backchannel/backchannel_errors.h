#pragma once
// The numbers GetLastError of the backchannel services answers.

#include <cstdint>

enum BackchannelServicesError : std::int32_t {
  kBackchannelNoError = 0,
  kBackchannelNoAddress = 1,          // missing, empty, or too long for the component's host buffer
  kBackchannelNoMemory = 2,
  kBackchannelNoLibraryFolder = 3,    // the folder of this library cannot be found
  kBackchannelModelNotInPackage = 4,
  kBackchannelNoAnswer = 5,           // status 0: no host or no answer
  kBackchannelOffline = 6,
  kBackchannelModelNotSupported = 7,
  kBackchannelRefused = 8,
  kBackchannelModelDiffers = 9,
  kBackchannelAccountingFailed = 10,
  kBackchannelFailed = 11,            // status 6, also when the component or its export is missing
  kBackchannelTimedOut = 12,
  kBackchannelUnnamedStatus = 14,     // status 9
  kBackchannelProtocolNotSupported = 15,
  kBackchannelNameResolution = 16,
  kBackchannelNetworkNotReady = 17,
  kBackchannelNoPackageModels = 18,   // the package's model list cannot be read; the inner error holds why
};
