// Service control over the machine root's services: the spooler of every root, dependents a test declares,
// access by the caller's identity, pending states on the platform clock and the failure seams.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/seams.h"
#include "base/winplat.h"
#include "registry/user_rights.h"
#include "setup/service_seams.h"
#include "setup/winsvc.h"
#include "testing/machine_root_fixture.h"
#include "testing/peer_process.h"

namespace services = winplat::services;

namespace {

// Every handle opened through manager() or service() is recorded and closed in TearDown. Handles
// opened directly with OpenSCManagerW or OpenServiceW are not recorded and are closed by the test
// itself.
class ServiceControl : public winplat::testing::MachineRootTest {
 protected:
  void TearDown() override {
    for (SC_HANDLE handle : handles_) CloseServiceHandle(handle);
  }

  SC_HANDLE manager(DWORD access = SC_MANAGER_ALL_ACCESS) { return keep(OpenSCManagerW(nullptr, nullptr, access)); }
  // Each call opens a fresh manager handle, which is recorded as well. A null handle from either
  // open is returned but never recorded.
  SC_HANDLE service(const char16_t* name, DWORD access = SERVICE_ALL_ACCESS) {
    return keep(OpenServiceW(manager(), name, access));
  }

  // The query is expected to succeed; on failure the zero-filled status is returned, so state
  // checks fail instead of reading garbage.
  static SERVICE_STATUS_PROCESS query(SC_HANDLE service) {
    SERVICE_STATUS_PROCESS status{};
    DWORD needed = 0;
    EXPECT_TRUE(QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<LPBYTE>(&status),
                                     sizeof status, &needed));
    return status;
  }
  // Both helpers turn the BOOL result into ERROR_SUCCESS or the last error, so tests compare one
  // DWORD.
  static DWORD stop(SC_HANDLE service) {
    SERVICE_STATUS status{};
    return ControlService(service, SERVICE_CONTROL_STOP, &status) ? ERROR_SUCCESS : GetLastError();
  }
  static DWORD start(SC_HANDLE service) { return StartServiceW(service, 0, nullptr) ? ERROR_SUCCESS : GetLastError(); }

  // The names EnumDependentServicesW gives, asked size first as the installer asks.
  static std::vector<std::string> dependents(SC_HANDLE service, DWORD state) {
    DWORD needed = 0;
    DWORD count = 0;
    // The sizing call must fail even when there are no dependents. In that case needed is 0 with
    // ERROR_MORE_DATA, and the list is empty.
    EXPECT_FALSE(EnumDependentServicesW(service, state, nullptr, 0, &needed, &count));
    if (needed == 0) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
      return {};
    }
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
    std::vector<BYTE> buffer(needed);
    auto* entries = reinterpret_cast<LPENUM_SERVICE_STATUSW>(buffer.data());
    // A buffer one byte short must still fail with ERROR_MORE_DATA, which shows that `needed` is
    // exact and not rounded up.
    EXPECT_FALSE(EnumDependentServicesW(service, state, entries, needed - 1, &needed, &count));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
    EXPECT_TRUE(EnumDependentServicesW(service, state, entries, needed, &needed, &count));
    std::vector<std::string> names;
    // The name strings live in `buffer` after the entry array, so they are copied out before the
    // buffer is freed.
    for (DWORD i = 0; i < count; ++i) names.push_back(winplat::to_utf8(entries[i].lpServiceName));
    return names;
  }

 private:
  // Records only non-null handles, so TearDown never closes a null one.
  SC_HANDLE keep(SC_HANDLE handle) {
    if (handle) handles_.push_back(handle);
    return handle;
  }
  std::vector<SC_HANDLE> handles_;
};

