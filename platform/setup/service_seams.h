#pragma once
// The machine root's services as tests set them up. Every fresh root has "Spooler" ("Print Spooler")
// running, with no dependencies and no pending time. Tests declare more (the spooler's dependents), give
// services pending times on the platform clock, and make their open, stop or start fail. Product code sees
// all of this only through the service control calls (setup/winsvc.h).

#include <string>
#include <string_view>
#include <vector>

#include "base/wintypes.h"

namespace winplat::services {

struct ServiceDeclaration {
  std::u16string name;
  std::u16string display_name;
  std::vector<std::u16string> depends_on;  // key names of the services it needs running
  bool running = true;
  // How long a stop or a start stays pending, in platform-clock milliseconds (0: done at once), and the
  // wait hint the service reports meanwhile.
  DWORD stop_ms = 0;
  DWORD start_ms = 0;
  DWORD wait_hint_ms = 0;
};
// Adds the service, or replaces the one of that name (any case) with its faults lifted.
WINPLAT_VISIBLE void declare_service(const ServiceDeclaration& service);

struct ServiceFaults {
  DWORD open_error = 0;   // OpenServiceW fails with it
  DWORD stop_error = 0;   // ControlService(SERVICE_CONTROL_STOP) fails with it
  DWORD start_error = 0;  // StartServiceW fails with it
  bool stop_hangs = false;   // a stop is taken but stays pending for ever
  bool start_hangs = false;  // a start is taken but stays pending for ever
};
// False when the root has no such service.
WINPLAT_VISIBLE bool set_service_faults(std::u16string_view name, const ServiceFaults& faults);
// OpenSCManagerW fails with the error; 0 lifts the seam.
WINPLAT_VISIBLE void set_manager_open_error(DWORD error);

// The state the service reports now (SERVICE_RUNNING ...), 0 for a service the root does not have.
WINPLAT_VISIBLE DWORD service_state(std::u16string_view name);

}  // namespace winplat::services
