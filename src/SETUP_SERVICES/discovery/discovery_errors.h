#pragma once
// The numbers GetLastError of the discovery services answers.

#include <cstdint>

enum DiscoveryServicesError : std::int32_t {
  kDiscoveryNoError = 0,
  kDiscoveryNoLibraryFolder = 1,  // the folder of this library cannot be found
  kDiscoveryNoMemory = 2,
  kDiscoveryNoDiscoveryLibrary = 4,  // Tervo.DLL, its GetClass or its object is missing
  kDiscoveryNoPackageModels = 5,     // the package's model list cannot be read; the inner error holds why
};
