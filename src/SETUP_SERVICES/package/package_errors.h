#pragma once
// The numbers GetLastError of the package services answers.

#include <cstdint>

enum PackageServicesError : std::int32_t {
  kPackageNoError = 0,
  kPackageMissingArgument = 1,   // INF path or out pointer missing or empty; architecture 0
  kPackageNoMemory = 2,
  kPackageNotAdministrator = 3,
  kPackageNoWindowsFolder = 4,
  kPackageNoSetupApi = 6,        // setupapi.dll or its SetupUninstallOEMInfW cannot be loaded
  kPackageInfNotOpened = 7,
  kPackageEntryMissing = 8,      // a needed entry is unusable although its line could be read
  kPackageNotPublished = 9,      // SetupCopyOEMInfW failed
  kPackageNotUninstalled = 10,   // SetupUninstallOEMInfW failed
  kPackageNotPrinterClass = 12,
  kPackageNoProvider = 13,
  kPackageLineMissing = 14,      // a needed INF line cannot be found or read
  kPackageFilesMissing = 15,
  kPackageFileNotListed = 16,    // a copied file is not under the source-disk files
  kPackageWrongArchitecture = 17,
  kPackageInfUnreadableNow = 18,  // the INF file is there but cannot be read now: held, locked, access denied
};
