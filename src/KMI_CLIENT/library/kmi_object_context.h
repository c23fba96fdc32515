#pragma once
// The object API's own state: its hold on the library (taken by the first connection start, given back when
// no start is under way and no connection is open), the keep-alive of its connections, served by a timer
// worker that lives from the first object-API call until the library is unloaded, the calls under way on
// connections with a keep-alive, whose deadlines a second timer worker serves, and its enumerations.

#include <cstdint>
#include <list>
#include <mutex>

#include "kmi_library.h"
#include "kmi_object_enumerations.h"
#include "kmi_results.h"
#include "kmi_shared_lock.h"
#include "kmi_timer_worker.h"
#include "net/cancellation_scope.h"

namespace kmi {

class ObjectContext : public KmiTimerOwner {
 public:
  ObjectContext();
  // Stops the workers before the context goes, so that no expiry reaches a context half destroyed; the two
  // shared locks are given back as their members go.
  ~ObjectContext() override;

  // One hold per connection start under way and per open connection; the first starts the library, the
  // last ends it, so that concurrent starts and ends never end it under each other. False, with no hold
  // taken, when the library could not be started.
  bool Hold();
  void Release();

  // Calls the keep-alive procedure on the connection every `seconds` from now, at a fixed rate, until
  // withdrawn. The worker's deadlines are the keep-alive list.
  void ArmKeepAlive(std::uint32_t connection, std::int32_t seconds);
  void WithdrawKeepAlive(std::uint32_t connection);

  void Expired(std::int32_t id) override;

  // Runs an object-API call on the connection under the next call number. While the connection has a
  // keep-alive the call is listed as pending with a deadline of twice its interval: a controller that stops
  // answering misses the keep-alive as well, so a call still running then is cut off, its connection ended,
  // and the call answers 11 once the connection has ended.
  template <typename Call>
  LONG Run(const ConnectionRecord& connection, Call call) {
    const std::int32_t number = TakeCallNumber();
    KmiTimerWorker::Deadline keep_alive;
    if (!keep_alive_worker_.Find(static_cast<std::int32_t>(connection.number), keep_alive)) return call();
    LONG result = kSuccess;
    bool late = false;
    {
      const winplat::CancellationScope scope;
      Enter(number, connection.number, scope.handle(), keep_alive.period_ms);
      result = call();
      late = Leave(number);
    }
    // Outside the cut-off scope, where the connection's end can still reach the controller.
    return late ? EndLate(connection.number) : result;
  }

  ObjectEnumerations enumerations;

 private:
  struct PendingCall {
    std::int32_t number;
    std::uint32_t connection;
    winplat::CancellationHandle cut_off;
    bool late = false;
  };
  // The owner of the call deadlines: the pending call's number is the deadline's id.
  class CallDeadlines : public KmiTimerOwner {
   public:
    explicit CallDeadlines(ObjectContext& context) : context_(context) {}
    void Expired(std::int32_t call) override;

   private:
    ObjectContext& context_;
  };

  std::int32_t TakeCallNumber();
  void Enter(std::int32_t number, std::uint32_t connection, winplat::CancellationHandle cut_off,
             std::int32_t keep_alive_ms);
  // Takes the call off the list; true when its deadline had passed.
  bool Leave(std::int32_t number);
  // Ends the connection of a late call; 11.
  static LONG EndLate(std::uint32_t connection);
  void CallExpired(std::int32_t number);

  std::mutex lock_;
  int holds_ = 0;
  SharedLock pending_lock_;  // also guards the call numbers
  std::list<PendingCall> pending_;
  std::uint32_t next_call_number_ = 0;
  KmiTimerWorker keep_alive_worker_;
  CallDeadlines call_deadlines_;
  KmiTimerWorker deadline_worker_;
};

// Created by the first object-API call; destroyed (its workers stopped) when the library is
// unloaded or the process ends.
ObjectContext& object_context();

}  // namespace kmi
