#include "spooler/printer_store.h"

#include <algorithm>

#include "base/winplat.h"
#include "spooler/devmode_image.h"
#include "spooler/registry_key.h"
#include "spooler/store_paths.h"
#include "spooler/winspool.h"

namespace winplat::spooler {
namespace {

constexpr std::u16string_view kDefaultDevMode = u"Default DevMode";
constexpr std::u16string_view kDeviceValue = u"Device";
constexpr std::u16string_view kDeviceSuffix = u",winspool,Ne00:";

}  // namespace

DWORD stored_attributes(DWORD requested) {
  return (requested | PRINTER_ATTRIBUTE_LOCAL) & ~(PRINTER_ATTRIBUTE_DEFAULT | PRINTER_ATTRIBUTE_NETWORK);
}

LONG load_printer(std::u16string_view name, PrinterRecord* printer) {
  if (name.empty()) return ERROR_FILE_NOT_FOUND;
  std::vector<registry::NamedValue> values;  // one read for the whole record
  if (const LONG result = read_key_values(Hive::local_machine, printer_key(name), &values)) return result;
  const KeyValues key(std::move(values));
  printer->name = key.text(u"Name").value_or(std::u16string(name));
  printer->share_name = key.text(u"Share Name");
  printer->port = key.text(u"Port").value_or(u"");
  printer->driver = key.text(u"Printer Driver").value_or(u"");
  printer->comment = key.text(u"Description");
  printer->location = key.text(u"Location");
  printer->separator_file = key.text(u"Separator File");
  printer->print_processor = key.text(u"Print Processor").value_or(u"winprint");
  printer->datatype = key.text(u"Datatype").value_or(u"RAW");
  printer->parameters = key.text(u"Parameters");
  printer->attributes = key.dword(u"Attributes").value_or(0);
  printer->priority = key.dword(u"Priority").value_or(1);
  printer->default_priority = key.dword(u"Default Priority").value_or(0);
  printer->start_time = key.dword(u"StartTime").value_or(0);
  printer->until_time = key.dword(u"UntilTime").value_or(0);
  printer->status = key.dword(u"Status").value_or(0);
  printer->devmode = stored_devmode(key.binary(kDefaultDevMode));
  return ERROR_SUCCESS;
}

std::optional<PrinterRecord> load_printer(std::u16string_view name) {
  PrinterRecord printer;
  if (load_printer(name, &printer) != ERROR_SUCCESS) return std::nullopt;
  return printer;
}

LONG save_printer(const PrinterRecord& printer) {
  RegistryKey key;
  LONG result = RegistryKey::create(Hive::local_machine, printer_key(printer.name), &key);
  if (result != ERROR_SUCCESS) return result;
  RegistryKey data;
  result = RegistryKey::create(Hive::local_machine, printer_data_key(printer.name), &data);
  return first_failure({
      result,
      key.set_text(u"Name", printer.name),
      key.set_optional_text(u"Share Name", printer.share_name),
      key.set_text(u"Port", printer.port),
      key.set_text(u"Printer Driver", printer.driver),
      key.set_optional_text(u"Description", printer.comment),
      key.set_optional_text(u"Location", printer.location),
      key.set_optional_text(u"Separator File", printer.separator_file),
      key.set_text(u"Print Processor", printer.print_processor),
      key.set_text(u"Datatype", printer.datatype),
      key.set_optional_text(u"Parameters", printer.parameters),
      key.set_dword(u"Attributes", printer.attributes),
      key.set_dword(u"Priority", printer.priority),
      key.set_dword(u"Default Priority", printer.default_priority),
      key.set_dword(u"StartTime", printer.start_time),
      key.set_dword(u"UntilTime", printer.until_time),
      key.set_dword(u"Status", printer.status),
      save_printer_devmode(printer.name, printer.devmode),
  });
}

LONG save_printer_devmode(std::u16string_view name, const std::vector<BYTE>& devmode) {
  RegistryKey key;
  const LONG result = RegistryKey::open(Hive::local_machine, printer_key(name), &key);
  if (result != ERROR_SUCCESS) return result;
  return devmode.empty() ? key.remove_value(kDefaultDevMode) : key.set_binary(kDefaultDevMode, devmode);
}

LONG remove_printer(std::u16string_view name) { return delete_key_tree(Hive::local_machine, printer_key(name)); }

std::vector<std::u16string> printer_names() {
  RegistryKey key;
  if (RegistryKey::open(Hive::local_machine, kPrintersKey, &key) != ERROR_SUCCESS) return {};
  std::vector<std::u16string> names;
  for (const auto& subkey : key.subkey_names()) {
    if (auto printer = load_printer(subkey)) names.push_back(printer->name);
  }
  std::sort(names.begin(), names.end(),
            [](const std::u16string& a, const std::u16string& b) { return fold_case(a) < fold_case(b); });
  return names;
}

std::vector<BYTE> load_user_devmode(std::u16string_view name) {
  RegistryKey key;
  if (RegistryKey::open(Hive::current_user, kPerUserDevModesKey, &key) != ERROR_SUCCESS) return {};
  return stored_devmode(key.binary(name));
}

LONG save_user_devmode(std::u16string_view name, const std::vector<BYTE>& devmode) {
  RegistryKey key;
  const LONG result = RegistryKey::create(Hive::current_user, kPerUserDevModesKey, &key);
  return result == ERROR_SUCCESS ? key.set_binary(name, devmode) : result;
}

void remove_user_devmode(std::u16string_view name) {
  RegistryKey key;
  if (RegistryKey::open(Hive::current_user, kPerUserDevModesKey, &key) == ERROR_SUCCESS) {
    key.remove_value(name);
  }
}

std::optional<std::u16string> load_default_printer() {
  RegistryKey key;
  if (RegistryKey::open(Hive::current_user, kWindowsKey, &key) != ERROR_SUCCESS) return std::nullopt;
  const auto device = key.text(kDeviceValue);
  if (!device || device->empty()) return std::nullopt;
  return device->substr(0, device->find(u','));
}

LONG save_default_printer(const std::optional<std::u16string>& name) {
  RegistryKey key;
  const LONG result = RegistryKey::create(Hive::current_user, kWindowsKey, &key);
  if (result != ERROR_SUCCESS) return result;
  return name ? key.set_text(kDeviceValue, *name + std::u16string(kDeviceSuffix)) : key.remove_value(kDeviceValue);
}

}  // namespace winplat::spooler
