// The service control calls over the machine root's service table. Handles are objects of this process,
// checked against the set of open ones so that a stale or foreign handle fails instead of being used.

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/seams.h"
#include "base/winplat.h"
#include "registry/user_rights.h"
#include "setup/service_table.h"
#include "setup/winsvc.h"
#include "spooler/abandoned_jobs.h"
#include "spooler/driver_files_at_start.h"
#include "spooler/loaded_drivers.h"

namespace services = winplat::services;
using services::Service;
using services::ServiceTable;

// The process's own handle object; its address is the identity checked against the open set, and
// `manager` keeps a service handle from being accepted where a manager handle is needed and the
// other way round.
struct SC_HANDLE__ {
  bool manager;
  DWORD access;          // what the handle was granted, generic rights mapped
  std::u16string name;   // the service's key name
};

namespace {

// What everybody may do; the rest needs administrator rights.
constexpr DWORD kManagerUserRights =
    SC_MANAGER_CONNECT | SC_MANAGER_ENUMERATE_SERVICE | SC_MANAGER_QUERY_LOCK_STATUS | READ_CONTROL;
// Every right outside these two masks is refused to a caller without administrator rights (see
// allowed).
constexpr DWORD kServiceUserRights = SERVICE_QUERY_CONFIG | SERVICE_QUERY_STATUS | SERVICE_ENUMERATE_DEPENDENTS |
                                     SERVICE_INTERROGATE | SERVICE_USER_DEFINED_CONTROL | READ_CONTROL;

// Guards the set so that handle checks, creation and closing from several threads see one
// consistent set.
struct OpenHandles {
  std::mutex mutex;
  std::set<SC_HANDLE> handles;
};

OpenHandles& open_handles() {
  // Never deleted, so calls made during process exit still find a live set.
  static auto* instance = new OpenHandles;
  return *instance;
}

SC_HANDLE fail_handle(DWORD error) {
  SetLastError(error);
  return nullptr;
}

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Generic bits add their mapped rights and are then masked away; SC_MANAGER_CONNECT is always
// granted. Example: GENERIC_READ gives READ_CONTROL, ENUMERATE_SERVICE, QUERY_LOCK_STATUS and
// CONNECT, all within kManagerUserRights, so any user may open; GENERIC_WRITE adds CREATE_SERVICE
// and needs an administrator.
DWORD map_manager_access(DWORD access) {
  if (access & GENERIC_ALL) access |= SC_MANAGER_ALL_ACCESS;
  if (access & GENERIC_READ) access |= READ_CONTROL | SC_MANAGER_ENUMERATE_SERVICE | SC_MANAGER_QUERY_LOCK_STATUS;
  if (access & GENERIC_WRITE) access |= READ_CONTROL | SC_MANAGER_CREATE_SERVICE | SC_MANAGER_MODIFY_BOOT_CONFIG;
  if (access & GENERIC_EXECUTE) access |= READ_CONTROL | SC_MANAGER_CONNECT | SC_MANAGER_LOCK;
  return (access & (SC_MANAGER_ALL_ACCESS | STANDARD_RIGHTS_REQUIRED)) | SC_MANAGER_CONNECT;
}

// Unlike the manager mapping, nothing is always added: a desired access of 0 yields a handle with
// no rights, on which every call that checks a right fails with ERROR_ACCESS_DENIED.
DWORD map_service_access(DWORD access) {
  if (access & GENERIC_ALL) access |= SERVICE_ALL_ACCESS;
  if (access & GENERIC_READ) {
    access |= READ_CONTROL | SERVICE_QUERY_CONFIG | SERVICE_QUERY_STATUS | SERVICE_INTERROGATE |
              SERVICE_ENUMERATE_DEPENDENTS;
  }
  if (access & GENERIC_WRITE) access |= READ_CONTROL | SERVICE_CHANGE_CONFIG;
  if (access & GENERIC_EXECUTE) {
    access |= READ_CONTROL | SERVICE_START | SERVICE_STOP | SERVICE_PAUSE_CONTINUE | SERVICE_USER_DEFINED_CONTROL;
  }
  return access & (SERVICE_ALL_ACCESS | STANDARD_RIGHTS_REQUIRED);
}

// True when every mapped bit is an ordinary user's right, or else only when the caller holds
// administrator rights.
bool allowed(DWORD mapped, DWORD user_rights) {
  return (mapped & ~user_rights) == 0 || winplat::user_holds_administrator_rights();
}

SC_HANDLE new_handle(bool manager, DWORD access, std::u16string name) {
  auto* handle = new SC_HANDLE__{manager, access, std::move(name)};
  OpenHandles& open = open_handles();
  std::lock_guard lock(open.mutex);
  open.handles.insert(handle);
  return handle;
}

// The open handle of that kind with all of `needed`; nothing with the last error set.
std::optional<SC_HANDLE__> handle_with(SC_HANDLE handle, bool manager, DWORD needed) {
  OpenHandles& open = open_handles();
  std::lock_guard lock(open.mutex);
  // Membership is tested before `handle->manager` is read, so a closed or unknown pointer is never
  // dereferenced.
  if (!open.handles.count(handle) || handle->manager != manager) {
    SetLastError(ERROR_INVALID_HANDLE);
    return std::nullopt;
  }
  if ((handle->access & needed) != needed) {
    SetLastError(ERROR_ACCESS_DENIED);
    return std::nullopt;
  }
  // Returned by value, so the caller keeps the name and rights after the lock is released, even if
  // another thread closes the handle.
  return *handle;
}

bool is_this_machine(LPCWSTR machine_name) {
  // A null or empty name means the local machine; "\\\\HOST" loses its two leading backslashes
  // before a case-insensitive compare with the computer name.
  if (!machine_name || !*machine_name) return true;
  std::u16string_view name = machine_name;
  if (name.starts_with(u"\\\\")) name.remove_prefix(2);
  return winplat::equal_ignoring_case(name, winplat::computer_name());
}

// A stand-in process id for a running service, the same for as long as the service runs.
DWORD process_id_of(const Service& service, std::int64_t now) {
  if (service.state(now) == SERVICE_STOPPED) return 0;
  // The name is case-folded so its spelling does not change the id; the remainder 0..3999 times 4
  // plus 1000 gives 1000..16996, e.g. remainder 7 gives 1028.
  return 1000 + static_cast<DWORD>(std::hash<std::u16string>{}(winplat::fold_case(service.name)) % 4000) * 4;
}

SERVICE_STATUS status_of(const Service& service, std::int64_t now) {
  const DWORD state = service.state(now);
  const bool pending = state == SERVICE_START_PENDING || state == SERVICE_STOP_PENDING;
  // Only a running service accepts a control, and only stop; the wait hint is given only in the
  // two pending states.
  return {SERVICE_WIN32_OWN_PROCESS, state, state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0u, NO_ERROR, 0,
          service.check_point(now), pending ? service.wait_hint_ms : 0u};
}

// Every service that depends on `name`, a service's own dependents before it; `seen` keeps a circle of
// dependencies from going round for ever.
void collect_dependents(const std::vector<Service>& all, const std::u16string& name,
                        std::vector<const Service*>& out, std::set<const Service*>& seen) {
  // Depth first: each dependent's own dependents are pushed before it. Example: B depends on A and
  // C on B; for A, B is marked seen, C is found and pushed, then B, giving [C, B].
  for (const Service& candidate : all) {
    const bool depends = std::any_of(candidate.depends_on.begin(), candidate.depends_on.end(),
                                     [&](const std::u16string& d) { return winplat::equal_ignoring_case(d, name); });
    // `seen` also keeps a service reached through two paths from being listed twice.
    if (!depends || !seen.insert(&candidate).second) continue;
    collect_dependents(all, candidate.name, out, seen);
    out.push_back(&candidate);
  }
}

std::vector<const Service*> dependents_of(const std::vector<Service>& all, const std::u16string& name) {
  std::vector<const Service*> out;
  std::set<const Service*> seen;
  collect_dependents(all, name, out, seen);
  return out;
}

// Pending states count as active, so a dependent still starting or stopping blocks a stop.
bool is_active(DWORD state) { return state != SERVICE_STOPPED; }

}  // namespace

