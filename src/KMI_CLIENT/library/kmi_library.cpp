/*
 * Keeps the process-wide library state. Init and Exit count holders under holders_lock_: the first
 * Init takes six locks from the pool and binds them to the registries and counters, and the last
 * Exit returns the slots. Lookups find nothing until the locks are held. Sessions are added and
 * removed only through the library, so their connection's session_count and their open
 * enumerations follow them.
 */
#include "kmi_library.h"

#include "base/environment.h"
#include "rpc/rpcndr.h"
#include "kmi_device_table.h"
#include "kmi_enumerations.h"
#include "kmi_results.h"

namespace kmi {

ConnectionRecord::~ConnectionRecord() {
  if (binding) RpcBindingFree(&binding);
}

SessionRecord::~SessionRecord() {
  if (context) RpcSsDestroyClientContext(&context);
}

std::int32_t Library::Init() {
  const std::lock_guard lock(holders_lock_);
  // A second holder is told so, yet counted: each holder's KmiExit then ends only its own hold.
  if (holders_ > 0) {
    ++holders_;
    return kAlreadyInitialised;
  }
  // Quiets the trace of components that write to standard error.
  SetEnvironmentVariableW(u"DBG_STDERR", u"off");
  // When the pool has too few free slots, holders_ stays 0, so a later Init tries again.
  if (!TakeLocks()) return kFailure;
  // A table that could not be built answers the single-value reads as one without the device.
  device_table().Build();
  holders_ = 1;
  return 0;
}

std::int32_t Library::Exit() {
  const std::lock_guard lock(holders_lock_);
  // An Exit without a holder does nothing, so holders_ never goes below 0.
  if (holders_ > 0 && --holders_ == 0) FreeLocks();
  return 0;
}

bool Library::initialised() const {
  const std::lock_guard lock(holders_lock_);
  // Slot 0 is taken first and reset to -1 by FreeLocks, so it tells whether the locks are held.
  return slots_[0] >= 0;
}

bool Library::TakeLocks() {
  for (int& slot : slots_) {
    slot = pool_.Take();
    // One slot that cannot be had returns every slot already taken.
    if (slot < 0) {
      FreeLocks();
      return false;
    }
  }
  // This order must match the order of slots_, since lock i is bound to slot i's semaphore.
  PoolLock* const locks[] = {&connections.guard(),  &sessions.guard(),   &connection_number_lock_,
                             &enumerations.guard(), &query_number_lock_, &session_number_lock_};
  for (std::size_t i = 0; i < slots_.size(); ++i) locks[i]->Bind(pool_.handle(slots_[i]));
  return true;
}

void Library::FreeLocks() {
  // The locks keep their semaphores, which outlive the library, for whoever is still at work.
  for (int& slot : slots_) {
    if (slot >= 0) pool_.Free(slot);
    slot = -1;
  }
}

std::uint32_t Library::TakeConnectionNumber() {
  const std::lock_guard lock(connection_number_lock_);
  return next_connection_number_++;
}

std::int32_t Library::TakeSessionNumber() {
  const std::lock_guard lock(session_number_lock_);
  return next_session_number_++;
}

std::int32_t Library::TakeQueryNumber() {
  const std::lock_guard lock(query_number_lock_);
  return next_query_number_++;
}

std::shared_ptr<ConnectionRecord> Library::FindConnection(std::uint32_t number) const {
  if (!initialised()) return nullptr;
  return connections.Find([number](const ConnectionRecord& record) { return record.number == number; });
}

std::shared_ptr<SessionRecord> Library::FindSession(std::uint32_t number) const {
  if (!initialised()) return nullptr;
  return sessions.Find(
      [number](const SessionRecord& record) { return static_cast<std::uint32_t>(record.number) == number; });
}

bool Library::AddSession(std::shared_ptr<SessionRecord> session) {
  ConnectionRecord& connection = *session->connection;
  if (!sessions.Add(std::move(session))) return false;
  ++connection.session_count;
  return true;
}

void Library::RemoveSession(const SessionRecord& session) {
  // ForgetSession runs only when this call removed the session, so its connection's count falls
  // once even if two threads remove it.
  if (sessions.Remove(&session)) ForgetSession(session);
}

void Library::RemoveSessionsOf(const ConnectionRecord& connection) {
  const ConnectionRecord* const owner = &connection;
  for (const auto& session :
       sessions.RemoveAll([owner](const SessionRecord& record) { return record.connection.get() == owner; }))
    ForgetSession(*session);
}

void Library::ForgetSession(const SessionRecord& session) {
  // Every enumeration opened under this session number ends with it.
  --session.connection->session_count;
  enumerations.RemoveAll([&session](const Enumeration& open) { return open.session == session.number; });
}

Library& library() {
  // A function-local static, built on first use.
  static Library state;
  return state;
}

}  // namespace kmi
