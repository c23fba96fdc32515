#pragma once
// Installed printer drivers: a driver is its key under its environment's Drivers\Version-3 key. Its
// files are kept by name, relative to the environment's version folder of the driver folder.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/wintypes.h"
#include "spooler/store_paths.h"

namespace winplat::spooler {

struct DriverRecord {
  std::u16string name;
  Environment environment = kEnvironments[0];
  std::u16string driver_file;  // relative to the version folder
  std::u16string data_file;
  std::u16string config_file;
  std::optional<std::u16string> help_file;
  std::vector<std::u16string> dependent_files;
  std::optional<std::u16string> monitor;
  std::optional<std::u16string> default_datatype;
  std::vector<std::u16string> previous_names;
  FILETIME driver_date{};
  DWORDLONG driver_version = 0;
  std::optional<std::u16string> manufacturer;
  std::optional<std::u16string> oem_url;
  std::optional<std::u16string> hardware_id;
  std::optional<std::u16string> provider;

  // The Windows path of one of the driver's files.
  std::u16string path_of(std::u16string_view file) const;
  // Every file the driver names: driver, data, configuration and help file, then the dependent files.
  std::vector<std::u16string> files() const;
  // Names `to` wherever the driver names `from` (any case); whether it named it.
  bool rename_file(std::u16string_view from, std::u16string_view to);
};

// The driver of that name: ERROR_SUCCESS, ERROR_FILE_NOT_FOUND when there is none, or the store's failure.
LONG read_driver(const Environment& environment, std::u16string_view name, DriverRecord* driver);
// The driver of that name; none when there is none or it cannot be read.
std::optional<DriverRecord> load_driver(const Environment& environment, std::u16string_view name);
LONG save_driver(const DriverRecord& driver);
LONG remove_driver(const Environment& environment, std::u16string_view name);
// Every installed driver of the environment, in the order of their names without case, read in one
// snapshot. ERROR_SUCCESS only when the whole list was read (an environment without drivers has an empty
// one); on the store's failure, that failure and no drivers, for a list with one missing could pass a
// driver's files for nobody's.
LONG installed_drivers(const Environment& environment, std::vector<DriverRecord>* drivers);

}  // namespace winplat::spooler