WINBASEAPI SC_HANDLE WINAPI OpenSCManagerW(LPCWSTR machine_name, LPCWSTR database_name, DWORD desired_access) {
  if (!is_this_machine(machine_name)) return fail_handle(RPC_S_SERVER_UNAVAILABLE);
  if (database_name && !winplat::equal_ignoring_case(database_name, SERVICES_ACTIVE_DATABASEW))
    return fail_handle(ERROR_INVALID_NAME);
  // A "service-manager" seam holding "open_error" forces this call to fail with that number, after
  // the name checks but before any access check.
  const auto seam = winplat::seams::read_seam("service-manager");
  if (const auto it = seam.find("open_error"); it != seam.end()) {
    return fail_handle(static_cast<DWORD>(std::stoul(it->second)));
  }
  const DWORD access = map_manager_access(desired_access);
  if (!allowed(access, kManagerUserRights)) return fail_handle(ERROR_ACCESS_DENIED);
  return new_handle(true, access, u"");
}

WINBASEAPI SC_HANDLE WINAPI OpenServiceW(SC_HANDLE manager, LPCWSTR service_name, DWORD desired_access) {
  // map_manager_access always grants SC_MANAGER_CONNECT, so any open manager handle passes this
  // check.
  if (!handle_with(manager, true, SC_MANAGER_CONNECT)) return nullptr;
  if (!service_name || !*service_name) return fail_handle(ERROR_INVALID_NAME);
  ServiceTable table;
  // The table is read afresh on each call; the handle keeps the table's spelling of the name, not
  // the caller's.
  const Service* service = table.find(service_name);
  if (!service) return fail_handle(ERROR_SERVICE_DOES_NOT_EXIST);
  // An injected open failure takes precedence over the access check.
  if (service->faults.open_error) return fail_handle(service->faults.open_error);
  const DWORD access = map_service_access(desired_access);
  if (!allowed(access, kServiceUserRights)) return fail_handle(ERROR_ACCESS_DENIED);
  return new_handle(false, access, service->name);
}

