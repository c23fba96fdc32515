#pragma once
// One driver package (an INF file) as the session knows it, with the package services' operations on it.

#include <cstdint>
#include <memory>
#include <string>

#include "records/model.h"
#include "records/record_binding.h"
#include "version_record.h"

class IPackage;
class IPackageServices;

// Whether a number the package services left tells of a read that failed for a passing reason: an INF file
// that is there but cannot be read now (held by another program, access denied). Such a failure says nothing
// of what the file holds.
bool PackageReadFailedForNow(std::int32_t servicesError);

class CPackage {
 public:
  enum Operation : std::int32_t { kInstall = 1, kRemove = 2, kAcquireInformation = 3, kCheckIntegrity = 4 };

  CPackage() = default;
  explicit CPackage(std::u16string sourceInfPath) : m_strSourceInfPath(std::move(sourceInfPath)) {}
  // A package the services list: its values, and its INF path as the published INF path (the flags are the
  // caller's).
  explicit CPackage(IPackage* package);
  // A copy owns copies of the model lists; its current list is its own copy of the current one.
  CPackage(const CPackage& other);
  CPackage& operator=(const CPackage& other);
  ~CPackage();

  static RecordBinding& Binding();

  // Publishes the package from its source INF path.
  bool InstallPackage();
  // Removes the published package.
  bool RemovePackage();
  // Reads the package's information (unless it is published) and its model lists; false when either cannot
  // be read.
  bool AcquirePackageInformation();
  // True when every file of the package is present.
  bool CheckPackageIntegrity();

  std::u16string m_strSourceInfPath;
  std::u16string m_strProvider;
  VersionRecord m_DriverVersion{};
  std::u16string m_strDriverDate;
  std::u16string m_strVendorAddress;
  std::int32_t m_nFamily = 0;  // 1, 2 or 3
  std::uint8_t m_bMultiPlatform = 0;
  std::uint8_t m_bCoversx86 = 0;
  std::uint8_t m_bCoversx64 = 0;
  std::uint8_t m_bPublished = 0;  // installed in the Windows INF folder
  std::uint8_t m_bListed = 0;     // a copy is in the context's installed packages
  std::u16string m_strPublishedInfPath;
  CModelList* m_pCurrentModelList = nullptr;  // one of the two below
  std::unique_ptr<CModelList> m_pModelListx86;
  std::unique_ptr<CModelList> m_pModelListx64;
  std::int32_t m_nErrorCode = 0;
  std::int32_t m_nOperation = 0;
  // The last AcquirePackageInformation failed for a passing reason (the INF held by another program, access
  // denied): it tells nothing of what the file holds, and a later read may succeed.
  std::uint8_t m_bUnreadableForNow = 0;

 private:
  // Copies the values of a package the services describe.
  void CopyInformation(IPackage* package);
  // Fills the architecture's model list; false with the error code set when the services cannot list it.
  bool AcquireModelList(IPackageServices* services, const std::u16string& path, std::int32_t architecture);
};
