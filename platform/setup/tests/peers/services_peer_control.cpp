// Second process for the service tests: stops or starts a service through the service manager and exits
// with the Win32 result (0 on success).
// Usage: services_peer_control stop|start <service name>

#include <cstring>
#include <string>

#include "base/winplat.h"
#include "setup/winsvc.h"

int main(int argc, char** argv) {
  if (argc != 3) return 99;
  const bool stop = std::strcmp(argv[1], "stop") == 0;
  const std::u16string name = winplat::from_utf8(argv[2]);
  SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  SC_HANDLE service = manager ? OpenServiceW(manager, name.c_str(), SERVICE_ALL_ACCESS) : nullptr;
  SERVICE_STATUS status{};
  const BOOL done = service && (stop ? ControlService(service, SERVICE_CONTROL_STOP, &status)
                                     : StartServiceW(service, 0, nullptr));
  const DWORD result = done ? ERROR_SUCCESS : GetLastError();
  if (service) CloseServiceHandle(service);
  if (manager) CloseServiceHandle(manager);
  return static_cast<int>(result % 256);
}
