#pragma once
// One printer driver, installed or to be installed, with the driver services' operations on it.

#include <cstdint>

#include "records/record_binding.h"
#include "version_record.h"

class CModel;
class CModelList;
class CPackage;
class IDriver;

class CDriverRecord {
 public:
  enum Operation : std::int32_t { kInstall = 1, kRemove = 2 };
  enum Architecture : std::int32_t { kx86 = 1, kx64 = 2 };

  CDriverRecord() = default;
  // A record of an installed driver; its model is looked up in `models` (may be null) by name and id.
  CDriverRecord(IDriver* driver, CModelList* models);

  static RecordBinding& Binding();

  // 0 failure, 1 installed, 2 installed and newer files were put in place.
  std::int32_t InstallDriver(const CPackage& package, std::uint8_t force);
  // 0 failure, 1 removed, 2 when the services answered 2.
  std::int32_t RemoveDriver(const CPackage& package);
  // The same driver: equal architecture, the same model, equal version and file version.
  bool IsEqual(const CDriverRecord& other) const;
  // Its description, written only when the logger's level is exactly 1.
  void LogDetails() const;

  std::int32_t m_eArchitecture = 0;  // 1 x86, 2 x64
  VersionRecord m_Version{};
  VersionRecord m_FileVersion{};
  std::uint8_t m_bInstalled = 0;
  std::uint8_t m_bConfigMismatch = 0;
  std::uint8_t m_bListed = 0;
  std::uint8_t m_bInUse = 0;   // used by a printer
  CModel* m_pModel = nullptr;  // a model of a package's list, not owned
  std::int32_t m_nErrorCode = 0;
  std::int32_t m_nOperation = 0;

 private:
  std::int32_t ModelId() const;
  // The architecture the services are given: 1 for x86, 2 for anything else.
  std::int32_t Architecture() const;
};
