#pragma once
// The library's state, one per process: who holds it initialised, the registries of connections, sessions
// and open enumerations, the counters that number them, and the pool their locks come from. The registries and
// counters outlive every KmiExit, so numbers are never reused within a process and a user on another thread
// never sees its records vanish.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "kmi_controller_version.h"
#include "kmi_lock_pool.h"
#include "kmi_registry.h"
#include "rpc/rpc.h"

namespace kmi {

struct ConnectionRecord {
  ConnectionRecord(std::uint32_t library_number, RPC_BINDING_HANDLE binding_handle, int row)
      : number(library_number), controller_number(library_number), binding(binding_handle), protocol_row(row) {}
  ~ConnectionRecord();
  ConnectionRecord(const ConnectionRecord&) = delete;
  ConnectionRecord& operator=(const ConnectionRecord&) = delete;

  // The number callers know the connection by; the library's own, so that two controllers that number alike
  // never share one.
  const std::uint32_t number;
  // The number the controller confirmed the connection with, which only its procedures are sent; until then
  // the library's number stands in as the proposal.
  std::atomic<std::uint32_t> controller_number;
  RPC_BINDING_HANDLE binding;
  int protocol_row;
  std::atomic<std::int32_t> session_count = 0;
  // Opened by the object API, which holds the library while the connection is open.
  bool object_api = false;
  // Read once, by the session API's connect; an object-API connection reads none and keeps the newer
  // transfers and the older logout.
  bool version_read = false;
  ControllerVersion version;

  bool allows_user_logins() const { return version_read && version.allows_user_logins(); }
  bool uses_older_transfers() const { return version_read && version.uses_older_transfers(); }
  bool closes_contexts() const { return version_read && version.closes_contexts(); }
};

struct SessionRecord {
  SessionRecord() = default;
  // Forgets a context handle the controller never closed.
  ~SessionRecord();
  SessionRecord(const SessionRecord&) = delete;
  SessionRecord& operator=(const SessionRecord&) = delete;

  // The number callers know the session by (the library's own) and the one the controller gave it, which
  // only its procedures are sent.
  std::int32_t number = 0;
  std::int32_t controller_number = 0;
  std::u16string user;
  std::shared_ptr<ConnectionRecord> connection;
  void* context = nullptr;  // the login's context handle (session API only)
};

// An open enumeration of the data families (kmi_enumerations.h).
struct Enumeration;

class Library {
 public:
  // Takes a reference: 0 for the first, 6 while already initialised, 2 when the pool cannot give the locks.
  std::int32_t Init();
  // Drops a reference; the library ends with the last. Always 0.
  std::int32_t Exit();
  bool initialised() const;

  // Lookups find nothing while the library is not initialised.
  std::shared_ptr<ConnectionRecord> FindConnection(std::uint32_t number) const;
  std::shared_ptr<SessionRecord> FindSession(std::uint32_t number) const;

  // Registers a session on its connection, whose session count rises; false when it could not be listed.
  bool AddSession(std::shared_ptr<SessionRecord> session);
  // Unregisters a session; its connection's session count falls and its open enumerations end.
  void RemoveSession(const SessionRecord& session);
  // The same for every session of the connection.
  void RemoveSessionsOf(const ConnectionRecord& connection);

  // The next number of each counter, taken under its lock.
  std::uint32_t TakeConnectionNumber();
  std::int32_t TakeSessionNumber();
  // Enumeration handles; 0 is never one.
  std::int32_t TakeQueryNumber();

  Registry<ConnectionRecord, PoolLock> connections;
  Registry<SessionRecord, PoolLock> sessions;
  Registry<Enumeration, PoolLock> enumerations;

 private:
  // Takes a lock of the pool for each registry and counter; false, with none kept, when the pool runs out.
  bool TakeLocks();
  void FreeLocks();
  void ForgetSession(const SessionRecord& session);

  mutable std::mutex holders_lock_;
  int holders_ = 0;
  LockPool pool_;
  // The pool's slot of each lock while the library is initialised, else -1: the connection registry's,
  // the session registry's, the connection counter's, the query registry's, the query counter's and the
  // session counter's.
  std::array<int, 6> slots_ = {-1, -1, -1, -1, -1, -1};
  PoolLock connection_number_lock_, query_number_lock_, session_number_lock_;
  std::uint32_t next_connection_number_ = 1;
  std::int32_t next_session_number_ = 1;
  std::int32_t next_query_number_ = 1;
};

Library& library();

}  // namespace kmi
