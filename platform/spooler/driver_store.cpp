#include "spooler/driver_store.h"

#include <algorithm>
#include <cstring>

#include "base/winplat.h"
#include "spooler/registry_key.h"

namespace winplat::spooler {
namespace {

template <class Value>
std::vector<BYTE> image_of(const Value& value) {
  std::vector<BYTE> image(sizeof(Value));
  std::memcpy(image.data(), &value, sizeof(Value));
  return image;
}

template <class Value>
Value value_of(const std::optional<std::vector<BYTE>>& image) {
  Value value{};
  if (image && image->size() == sizeof(Value)) std::memcpy(&value, image->data(), sizeof(Value));
  return value;
}

}  // namespace

std::u16string DriverRecord::path_of(std::u16string_view file) const {
  return driver_version_directory(environment) + u"\\" + std::u16string(file);
}

std::vector<std::u16string> DriverRecord::files() const {
  std::vector<std::u16string> files{driver_file, data_file, config_file};
  if (help_file) files.push_back(*help_file);
  files.insert(files.end(), dependent_files.begin(), dependent_files.end());
  return files;
}

bool DriverRecord::rename_file(std::u16string_view from, std::u16string_view to) {
  bool named = false;
  const auto rename = [&](std::u16string& file) {
    if (!equal_ignoring_case(file, from)) return;
    file = to;
    named = true;
  };
  rename(driver_file);
  rename(data_file);
  rename(config_file);
  if (help_file) rename(*help_file);
  for (std::u16string& file : dependent_files) rename(file);
  return named;
}

LONG read_driver(const Environment& environment, std::u16string_view name, DriverRecord* driver) {
  if (name.empty()) return ERROR_FILE_NOT_FOUND;
  RegistryKey opened;
  if (const LONG result = RegistryKey::open(Hive::local_machine, driver_key(environment, name), &opened)) {
    return result;
  }
  std::vector<registry::NamedValue> values;
  if (const LONG result = opened.read_values(&values)) return result;  // one read for the whole record
  const KeyValues key(std::move(values));
  driver->name = key.text(u"Name").value_or(std::u16string(name));
  driver->environment = environment;
  driver->driver_file = key.text(u"Driver").value_or(u"");
  driver->data_file = key.text(u"Data File").value_or(u"");
  driver->config_file = key.text(u"Configuration File").value_or(u"");
  driver->help_file = key.text(u"Help File");
  driver->dependent_files = key.text_list(u"Dependent Files").value_or(std::vector<std::u16string>{});
  driver->monitor = key.text(u"Monitor");
  driver->default_datatype = key.text(u"Datatype");
  driver->previous_names = key.text_list(u"Previous Names").value_or(std::vector<std::u16string>{});
  driver->driver_date = value_of<FILETIME>(key.binary(u"DriverDate"));
  driver->driver_version = value_of<DWORDLONG>(key.binary(u"DriverVersion"));
  driver->manufacturer = key.text(u"Manufacturer");
  driver->oem_url = key.text(u"OEM Url");
  driver->hardware_id = key.text(u"HardwareID");
  driver->provider = key.text(u"Provider");
  return ERROR_SUCCESS;
}

std::optional<DriverRecord> load_driver(const Environment& environment, std::u16string_view name) {
  DriverRecord driver;
  if (read_driver(environment, name, &driver) != ERROR_SUCCESS) return std::nullopt;
  return driver;
}

LONG save_driver(const DriverRecord& driver) {
  RegistryKey key;
  const LONG result = RegistryKey::create(Hive::local_machine, driver_key(driver.environment, driver.name), &key);
  if (result != ERROR_SUCCESS) return result;
  return first_failure({
      key.set_text(u"Name", driver.name),
      key.set_dword(u"Version", kDriverVersion),
      key.set_text(u"Driver", driver.driver_file),
      key.set_text(u"Data File", driver.data_file),
      key.set_text(u"Configuration File", driver.config_file),
      key.set_optional_text(u"Help File", driver.help_file),
      key.set_text_list(u"Dependent Files", driver.dependent_files),
      key.set_optional_text(u"Monitor", driver.monitor),
      key.set_optional_text(u"Datatype", driver.default_datatype),
      key.set_text_list(u"Previous Names", driver.previous_names),
      key.set_binary(u"DriverDate", image_of(driver.driver_date)),
      key.set_binary(u"DriverVersion", image_of(driver.driver_version)),
      key.set_optional_text(u"Manufacturer", driver.manufacturer),
      key.set_optional_text(u"OEM Url", driver.oem_url),
      key.set_optional_text(u"HardwareID", driver.hardware_id),
      key.set_optional_text(u"Provider", driver.provider),
  });
}

LONG remove_driver(const Environment& environment, std::u16string_view name) {
  return delete_key_tree(Hive::local_machine, driver_key(environment, name));
}

LONG installed_drivers(const Environment& environment, std::vector<DriverRecord>* drivers) {
  const LONG result = read_transaction([&]() -> LONG {
    drivers->clear();  // a busy store runs the body again
    RegistryKey key;
    const LONG opened = RegistryKey::open(Hive::local_machine, drivers_key(environment), &key);
    if (opened == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;  // no driver was ever installed there
    if (opened != ERROR_SUCCESS) return opened;
    std::vector<std::u16string> names;
    if (const LONG listed = key.read_subkey_names(&names)) return listed;
    for (const std::u16string& name : names) {
      DriverRecord driver;
      // Listed in this snapshot, a driver that cannot be read is a failure, not a driver gone.
      if (const LONG read = read_driver(environment, name, &driver)) return read;
      drivers->push_back(std::move(driver));
    }
    return ERROR_SUCCESS;
  });
  if (result != ERROR_SUCCESS) {
    drivers->clear();
    return result;
  }
  std::sort(drivers->begin(), drivers->end(),
            [](const DriverRecord& a, const DriverRecord& b) { return fold_case(a.name) < fold_case(b.name); });
  return ERROR_SUCCESS;
}

}  // namespace winplat::spooler
