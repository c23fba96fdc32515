// The print spooler's state, its stop (with the services that depend on it) and its start, and the restart
// of the print subsystem around the process-stop tool.

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "base/time.h"
#include "setup/winsvc.h"
#include "setup_string.h"
#include "system_services.h"
#include "value_list.h"

namespace {

constexpr const WCHAR* kSpooler = u"Spooler";
constexpr DWORD kMinimumPause = 1000;
constexpr DWORD kMaximumPause = 10000;
constexpr DWORD kWaitLimit = 30000;  // per service and transition

struct ServiceHandleCloser {
  void operator()(SC_HANDLE handle) const { CloseServiceHandle(handle); }
};
using ServiceHandle = std::unique_ptr<SC_HANDLE__, ServiceHandleCloser>;

bool Query(SC_HANDLE service, SERVICE_STATUS_PROCESS& status) {
  DWORD needed = 0;
  return QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<LPBYTE>(&status), sizeof status,
                              &needed) != FALSE;
}

enum class WaitOutcome { kSettled, kQueryFailed, kTimedOut };

// Waits while the service stays in `pendingState`, pausing a tenth of its wait hint (1 to 10 seconds) between
// queries, for no more than 30 seconds in all. `status` holds the last state read.
WaitOutcome WaitWhilePending(SC_HANDLE service, DWORD pendingState, SERVICE_STATUS_PROCESS& status) {
  DWORD waited = 0;
  while (status.dwCurrentState == pendingState) {
    if (waited > kWaitLimit) return WaitOutcome::kTimedOut;
    const DWORD pause = std::clamp<DWORD>(status.dwWaitHint / 10, kMinimumPause, kMaximumPause);
    Sleep(pause);
    waited += pause;
    if (!Query(service, status)) return WaitOutcome::kQueryFailed;
  }
  return WaitOutcome::kSettled;
}

// The names of the active services that depend on the service, in the order they are to be stopped.
std::optional<std::vector<std::u16string>> ActiveDependents(SC_HANDLE service) {
  DWORD needed = 0;
  DWORD count = 0;
  if (EnumDependentServicesW(service, SERVICE_ACTIVE, nullptr, 0, &needed, &count)) {
    return std::vector<std::u16string>{};
  }
  if (::GetLastError() != ERROR_MORE_DATA) return std::nullopt;
  try {
    std::vector<ENUM_SERVICE_STATUSW> entries(needed / sizeof(ENUM_SERVICE_STATUSW) + 1);
    if (!EnumDependentServicesW(service, SERVICE_ACTIVE, entries.data(),
                                static_cast<DWORD>(entries.size() * sizeof(ENUM_SERVICE_STATUSW)), &needed, &count)) {
      return std::nullopt;
    }
    std::vector<std::u16string> names;
    for (DWORD i = 0; i < count; ++i) names.emplace_back(entries[i].lpServiceName);
    return names;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

// The service manager and the spooler, both opened for full control, and the spooler's state.
struct ControlledSpooler {
  ServiceHandle manager;
  ServiceHandle spooler;
  SERVICE_STATUS_PROCESS status{};
};

// Nothing when the manager or the spooler cannot be opened or the spooler's state cannot be read.
std::optional<ControlledSpooler> OpenSpoolerForControl() {
  ControlledSpooler opened;
  opened.manager.reset(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  if (!opened.manager) return std::nullopt;
  opened.spooler.reset(OpenServiceW(opened.manager.get(), kSpooler, SERVICE_ALL_ACCESS));
  if (!opened.spooler || !Query(opened.spooler.get(), opened.status)) return std::nullopt;
  return opened;
}

// The services as a text list for the caller; null when no memory is left.
IStringList* NamesAsList(const std::vector<std::u16string>& names) {
  ValueList<GString>* list = ValueList<GString>::Make();
  if (!list) return nullptr;
  for (const std::u16string& name : names) {
    GString text;
    text.SetText(name.c_str());
    list->Add(text);
  }
  return list;
}

}  // namespace

std::int32_t CSystemServices::GetPrintSystemStatus() {
  lastError_ = kSystemNoError;
  const DWORD access = CredentialsOfCaller() == 1 ? GENERIC_READ : SC_MANAGER_ALL_ACCESS;
  const ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, access));
  const ServiceHandle spooler(manager ? OpenServiceW(manager.get(), kSpooler, access) : nullptr);
  if (!spooler) {
    lastError_ = kSystemNoRights;
    return 0;
  }
  SERVICE_STATUS_PROCESS status{};
  if (!Query(spooler.get(), status)) {
    lastError_ = kSystemFailed;
    return 0;
  }
  return status.dwCurrentState == SERVICE_RUNNING ? 1 : 2;
}

std::int32_t CSystemServices::SpoolerFailure(std::int32_t error) {
  lastError_ = error;
  return 0;
}

