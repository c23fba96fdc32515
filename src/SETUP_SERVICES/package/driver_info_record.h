#pragma once
// A DRIVER_INFO_6W as the driver services hand it to the spooler, together with the texts it points at.
// Texts keep their whole length.

#include <string>
#include <string_view>
#include <vector>

#include "spooler/winspool.h"
#include "version_record.h"

struct DriverInfoTexts {
  std::u16string name;
  std::u16string environment;
  std::u16string driverPath;
  std::u16string dataFile;
  std::u16string configFile;
  std::u16string helpFile;
  std::vector<std::u16string> dependentFiles;
  std::u16string manufacturer;
  std::u16string oemUrl;
  std::u16string hardwareId;
  std::u16string provider;
};

class DriverInfoRecord {
 public:
  DriverInfoRecord(DriverInfoTexts texts, const FILETIME& driverDate, DWORDLONG driverVersion);
  DriverInfoRecord(const DriverInfoRecord&) = delete;
  DriverInfoRecord& operator=(const DriverInfoRecord&) = delete;

  // The record; its texts live as long as this object. Monitor name, default data type and previous names
  // are null for the caller to fill.
  DRIVER_INFO_6W& Info() { return info_; }

 private:
  DriverInfoTexts texts_;
  std::u16string dependentFiles_;  // each name ended by a NUL, the whole by a further one
  DRIVER_INFO_6W info_{};
};

// The "environment" of an architecture: "Windows NT x86" for 1, "Windows x64" for 2.
const char16_t* DriverEnvironment(std::int32_t architecture);
// A DriverVer date "month/day/year" at midnight; zero when it is empty, incomplete or not a date.
FILETIME DriverDateTime(std::u16string_view dateText);
// The version's short text form packed into 16-bit parts (the first at bit 48); zero for version 0.
DWORDLONG DriverVersionNumber(const VersionRecord& version);