WINBASEAPI BOOL WINAPI CloseServiceHandle(SC_HANDLE handle) {
  OpenHandles& open = open_handles();
  std::lock_guard lock(open.mutex);
  // Erased before being deleted, under the lock, so a second close of the same pointer fails with
  // ERROR_INVALID_HANDLE instead of deleting twice.
  if (!open.handles.erase(handle)) return fail(ERROR_INVALID_HANDLE);
  delete handle;
  return TRUE;
}

WINBASEAPI BOOL WINAPI QueryServiceStatusEx(SC_HANDLE service, SC_STATUS_TYPE info_level, LPBYTE buffer,
                                            DWORD buffer_size, LPDWORD bytes_needed) {
  const auto handle = handle_with(service, false, SERVICE_QUERY_STATUS);
  if (!handle) return FALSE;
  if (info_level != SC_STATUS_PROCESS_INFO) return fail(ERROR_INVALID_LEVEL);
  if (!bytes_needed) return fail(ERROR_INVALID_PARAMETER);
  *bytes_needed = sizeof(SERVICE_STATUS_PROCESS);
  if (!buffer || buffer_size < sizeof(SERVICE_STATUS_PROCESS)) return fail(ERROR_INSUFFICIENT_BUFFER);
  ServiceTable table;
  const Service* found = table.find(handle->name);
  if (!found) return fail(ERROR_SERVICE_DOES_NOT_EXIST);
  const std::int64_t now = winplat::clock::wall_ms();
  const SERVICE_STATUS status = status_of(*found, now);
  SERVICE_STATUS_PROCESS answer{};
  // SERVICE_STATUS_PROCESS begins with the same seven fields as SERVICE_STATUS; dwServiceFlags
  // stays 0 from the value initialization.
  std::memcpy(&answer, &status, sizeof status);
  answer.dwProcessId = process_id_of(*found, now);
  std::memcpy(buffer, &answer, sizeof answer);
  return TRUE;
}

