#include "spooler/driver_info.h"

namespace winplat::spooler {
namespace {

template <class Info>
void fill_files(const DriverRecord& driver, InfoPacker& packer, Info& info) {
  info.cVersion = kDriverVersion;
  info.pName = packer.text(driver.name);
  info.pEnvironment = packer.text(driver.environment.name);
  info.pDriverPath = packer.text(driver.path_of(driver.driver_file));
  info.pDataFile = packer.text(driver.path_of(driver.data_file));
  info.pConfigFile = packer.text(driver.path_of(driver.config_file));
}

template <class Info>
void fill_extras(const DriverRecord& driver, InfoPacker& packer, Info& info) {
  info.pHelpFile = driver.help_file ? packer.text(driver.path_of(*driver.help_file)) : nullptr;
  std::vector<std::u16string> dependent_paths;
  for (const auto& file : driver.dependent_files) dependent_paths.push_back(driver.path_of(file));
  info.pDependentFiles = dependent_paths.empty() ? nullptr : packer.text_list(dependent_paths);
  info.pMonitorName = packer.optional_text(driver.monitor);
  info.pDefaultDataType = packer.optional_text(driver.default_datatype);
}

}  // namespace

bool driver_info_level_supported(DWORD level) { return level == 1 || level == 2 || level == 3 || level == 6; }

std::size_t driver_info_size(DWORD level) {
  switch (level) {
    case 1: return sizeof(DRIVER_INFO_1W);
    case 2: return sizeof(DRIVER_INFO_2W);
    case 3: return sizeof(DRIVER_INFO_3W);
    default: return sizeof(DRIVER_INFO_6W);
  }
}

void pack_driver_info(DWORD level, const DriverRecord& driver, InfoPacker& packer, std::size_t index) {
  if (level == 1) {
    packer.record(index, DRIVER_INFO_1W{packer.text(driver.name)});
  } else if (level == 2) {
    DRIVER_INFO_2W info{};
    fill_files(driver, packer, info);
    packer.record(index, info);
  } else if (level == 3) {
    DRIVER_INFO_3W info{};
    fill_files(driver, packer, info);
    fill_extras(driver, packer, info);
    packer.record(index, info);
  } else {
    DRIVER_INFO_6W info{};
    fill_files(driver, packer, info);
    fill_extras(driver, packer, info);
    info.pszzPreviousNames = driver.previous_names.empty() ? nullptr : packer.text_list(driver.previous_names);
    info.ftDriverDate = driver.driver_date;
    info.dwlDriverVersion = driver.driver_version;
    info.pszMfgName = packer.optional_text(driver.manufacturer);
    info.pszOEMUrl = packer.optional_text(driver.oem_url);
    info.pszHardwareID = packer.optional_text(driver.hardware_id);
    info.pszProvider = packer.optional_text(driver.provider);
    packer.record(index, info);
  }
}

}  // namespace winplat::spooler
