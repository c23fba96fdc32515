// What the printer services ask of the system, driver and port services, each a temporary instance.

#include "drivers/driver_services.h"
#include "package/owned_value.h"
#include "ports/port_names.h"
#include "ports/port_services_class.h"
#include "printers/printer_services_class.h"
#include "system/system_services.h"

namespace {

// The answer from GetOperatorCredentials for a caller who is not an administrator; an answer of 0
// is treated as a failed question.
constexpr std::int32_t kNotAdministrator = 1;

}  // namespace

// Gives no value when the system parameters cannot be read, with lastError_ and systemError_ taken
// from the system service.
std::optional<std::int32_t> CPrinterServices::SystemArchitecture() {
  CSystemServices system;
  const Owned<ISystemInfo> info(system.GetSystemParameters());
  if (!info) {
    lastError_ = kPrinterSystemFailed;
    systemError_ = system.GetLastError();
    return std::nullopt;
  }
  return info->GetArchitecture();
}

// Any answer other than 0 and kNotAdministrator counts as an administrator; both refusals leave
// lastError_ set.
bool CPrinterServices::CallerIsAdministrator() {
  CSystemServices system;
  const std::int32_t credentials = system.GetOperatorCredentials();
  if (credentials == 0) {
    lastError_ = kPrinterSystemFailed;
    systemError_ = system.GetLastError();
    return false;
  }
  if (credentials == kNotAdministrator) {
    lastError_ = kPrinterNotAdministrator;
    return false;
  }
  return true;
}

bool CPrinterServices::IsDriverInstalled(const WCHAR* driverName) {
  const std::optional<std::int32_t> architecture = SystemArchitecture();
  const Owned<ValueList<CDriver>> drivers(ValueList<CDriver>::Make());
  CDriverServices driverServices;
  // A missing architecture, list or name and a failed listing all answer false, so false does not
  // tell a missing driver from a failed look-up.
  if (!architecture || !drivers || !driverName || !driverServices.ListEnvironmentDrivers(*drivers, *architecture)) {
    return false;
  }
  // Names are compared in lower case, so "Drv A" matches "drv a"; entries without a name are
  // skipped.
  const std::u16string wanted = LowerCase(driverName);
  for (std::int32_t i = 0; i < drivers->GetCount(); ++i) {
    const WCHAR* name = drivers->GetAt(i)->GetName();
    if (name && LowerCase(name) == wanted) return true;
  }
  return false;
}

bool CPrinterServices::IsPortInstalled(const WCHAR* portName) {
  CPortServices portServices;
  const Owned<IPortList> ports(portServices.GetSupportedPrintPortList(0));
  if (!ports || !portName) return false;
  const std::u16string wanted = LowerCase(portName);
  for (std::int32_t i = 0; i < ports->GetCount(); ++i) {
    const WCHAR* name = ports->GetAt(i)->GetName();
    if (name && LowerCase(name) == wanted) return true;
  }
  return false;
}