// ControlService's work under the table's lock.
static BOOL control_service(SC_HANDLE service, DWORD control, LPSERVICE_STATUS status) {
  // Only stop and interrogate are known; any other control fails before the handle is checked.
  if (control != SERVICE_CONTROL_STOP && control != SERVICE_CONTROL_INTERROGATE) {
    return fail(ERROR_INVALID_SERVICE_CONTROL);
  }
  const auto handle = handle_with(service, false, control == SERVICE_CONTROL_STOP ? SERVICE_STOP : SERVICE_INTERROGATE);
  if (!handle) return FALSE;
  if (!status) return fail(ERROR_INVALID_PARAMETER);
  ServiceTable table;
  Service* found = table.find(handle->name);
  if (!found) return fail(ERROR_SERVICE_DOES_NOT_EXIST);
  const std::int64_t now = winplat::clock::wall_ms();
  *status = status_of(*found, now);
  const DWORD state = found->state(now);
  if (state == SERVICE_STOPPED) return fail(ERROR_SERVICE_NOT_ACTIVE);
  if (state != SERVICE_RUNNING) return fail(ERROR_SERVICE_CANNOT_ACCEPT_CTRL);
  // Interrogating a running service changes nothing and saves nothing.
  if (control == SERVICE_CONTROL_INTERROGATE) return TRUE;

  const auto dependents = dependents_of(table.services(), found->name);
  // Any transitive dependent not fully stopped, pending included, blocks the stop.
  if (std::any_of(dependents.begin(), dependents.end(), [&](const Service* d) { return is_active(d->state(now)); })) {
    return fail(ERROR_DEPENDENT_SERVICES_RUNNING);
  }
  if (found->faults.stop_error) return fail(found->faults.stop_error);
  // The table is saved only after the state change, and the status is taken again so the caller
  // sees the new state.
  found->change_to(SERVICE_STOPPED, now, found->stop_ms, found->faults.stop_hangs);
  table.save();
  *status = status_of(*found, now);
  return TRUE;
}

WINBASEAPI BOOL WINAPI ControlService(SC_HANDLE service, DWORD control, LPSERVICE_STATUS status) {
  // Runs only after control_service has returned, when its table and lock are gone.
  if (!control_service(service, control, status)) return FALSE;
  // A stopping spooler lets go of the driver files it held; outside the table's lock.
  if (control == SERVICE_CONTROL_STOP && winplat::equal_ignoring_case(service->name, u"Spooler")) {
    winplat::spooler::release_held_driver_files();
  }
  return TRUE;
}

