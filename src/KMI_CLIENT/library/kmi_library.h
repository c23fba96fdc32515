#pragma once
// The library's state, one per process: who holds it initialised, the registries of connections, sessions
// and open enumerations, and the counters that number them. The registries and counters outlive every KmiExit,
// so numbers are never reused within a process and a user on another thread never sees its records vanish.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "kmi_controller_version.h"
#include "kmi_registry.h"
#include "rpc/rpc.h"

namespace kmi {

struct ConnectionRecord {
  ConnectionRecord(RPC_BINDING_HANDLE binding_handle, int row) : binding(binding_handle), protocol_row(row) {}
  ~ConnectionRecord();
  ConnectionRecord(const ConnectionRecord&) = delete;
  ConnectionRecord& operator=(const ConnectionRecord&) = delete;

  // The library's number until the controller confirms the connection with its own.
  std::atomic<std::uint32_t> number = 0;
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

  std::int32_t number = 0;
  std::u16string user;
  std::shared_ptr<ConnectionRecord> connection;
  void* context = nullptr;  // the login's context handle (session API only)
};

// An open enumeration of the data families (kmi_enumerations.h).
struct Enumeration;

class Library {
 public:
  // Takes a reference: 0 for the first, 6 while already initialised.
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

  Registry<ConnectionRecord> connections;
  Registry<SessionRecord> sessions;
  Registry<Enumeration> enumerations;
  std::atomic<std::uint32_t> next_connection_number = 1;
  std::atomic<std::int32_t> next_session_number = 1;
  // Enumeration handles; 0 is never one.
  std::atomic<std::int32_t> next_query_number = 1;

 private:
  void ForgetSession(const SessionRecord& session);

  mutable std::mutex holders_lock_;
  int holders_ = 0;
};

Library& library();

}  // namespace kmi
