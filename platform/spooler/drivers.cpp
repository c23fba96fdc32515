// Printer drivers: adding (and upgrading), reading, listing and deleting them, and the driver folder.

#include <algorithm>
#include <filesystem>

#include "base/winplat.h"
#include "registry/user_rights.h"
#include "spooler/driver_files.h"
#include "spooler/driver_info.h"
#include "spooler/driver_interface.h"
#include "spooler/printer_handles.h"
#include "spooler/printer_store.h"
#include "spooler/registry_key.h"
#include "spooler/spooler_calls.h"

using namespace winplat;
using namespace winplat::spooler;

namespace {

// The driver a DRIVER_INFO_2W/3W/6W describes (each record extends the one before), and the files it
// names in the order set_installed_files takes them back.
DWORD driver_from_info(DWORD level, const BYTE* data, DriverRecord* driver, std::vector<std::u16string>* files) {
  const auto& info = *reinterpret_cast<const DRIVER_INFO_2W*>(data);
  if (!info.pName || !*info.pName) return ERROR_INVALID_PARAMETER;
  const auto environment = find_environment(info.pEnvironment);
  if (!environment) return ERROR_INVALID_ENVIRONMENT;
  if (!info.pDriverPath || !info.pDataFile || !info.pConfigFile) return ERROR_INVALID_PARAMETER;
  driver->name = info.pName;
  driver->environment = *environment;
  *files = {info.pDriverPath, info.pDataFile, info.pConfigFile};
  if (level >= 3) {
    const auto& info3 = *reinterpret_cast<const DRIVER_INFO_3W*>(data);
    driver->help_file = nonempty_text_of(info3.pHelpFile);
    if (driver->help_file) files->push_back(*driver->help_file);
    driver->dependent_files = text_list_of(info3.pDependentFiles);
    files->insert(files->end(), driver->dependent_files.begin(), driver->dependent_files.end());
    driver->monitor = nonempty_text_of(info3.pMonitorName);
    driver->default_datatype = nonempty_text_of(info3.pDefaultDataType);
  }
  if (level == 6) {
    const auto& info6 = *reinterpret_cast<const DRIVER_INFO_6W*>(data);
    driver->previous_names = text_list_of(info6.pszzPreviousNames);
    driver->driver_date = info6.ftDriverDate;
    driver->driver_version = info6.dwlDriverVersion;
    driver->manufacturer = text_of(info6.pszMfgName);
    driver->oem_url = text_of(info6.pszOEMUrl);
    driver->hardware_id = text_of(info6.pszHardwareID);
    driver->provider = text_of(info6.pszProvider);
  }
  return ERROR_SUCCESS;
}

// The installed names of the driver's files, in the order driver_from_info listed them.
void set_installed_files(DriverRecord* driver, const std::vector<std::u16string>& installed) {
  auto next = installed.begin();
  driver->driver_file = *next++;
  driver->data_file = *next++;
  driver->config_file = *next++;
  if (driver->help_file) driver->help_file = *next++;
  for (auto& file : driver->dependent_files) file = *next++;
}

// The printers that use a driver; only printers of this machine's environment use drivers.
std::vector<std::u16string> printers_using(const DriverRecord& driver) {
  std::vector<std::u16string> users;
  if (driver.environment.name != own_environment().name) return users;
  for (const auto& name : printer_names()) {
    const auto printer = load_printer(name);
    if (printer && equal_ignoring_case(printer->driver, driver.name)) users.push_back(printer->name);
  }
  return users;
}

// The files of a driver that no other driver of its environment names; the store's failure when the other
// drivers cannot all be read.
LONG files_only_of(const DriverRecord& driver, std::vector<std::u16string>* own) {
  std::vector<DriverRecord> drivers;
  if (const LONG result = installed_drivers(driver.environment, &drivers)) return result;
  *own = driver.files();
  for (const auto& other : drivers) {
    if (equal_ignoring_case(other.name, driver.name)) continue;
    for (const auto& file : other.files()) {
      std::erase_if(*own, [&](const std::u16string& mine) { return equal_ignoring_case(mine, file); });
    }
  }
  return ERROR_SUCCESS;
}

// The drivers EnumPrinterDriversW lists for an environment name ("all": every environment's).
LONG drivers_to_list(LPWSTR environment_name, std::vector<DriverRecord>* listed) {
  listed->clear();
  if (environment_name && equal_ignoring_case(environment_name, u"all")) {
    for (const auto& environment : kEnvironments) {
      std::vector<DriverRecord> drivers;
      if (const LONG result = installed_drivers(environment, &drivers)) return result;
      listed->insert(listed->end(), drivers.begin(), drivers.end());
    }
    return ERROR_SUCCESS;
  }
  const auto environment = find_environment(environment_name);
  if (!environment) return ERROR_INVALID_ENVIRONMENT;
  return installed_drivers(*environment, listed);
}

}  // namespace