std::int32_t CSystemServices::StopPrintSpooler(std::vector<std::u16string>& stoppedServices) {
  if (CredentialsOfCaller() == 1) return SpoolerFailure(kSystemNoRights);
  auto opened = OpenSpoolerForControl();
  if (!opened) return SpoolerFailure(kSystemFailed);
  auto& [manager, spooler, status] = *opened;
  if (status.dwCurrentState == SERVICE_STOPPED) return 2;

  const auto dependents = ActiveDependents(spooler.get());
  if (!dependents) return SpoolerFailure(kSystemNoMemory);
  for (const std::u16string& name : *dependents) {
    const ServiceHandle dependent(OpenServiceW(manager.get(), name.c_str(), SERVICE_STOP | SERVICE_QUERY_STATUS));
    if (!dependent) return SpoolerFailure(kSystemDependentNotStopped);
    stoppedServices.push_back(name);
    SERVICE_STATUS stopStatus{};
    if (!ControlService(dependent.get(), SERVICE_CONTROL_STOP, &stopStatus)) {
      return SpoolerFailure(kSystemDependentNotStopped);
    }
    if (stopStatus.dwCurrentState == SERVICE_STOPPED) continue;
    SERVICE_STATUS_PROCESS dependentStatus{};
    if (!Query(dependent.get(), dependentStatus) ||
        WaitWhilePending(dependent.get(), SERVICE_STOP_PENDING, dependentStatus) == WaitOutcome::kQueryFailed) {
      return SpoolerFailure(kSystemDependentNotStopped);
    }
    // A dependent that does not stop in time is left; the spooler's own stop then tells.
  }

  spooler.reset(OpenServiceW(manager.get(), kSpooler, SERVICE_ALL_ACCESS));
  if (!spooler) return SpoolerFailure(kSystemNoRights);
  SERVICE_STATUS stopStatus{};
  if (!ControlService(spooler.get(), SERVICE_CONTROL_STOP, &stopStatus)) {
    return SpoolerFailure(kSystemSpoolerNotStopped);
  }
  if (stopStatus.dwCurrentState == SERVICE_STOPPED) return 2;
  if (!Query(spooler.get(), status) ||
      WaitWhilePending(spooler.get(), SERVICE_STOP_PENDING, status) != WaitOutcome::kSettled ||
      status.dwCurrentState != SERVICE_STOPPED) {
    return SpoolerFailure(kSystemSpoolerNotStopped);
  }
  return 2;
}

std::int32_t CSystemServices::StartPrintSpooler(const std::vector<std::u16string>& services) {
  if (CredentialsOfCaller() == 1) return SpoolerFailure(kSystemNoRights);
  auto opened = OpenSpoolerForControl();
  if (!opened) return SpoolerFailure(kSystemFailed);
  auto& [manager, spooler, status] = *opened;
  // A running spooler was started by someone else, with the services they chose.
  if (status.dwCurrentState == SERVICE_RUNNING) return 1;

  if (!StartServiceW(spooler.get(), 0, nullptr)) return SpoolerFailure(kSystemSpoolerNotStarted);
  if (!Query(spooler.get(), status)) return SpoolerFailure(kSystemFailed);
  switch (WaitWhilePending(spooler.get(), SERVICE_START_PENDING, status)) {
    case WaitOutcome::kQueryFailed: return SpoolerFailure(kSystemFailed);
    case WaitOutcome::kTimedOut: return SpoolerFailure(kSystemSpoolerNotStarted);
    case WaitOutcome::kSettled: break;
  }
  if (status.dwCurrentState != SERVICE_RUNNING) return SpoolerFailure(kSystemSpoolerNotStarted);

  // The spooler runs: the answer is 1 whatever becomes of its dependents, whose failure the last error tells.
  // They start in the reverse order of their stop, so that each finds the services it needs running.
  for (auto it = services.rbegin(); it != services.rend(); ++it) {
    const std::u16string& name = *it;
    const ServiceHandle service(OpenServiceW(manager.get(), name.c_str(), SERVICE_START | SERVICE_QUERY_STATUS));
    if (!service) {
      lastError_ = kSystemFailed;
      break;
    }
    if (!StartServiceW(service.get(), 0, nullptr)) {
      lastError_ = kSystemSpoolerNotStarted;
      break;
    }
    SERVICE_STATUS_PROCESS serviceStatus{};
    if (!Query(service.get(), serviceStatus) ||
        WaitWhilePending(service.get(), SERVICE_START_PENDING, serviceStatus) != WaitOutcome::kSettled ||
        serviceStatus.dwCurrentState != SERVICE_RUNNING) {
      lastError_ = kSystemDependentNotStarted;
      break;
    }
  }
  return 1;
}

std::int32_t CSystemServices::StartPrintSubSystem() {
  lastError_ = kSystemNoError;
  const std::int32_t status = GetPrintSystemStatus();
  if (status == 1) {
    lastError_ = kSystemSpoolerRunning;
    return 1;
  }
  const std::int32_t credentials = CredentialsOfCaller();
  if (credentials == 2 || credentials == 3) return StartPrintSpooler({});
  lastError_ = kSystemNoRights;
  return status;
}

std::int32_t CSystemServices::RebootPrintSubSystem(IStringList** stoppedServices) {
  lastError_ = kSystemNoError;
  const std::int32_t credentials = CredentialsOfCaller();
  if (credentials != 2 && credentials != 3) {
    lastError_ = kSystemNoRights;
    return 0;
  }
  if (!stoppedServices) {
    lastError_ = kSystemMissingArgument;
    return 0;
  }
  *stoppedServices = nullptr;
  std::vector<std::u16string> stopped;
  if (StopPrintSpooler(stopped) == 0) {
    *stoppedServices = NamesAsList(stopped);
    return 0;
  }
  SystemParameters parameters;
  ReadSystemParameters(parameters);
  if (const auto exitCode = RunProcessStopTool(parameters.architecture, nullptr)) {
    lastError_ = static_cast<std::int32_t>(*exitCode);
  }
  const std::int32_t started = StartPrintSpooler(stopped);
  if (started != 1) *stoppedServices = NamesAsList(stopped);
  return started;
}
