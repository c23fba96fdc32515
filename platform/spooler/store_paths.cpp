#include "spooler/store_paths.h"

#include <cstdio>

#include "base/seams.h"
#include "base/sysinfo.h"
#include "base/winplat.h"

namespace winplat::spooler {

std::u16string printer_key(std::u16string_view printer) {
  return std::u16string(kPrintersKey) + u"\\" + std::u16string(printer);
}

std::u16string printer_data_key(std::u16string_view printer) {
  return printer_key(printer) + u"\\" + std::u16string(kPrinterDriverData);
}

std::u16string jobs_key(std::u16string_view printer) { return printer_key(printer) + u"\\Jobs"; }

std::u16string job_key(std::u16string_view printer, DWORD job_id) {
  return jobs_key(printer) + u"\\" + from_utf8(std::to_string(job_id));
}

Environment own_environment() {
  const bool x86 = seams::os_profile().processor_architecture == PROCESSOR_ARCHITECTURE_INTEL;
  return kEnvironments[x86 ? 1 : 0];
}

std::optional<Environment> find_environment(const WCHAR* name) {
  if (!name || !*name) return own_environment();
  for (const auto& environment : kEnvironments) {
    if (equal_ignoring_case(environment.name, name)) return environment;
  }
  return std::nullopt;
}

std::u16string drivers_key(const Environment& environment) {
  return std::u16string(kPrintKey) + u"\\Environments\\" + std::u16string(environment.name) + u"\\Drivers\\Version-" +
         from_utf8(std::to_string(kDriverVersion));
}

std::u16string driver_key(const Environment& environment, std::u16string_view driver) {
  return drivers_key(environment) + u"\\" + std::u16string(driver);
}

std::u16string driver_directory(const Environment& environment) {
  return system_folder() + u"\\spool\\drivers\\" + std::u16string(environment.folder);
}

std::u16string driver_version_directory(const Environment& environment) {
  return driver_directory(environment) + u"\\" + from_utf8(std::to_string(kDriverVersion));
}

std::u16string spool_directory() { return system_folder() + u"\\spool\\printers"; }

std::u16string spool_file(DWORD job_id) {
  char name[32];
  std::snprintf(name, sizeof(name), "%05u.SPL", static_cast<unsigned>(job_id));
  return spool_directory() + u"\\" + from_utf8(name);
}

}  // namespace winplat::spooler