// StartServiceW's work under the table's lock.
static BOOL start_service(SC_HANDLE service) {
  const auto handle = handle_with(service, false, SERVICE_START);
  if (!handle) return FALSE;
  ServiceTable table;
  Service* found = table.find(handle->name);
  if (!found) return fail(ERROR_SERVICE_DOES_NOT_EXIST);
  const std::int64_t now = winplat::clock::wall_ms();
  // Pending states count as not stopped, so a service already starting or stopping cannot be
  // started again.
  if (found->state(now) != SERVICE_STOPPED) return fail(ERROR_SERVICE_ALREADY_RUNNING);
  for (const auto& dependency : found->depends_on) {
    const Service* needed = table.find(dependency);
    // Each dependency must be fully running; a missing or pending one fails the start.
    if (!needed || needed->state(now) != SERVICE_RUNNING) return fail(ERROR_SERVICE_DEPENDENCY_FAIL);
  }
  // An injected start failure returns before the spooler work, so pending driver file changes and
  // abandoned jobs remain for a later start.
  if (found->faults.start_error) return fail(found->faults.start_error);
  // Before the spooler answers, and under the table's lock against another start, the driver file changes
  // that wait for a restart complete: no installation copies files meanwhile. The jobs whose program ended
  // while spooling them go too.
  if (winplat::equal_ignoring_case(found->name, u"Spooler")) {
    winplat::spooler::complete_driver_file_changes();
    winplat::spooler::delete_abandoned_jobs_of_every_printer();
  }
  found->change_to(SERVICE_RUNNING, now, found->start_ms, found->faults.start_hangs);
  table.save();
  return TRUE;
}

// The argument count and argument vector are ignored.
WINBASEAPI BOOL WINAPI StartServiceW(SC_HANDLE service, DWORD, LPCWSTR*) { return start_service(service); }

WINBASEAPI BOOL WINAPI EnumDependentServicesW(SC_HANDLE service, DWORD service_state, LPENUM_SERVICE_STATUSW services,
                                              DWORD buffer_size, LPDWORD bytes_needed, LPDWORD services_returned) {
  const auto handle = handle_with(service, false, SERVICE_ENUMERATE_DEPENDENTS);
  if (!handle) return FALSE;
  if (!bytes_needed || !services_returned) return fail(ERROR_INVALID_PARAMETER);
  // At least one of SERVICE_ACTIVE and SERVICE_INACTIVE must be asked for, and no other bit.
  if (service_state == 0 || (service_state & ~SERVICE_STATE_ALL)) return fail(ERROR_INVALID_PARAMETER);
  *bytes_needed = 0;
  *services_returned = 0;
  ServiceTable table;
  const std::int64_t now = winplat::clock::wall_ms();
  auto dependents = dependents_of(table.services(), handle->name);
  std::erase_if(dependents, [&](const Service* d) {
    return !(service_state & (is_active(d->state(now)) ? SERVICE_ACTIVE : SERVICE_INACTIVE));
  });

  // Layout: all ENUM_SERVICE_STATUSW entries first, then every name and display name, each
  // null-terminated. Example: one dependent named "Ab" with display "Xyz" needs
  // sizeof(ENUM_SERVICE_STATUSW) + (2 + 3 + 2) * 2 bytes.
  std::size_t size = dependents.size() * sizeof(ENUM_SERVICE_STATUSW);
  for (const Service* d : dependents) size += (d->name.size() + d->display_name.size() + 2) * sizeof(WCHAR);
  *bytes_needed = static_cast<DWORD>(size);
  // The needed size is already stored, so a caller can retry with a buffer of that size.
  if (!services || buffer_size < size) return fail(ERROR_MORE_DATA);

  auto* texts = reinterpret_cast<WCHAR*>(reinterpret_cast<BYTE*>(services) +
                                         dependents.size() * sizeof(ENUM_SERVICE_STATUSW));
  // Copies a string after the entries and returns its start; the returned pointers point into the
  // caller's buffer.
  const auto place = [&](const std::u16string& text) {
    WCHAR* at = texts;
    std::copy(text.begin(), text.end(), texts);
    texts[text.size()] = u'\0';
    texts += text.size() + 1;
    return at;
  };
  for (std::size_t i = 0; i < dependents.size(); ++i) {
    services[i].lpServiceName = place(dependents[i]->name);
    services[i].lpDisplayName = place(dependents[i]->display_name);
    services[i].ServiceStatus = status_of(*dependents[i], now);
  }
  *services_returned = static_cast<DWORD>(dependents.size());
  return TRUE;
}