BOOL WINAPI AddPrinterDriverExW(LPWSTR pName, DWORD Level, LPBYTE pDriverInfo, DWORD dwFileCopyFlags) {
  if (!spooler_answers() || !is_local_server(pName)) return fail(RPC_S_SERVER_UNAVAILABLE);
  if (Level != 2 && Level != 3 && Level != 6) return fail(ERROR_INVALID_LEVEL);
  if (!pDriverInfo) return fail(ERROR_INVALID_PARAMETER);
  if (!user_is_administrator()) return fail(ERROR_ACCESS_DENIED);
  DriverRecord driver;
  std::vector<std::u16string> files;
  if (const DWORD error = driver_from_info(Level, pDriverInfo, &driver, &files)) return fail(error);
  std::vector<std::u16string> installed;
  if (const DWORD error = install_driver_files(driver.environment, files, dwFileCopyFlags, &installed)) {
    return fail(error);
  }
  set_installed_files(&driver, installed);
  bool upgrade = false;
  const LONG saved = write_transaction([&] {
    upgrade = load_driver(driver.environment, driver.name).has_value();
    return save_driver(driver);
  });
  if (saved != ERROR_SUCCESS) return fail(saved);
  notify_driver_event(driver, DRIVER_EVENT_INITIALIZE, 0);
  if (upgrade) {
    for (const auto& printer : printers_using(driver)) {
      upgrade_printer(driver, printer, driver_version_directory(driver.environment));
    }
  }
  return TRUE;
}

BOOL WINAPI AddPrinterDriverW(LPWSTR pName, DWORD Level, LPBYTE pDriverInfo) {
  return AddPrinterDriverExW(pName, Level, pDriverInfo, APD_COPY_NEW_FILES);
}

BOOL WINAPI GetPrinterDriverW(HANDLE hPrinter, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo, DWORD cbBuf,
                              LPDWORD pcbNeeded) {
  const auto handle = printer_of(hPrinter);
  if (!handle) return FALSE;
  if (!pcbNeeded) return fail(ERROR_INVALID_PARAMETER);
  if (!driver_info_level_supported(Level)) return fail(ERROR_INVALID_LEVEL);
  const auto environment = find_environment(pEnvironment);
  if (!environment) return fail(ERROR_INVALID_ENVIRONMENT);
  // The printer's record and its driver's in one read.
  std::optional<PrinterRecord> printer;
  std::optional<DriverRecord> driver;
  read_transaction([&] {
    printer = load_printer(handle->printer);
    if (printer) driver = load_driver(*environment, printer->driver);
    return ERROR_SUCCESS;
  });
  if (!printer) return fail(ERROR_INVALID_PRINTER_NAME);
  if (!driver) return fail(ERROR_UNKNOWN_PRINTER_DRIVER);
  InfoPacker packer(pDriverInfo, cbBuf, driver_info_size(Level), 1);
  pack_driver_info(Level, *driver, packer, 0);
  return finish_packing(packer, pcbNeeded);
}