TEST_F(ServiceControl, EveryRootRunsTheSpooler) {
  const SC_HANDLE spooler = service(u"SPOOLER");
  ASSERT_NE(spooler, nullptr);
  const SERVICE_STATUS_PROCESS status = query(spooler);
  EXPECT_EQ(status.dwCurrentState, SERVICE_RUNNING);
  EXPECT_EQ(status.dwControlsAccepted, SERVICE_ACCEPT_STOP);
  EXPECT_EQ(status.dwServiceType, SERVICE_WIN32_OWN_PROCESS);
  EXPECT_NE(status.dwProcessId, 0u);
  EXPECT_EQ(dependents(spooler, SERVICE_STATE_ALL), std::vector<std::string>{});

  BYTE small[20];
  DWORD needed = 0;
  // 20 bytes is below the 36-byte SERVICE_STATUS_PROCESS, so the call fails and reports 36 as the
  // size needed.
  EXPECT_FALSE(QueryServiceStatusEx(spooler, SC_STATUS_PROCESS_INFO, small, sizeof small, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(needed, sizeof(SERVICE_STATUS_PROCESS));

  EXPECT_EQ(OpenServiceW(manager(), u"NoSuchService", SERVICE_QUERY_STATUS), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SERVICE_DOES_NOT_EXIST));
  // Another machine's name gives RPC_S_SERVER_UNAVAILABLE. This machine's own name, with the
  // active database, connects.
  EXPECT_EQ(OpenSCManagerW(u"\\\\ELSEWHERE", nullptr, SC_MANAGER_CONNECT), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(RPC_S_SERVER_UNAVAILABLE));
  const std::u16string own = u"\\\\" + winplat::computer_name();
  const SC_HANDLE local = OpenSCManagerW(own.c_str(), SERVICES_ACTIVE_DATABASEW, SC_MANAGER_CONNECT);
  EXPECT_NE(local, nullptr);
  EXPECT_TRUE(CloseServiceHandle(local));
  // The handle is already closed and was never recorded, so a second close fails with
  // ERROR_INVALID_HANDLE and TearDown does not repeat it.
  EXPECT_FALSE(CloseServiceHandle(local));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Every spooler call asks for the spooler's state, which a process keeps between calls: a stop or start by
// another process is seen by the very next look.
TEST_F(ServiceControl, AnotherProcesssChangeIsSeenAtTheNextLook) {
  // The peer process exits with the Win32 result modulo 256, which is 0 for success.
  const auto control = [](const char* action) {
    return winplat::testing::finish_peer(winplat::testing::start_program(
        winplat::testing::test_bin_dir() / "services_peer_control", {action, "Spooler"}));
  };
  ASSERT_EQ(services::service_state(u"Spooler"), SERVICE_RUNNING);
  ASSERT_EQ(control("stop"), 0);
  EXPECT_EQ(services::service_state(u"Spooler"), SERVICE_STOPPED);
  ASSERT_EQ(control("start"), 0);
  EXPECT_EQ(services::service_state(u"Spooler"), SERVICE_RUNNING);
}

TEST_F(ServiceControl, AccessFollowsTheCallersRights) {
  struct Identity {
    const char* what;
    DWORD major;
    bool administrator;
    bool elevated;
    bool full_access;
  };
  // On major version 6 an administrator needs elevation for full access; on 5 being an
  // administrator is enough. A standard user never gets full access, even with the elevated flag
  // set.
  const Identity identities[] = {
      {"elevated administrator on 6.1", 6, true, true, true},
      {"administrator not elevated on 6.1", 6, true, false, false},
      {"administrator on 5.1", 5, true, false, true},
      {"standard user", 6, false, true, false},
  };
  for (const Identity& identity : identities) {
    SCOPED_TRACE(identity.what);
    winplat::seams::OsProfile profile;
    profile.major = identity.major;
    winplat::seams::set_os_profile(profile);
    winplat::set_user_is_administrator(identity.administrator);
    winplat::set_user_is_elevated(identity.elevated);

    const SC_HANDLE full = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    EXPECT_EQ(full != nullptr, identity.full_access);
    if (full) CloseServiceHandle(full);
    else EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    // GENERIC_READ on the manager is granted to every identity, so the service opens below can be
    // checked for each one.
    const SC_HANDLE reader = manager(GENERIC_READ);
    ASSERT_NE(reader, nullptr) << "everybody may read";
    const SC_HANDLE all = OpenServiceW(reader, u"Spooler", SERVICE_ALL_ACCESS);
    EXPECT_EQ(all != nullptr, identity.full_access);
    if (all) CloseServiceHandle(all);
    const SC_HANDLE query_only = OpenServiceW(reader, u"Spooler", SERVICE_QUERY_STATUS);
    ASSERT_NE(query_only, nullptr);
    EXPECT_EQ(query(query_only).dwCurrentState, SERVICE_RUNNING);
    // A handle opened with SERVICE_QUERY_STATUS only cannot stop the service, whatever the
    // identity.
    EXPECT_EQ(stop(query_only), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << "the handle grants no stop";
    CloseServiceHandle(query_only);
  }
  // No stop succeeded in the loop, so the spooler is still running.
  EXPECT_EQ(services::service_state(u"Spooler"), SERVICE_RUNNING);
}

TEST_F(ServiceControl, DependentsStopBeforeTheServiceTheyNeedAndStartAfterIt) {
  services::declare_service({u"Fax", u"Fax", {u"Spooler"}});
  services::declare_service({u"FaxHelper", u"Fax helper", {u"Fax"}});
  // PrintNotify names its dependency in lower case and is declared not running, so it shows only
  // under SERVICE_INACTIVE.
  services::declare_service({u"PrintNotify", u"Printer notifications", {u"spooler"}, false});
  const SC_HANDLE spooler = service(u"Spooler");
  // The order is the stop order: FaxHelper, which needs Fax, comes before Fax.
  EXPECT_EQ(dependents(spooler, SERVICE_STATE_ALL), (std::vector<std::string>{"FaxHelper", "Fax", "PrintNotify"}));
  EXPECT_EQ(dependents(spooler, SERVICE_ACTIVE), (std::vector<std::string>{"FaxHelper", "Fax"}));
  EXPECT_EQ(dependents(spooler, SERVICE_INACTIVE), (std::vector<std::string>{"PrintNotify"}));

  // Active dependents block the stop. PrintNotify is inactive and does not, so stopping FaxHelper
  // and then Fax is enough.
  EXPECT_EQ(stop(spooler), static_cast<DWORD>(ERROR_DEPENDENT_SERVICES_RUNNING));
  EXPECT_EQ(stop(service(u"Fax")), static_cast<DWORD>(ERROR_DEPENDENT_SERVICES_RUNNING));
  EXPECT_EQ(stop(service(u"FaxHelper")), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(stop(service(u"Fax")), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(stop(spooler), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(query(spooler).dwCurrentState, SERVICE_STOPPED);
  // A stopped service reports process id 0.
  EXPECT_EQ(query(spooler).dwProcessId, 0u);
  EXPECT_EQ(stop(spooler), static_cast<DWORD>(ERROR_SERVICE_NOT_ACTIVE));

  // Fax cannot start while the Spooler it needs is stopped. Starting Fax later does not start
  // FaxHelper.
  EXPECT_EQ(start(service(u"Fax")), static_cast<DWORD>(ERROR_SERVICE_DEPENDENCY_FAIL));
  EXPECT_EQ(start(spooler), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(start(spooler), static_cast<DWORD>(ERROR_SERVICE_ALREADY_RUNNING));
  EXPECT_EQ(start(service(u"Fax")), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(services::service_state(u"fax"), SERVICE_RUNNING);
  EXPECT_EQ(services::service_state(u"FaxHelper"), SERVICE_STOPPED);
}

TEST_F(ServiceControl, PendingStatesLastOnThePlatformClock) {
  services::ServiceDeclaration spooler_timing{u"Spooler", u"Print Spooler", {}};
  spooler_timing.stop_ms = 4000;
  spooler_timing.start_ms = 2500;
  spooler_timing.wait_hint_ms = 3000;
  // Declaring Spooler with these timings makes its stop take 4000 ms and its start 2500 ms, with a
  // 3000 ms wait hint.
  services::declare_service(spooler_timing);
  const SC_HANDLE spooler = service(u"Spooler");

  SERVICE_STATUS status{};
  ASSERT_TRUE(ControlService(spooler, SERVICE_CONTROL_STOP, &status));
  EXPECT_EQ(status.dwCurrentState, SERVICE_STOP_PENDING);
  EXPECT_EQ(status.dwWaitHint, 3000u);
  EXPECT_EQ(status.dwCheckPoint, 1u);
  EXPECT_EQ(status.dwControlsAccepted, 0u);
  // While the stop is pending, no control is accepted, and a start reports the service as still
  // running.
  EXPECT_EQ(stop(spooler), static_cast<DWORD>(ERROR_SERVICE_CANNOT_ACCEPT_CTRL));
  EXPECT_EQ(start(spooler), static_cast<DWORD>(ERROR_SERVICE_ALREADY_RUNNING));

  // 1600 ms passes half the 3000 ms wait hint (1500 ms), so the checkpoint moves from 1 to 2.
  winplat::clock::advance_ms(1600);
  EXPECT_EQ(query(spooler).dwCurrentState, SERVICE_STOP_PENDING);
  EXPECT_EQ(query(spooler).dwCheckPoint, 2u) << "one more per half wait hint";
  // 1600 + 2500 = 4100 ms reaches stop_ms (4000), so the service is stopped and the wait hint
  // drops to 0.
  winplat::clock::advance_ms(2500);
  EXPECT_EQ(query(spooler).dwCurrentState, SERVICE_STOPPED);
  EXPECT_EQ(query(spooler).dwWaitHint, 0u);

  ASSERT_EQ(start(spooler), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(query(spooler).dwCurrentState, SERVICE_START_PENDING);
  // 2600 ms reaches start_ms (2500), so the start pending state has ended.
  winplat::clock::advance_ms(2600);
  EXPECT_EQ(query(spooler).dwCurrentState, SERVICE_RUNNING);
}

TEST_F(ServiceControl, FailureSeams) {
  services::declare_service({u"Fax", u"Fax", {u"Spooler"}});
  struct Case {
    const char* what;
    services::ServiceFaults faults;
    DWORD open_result, stop_result, start_result;
    DWORD state_after_stop;  // long after the stop was asked
  };
  // A start_result of 0 means no start result is expected. The loop then starts the service only
  // if it is stopped and expects success; "start never completes" takes that path, with
  // ERROR_SUCCESS being 0.
  const Case cases[] = {
      {"open refused", {.open_error = ERROR_ACCESS_DENIED}, ERROR_ACCESS_DENIED, 0, 0, 0},
      {"stop refused", {.stop_error = ERROR_SERVICE_REQUEST_TIMEOUT}, ERROR_SUCCESS, ERROR_SERVICE_REQUEST_TIMEOUT, 0,
       SERVICE_RUNNING},
      {"stop never completes", {.stop_hangs = true}, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SERVICE_ALREADY_RUNNING,
       SERVICE_STOP_PENDING},
      {"start refused", {.start_error = ERROR_SERVICE_REQUEST_TIMEOUT}, ERROR_SUCCESS, ERROR_SUCCESS,
       ERROR_SERVICE_REQUEST_TIMEOUT, SERVICE_STOPPED},
      {"start never completes", {.start_hangs = true}, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS, SERVICE_STOPPED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fax is declared again at the start of each case, and each case expects it to be running
    // before its stop.
    services::declare_service({u"Fax", u"Fax", {u"Spooler"}});
    ASSERT_TRUE(services::set_service_faults(u"Fax", c.faults));
    const SC_HANDLE fax = OpenServiceW(manager(), u"Fax", SERVICE_ALL_ACCESS);
    EXPECT_EQ(fax ? static_cast<DWORD>(ERROR_SUCCESS) : GetLastError(), c.open_result);
    if (!fax) continue;
    EXPECT_EQ(stop(fax), c.stop_result);
    // Ten minutes is far past any stop or start time, so only a hanging fault can leave the
    // service pending.
    winplat::clock::advance_ms(600000);
    EXPECT_EQ(query(fax).dwCurrentState, c.state_after_stop);
    if (c.start_result) {
      EXPECT_EQ(start(fax), c.start_result);
    } else if (query(fax).dwCurrentState == SERVICE_STOPPED) {
      EXPECT_EQ(start(fax), static_cast<DWORD>(ERROR_SUCCESS));
    }
    // A hung start is still START_PENDING after another ten minutes.
    if (c.faults.start_hangs) {
      winplat::clock::advance_ms(600000);
      EXPECT_EQ(query(fax).dwCurrentState, SERVICE_START_PENDING);
    }
    CloseServiceHandle(fax);
  }
  // Faults cannot be set on an unknown service.
  EXPECT_FALSE(services::set_service_faults(u"NoSuchService", {}));

  // The manager-open seam fails even a connect-only open until it is set back to 0.
  services::set_manager_open_error(ERROR_ACCESS_DENIED);
  EXPECT_EQ(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  services::set_manager_open_error(0);
  EXPECT_NE(manager(SC_MANAGER_CONNECT), nullptr);
}

}  // namespace
