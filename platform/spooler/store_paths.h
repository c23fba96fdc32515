#pragma once
// Where the spooler keeps its records in the registry, as Windows does: printers and their printer data
// under the Print key of HKEY_LOCAL_MACHINE, drivers by environment and version, per-user settings under
// HKEY_CURRENT_USER. Jobs live under their printer's key.

#include <optional>
#include <string>
#include <string_view>

#include "base/wintypes.h"

namespace winplat::spooler {

inline constexpr std::u16string_view kPrintKey = u"SYSTEM\\CurrentControlSet\\Control\\Print";
inline constexpr std::u16string_view kPrintersKey = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers";
inline constexpr std::u16string_view kFormsKey = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Forms";
inline constexpr std::u16string_view kPrinterDriverData = u"PrinterDriverData";
// HKEY_CURRENT_USER
inline constexpr std::u16string_view kPerUserDevModesKey = u"Printers\\DevModePerUser";
inline constexpr std::u16string_view kWindowsKey = u"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";

std::u16string printer_key(std::u16string_view printer);
std::u16string printer_data_key(std::u16string_view printer);
std::u16string jobs_key(std::u16string_view printer);
std::u16string job_key(std::u16string_view printer, DWORD job_id);

// A driver environment: "Windows x64" or "Windows NT x86".
struct Environment {
  std::u16string_view name;    // as the spooler names it
  std::u16string_view folder;  // its folder below the spool\drivers folder
};
inline constexpr Environment kEnvironments[] = {
    {u"Windows x64", u"x64"},
    {u"Windows NT x86", u"w32x86"},
};
inline constexpr DWORD kDriverVersion = 3;

// The spooler's own environment, which serves the printers: that of the machine profile's processor.
Environment own_environment();
// The environment a name asks for (null or empty: the spooler's own); none for an unknown name.
std::optional<Environment> find_environment(const WCHAR* name);
std::u16string drivers_key(const Environment& environment);
std::u16string driver_key(const Environment& environment, std::u16string_view driver);
// C:\windows\system32\spool\drivers\<folder>, and with the version folder "\3".
std::u16string driver_directory(const Environment& environment);
std::u16string driver_version_directory(const Environment& environment);

// The spool folder, C:\windows\system32\spool\printers, and a job's spool file in it.
std::u16string spool_directory();
std::u16string spool_file(DWORD job_id);

}  // namespace winplat::spooler