BOOL WINAPI EnumPrinterDriversW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo, DWORD cbBuf,
                                LPDWORD pcbNeeded, LPDWORD pcReturned) {
  if (!pcbNeeded || !pcReturned) return fail(ERROR_INVALID_PARAMETER);
  *pcReturned = 0;
  if (!spooler_answers() || !is_local_server(pName)) return fail(RPC_S_SERVER_UNAVAILABLE);
  if (!driver_info_level_supported(Level)) return fail(ERROR_INVALID_LEVEL);
  std::vector<DriverRecord> drivers;
  if (const LONG error = read_transaction([&] { return drivers_to_list(pEnvironment, &drivers); })) {
    return fail(static_cast<DWORD>(error));
  }
  InfoPacker packer(pDriverInfo, cbBuf, driver_info_size(Level), drivers.size());
  for (std::size_t index = 0; index < drivers.size(); ++index) pack_driver_info(Level, drivers[index], packer, index);
  if (!finish_packing(packer, pcbNeeded)) return FALSE;
  *pcReturned = static_cast<DWORD>(drivers.size());
  return TRUE;
}

BOOL WINAPI DeletePrinterDriverExW(LPWSTR pName, LPWSTR pEnvironment, LPWSTR pDriverName, DWORD dwDeleteFlag,
                                   DWORD dwVersionFlag) {
  if (!spooler_answers() || !is_local_server(pName)) return fail(RPC_S_SERVER_UNAVAILABLE);
  if (!user_is_administrator()) return fail(ERROR_ACCESS_DENIED);
  const auto environment = find_environment(pEnvironment);
  if (!environment) return fail(ERROR_INVALID_ENVIRONMENT);
  const bool other_version = (dwDeleteFlag & DPD_DELETE_SPECIFIC_VERSION) && dwVersionFlag != kDriverVersion;
  const auto driver = pDriverName && !other_version ? load_driver(*environment, pDriverName) : std::nullopt;
  if (!driver) return fail(ERROR_UNKNOWN_PRINTER_DRIVER);
  if (!printers_using(*driver).empty()) return fail(ERROR_PRINTER_DRIVER_IN_USE);
  std::vector<std::u16string> own_files;
  if (const LONG error = files_only_of(*driver, &own_files)) return fail(static_cast<DWORD>(error));
  if ((dwDeleteFlag & DPD_DELETE_ALL_FILES) && own_files.size() != driver->files().size()) {
    return fail(ERROR_PRINTER_DRIVER_IN_USE);  // another driver shares some of its files
  }
  notify_driver_event(*driver, DRIVER_EVENT_DELETE, static_cast<LPARAM>(dwDeleteFlag));
  const LONG removed = write_transaction([&]() -> LONG {
    if (!printers_using(*driver).empty()) return ERROR_PRINTER_DRIVER_IN_USE;
    return remove_driver(driver->environment, driver->name);
  });
  if (removed != ERROR_SUCCESS) return fail(removed);
  if (dwDeleteFlag & (DPD_DELETE_UNUSED_FILES | DPD_DELETE_ALL_FILES)) delete_driver_files(*environment, own_files);
  return TRUE;
}

BOOL WINAPI DeletePrinterDriverW(LPWSTR pName, LPWSTR pEnvironment, LPWSTR pDriverName) {
  return DeletePrinterDriverExW(pName, pEnvironment, pDriverName, 0, 0);
}

BOOL WINAPI GetPrinterDriverDirectoryW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverDirectory,
                                       DWORD cbBuf, LPDWORD pcbNeeded) {
  if (!spooler_answers() || !is_local_server(pName)) return fail(RPC_S_SERVER_UNAVAILABLE);
  if (Level != 1) return fail(ERROR_INVALID_LEVEL);
  if (!pcbNeeded) return fail(ERROR_INVALID_PARAMETER);
  const auto environment = find_environment(pEnvironment);
  if (!environment) return fail(ERROR_INVALID_ENVIRONMENT);
  const std::u16string directory = driver_directory(*environment);
  if (const auto host = map_path(directory)) {
    std::error_code ec;
    std::filesystem::create_directories(*host, ec);
  }
  InfoPacker packer(pDriverDirectory, cbBuf, 0, 0);
  packer.text(directory);
  return finish_packing(packer, pcbNeeded);
}
