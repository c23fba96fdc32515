#pragma once
// Printer records: a printer is its key under the Printers key, with the values Windows keeps there.
// Changes that must appear whole run inside one write transaction (registry_key.h).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/wintypes.h"

namespace winplat::spooler {

struct PrinterRecord {
  std::u16string name;  // as it was created
  std::optional<std::u16string> share_name;
  std::u16string port;
  std::u16string driver;
  std::optional<std::u16string> comment;
  std::optional<std::u16string> location;
  std::optional<std::u16string> separator_file;
  std::u16string print_processor;
  std::u16string datatype;
  std::optional<std::u16string> parameters;
  DWORD attributes = 0;
  DWORD priority = 1;
  DWORD default_priority = 0;
  DWORD start_time = 0;
  DWORD until_time = 0;
  DWORD status = 0;
  std::vector<BYTE> devmode;  // the global default DEVMODE; empty when the printer has none
};

// The attributes a printer keeps of those asked for: it is a local printer, and whether it is the default
// follows the user's default printer.
DWORD stored_attributes(DWORD requested);

// The printer of that name (any case): ERROR_SUCCESS, ERROR_FILE_NOT_FOUND when there is no such printer,
// else the store's failure.
LONG load_printer(std::u16string_view name, PrinterRecord* printer);
// The printer of that name (any case), or none, also when the store cannot be read.
std::optional<PrinterRecord> load_printer(std::u16string_view name);
// Writes every value of the record, creating the printer's key (and its PrinterDriverData key).
LONG save_printer(const PrinterRecord& printer);
LONG save_printer_devmode(std::u16string_view name, const std::vector<BYTE>& devmode);
// Removes the printer's key with its printer data and jobs.
LONG remove_printer(std::u16string_view name);
// Every printer's name, in the order of their folded names.
std::vector<std::u16string> printer_names();

// The current user's DEVMODE for a printer; empty when there is none.
std::vector<BYTE> load_user_devmode(std::u16string_view name);
LONG save_user_devmode(std::u16string_view name, const std::vector<BYTE>& devmode);
void remove_user_devmode(std::u16string_view name);

// The current user's default printer, none when unset.
std::optional<std::u16string> load_default_printer();
LONG save_default_printer(const std::optional<std::u16string>& name);

}  // namespace winplat::spooler
