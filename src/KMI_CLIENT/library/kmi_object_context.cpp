/*
 * Keeps the object API's hold on the library, the keep-alive of its connections and the deadlines
 * of calls running on kept-alive connections. Hold and Release count holds under lock_ and start
 * or end the library only when the count moves between 0 and 1. ArmKeepAlive puts a fixed-rate
 * deadline on keep_alive_worker_; its expiry comes back to Expired, which runs the keep-alive
 * procedure through Run and re-arms. Run lists a call on pending_ and arms a one-shot deadline on
 * deadline_worker_; that expiry reaches CallExpired through CallDeadlines, which marks the call
 * late and cancels it, and Leave reports this. pending_lock_ guards both pending_ and
 * next_call_number_.
 */
#include "kmi_object_context.h"

#include <algorithm>

#include "kmi_calls.h"
#include "kmi_exports.h"

namespace kmi {
namespace {

// Shared with every process that loads the library.
constexpr int kPendingLockNumber = 10078;

}  // namespace

// Members are built in declaration order, so call_deadlines_ exists before deadline_worker_ takes
// a reference to it.
ObjectContext::ObjectContext()
    : pending_lock_(kPendingLockNumber),
      keep_alive_worker_(*this),
      call_deadlines_(*this),
      deadline_worker_(call_deadlines_) {}

ObjectContext::~ObjectContext() {
  // keep_alive_worker_ is destroyed after the deadline members, yet its expiries reach
  // deadline_worker_ through Run, so both workers are stopped here, before any member's destructor
  // runs.
  deadline_worker_.Stop();
  keep_alive_worker_.Stop();
}

bool ObjectContext::Hold() {
  const std::lock_guard lock(lock_);
  // Only the first hold starts the library; when Init fails holds_ stays 0, so the next Hold tries
  // again.
  if (holds_ == 0 && library().Init() == kFailure) return false;
  ++holds_;
  return true;
}

void ObjectContext::Release() {
  const std::lock_guard lock(lock_);
  // A Release with no holds does nothing, so an unmatched Release cannot take the count below zero
  // or end the library twice.
  if (holds_ > 0 && --holds_ == 0) library().Exit();
}

void ObjectContext::ArmKeepAlive(std::uint32_t connection, std::int32_t seconds) {
  // The first call comes one interval from now; for example, seconds = 30 arms now + 30 s with a
  // period of 30000 ms.
  KmiTime first = KmiCurrentTime();
  first.seconds += seconds;
  keep_alive_worker_.Arm(static_cast<std::int32_t>(connection), first, seconds * 1000);
}

void ObjectContext::WithdrawKeepAlive(std::uint32_t connection) {
  keep_alive_worker_.Withdraw(static_cast<std::int32_t>(connection));
}

void ObjectContext::Expired(std::int32_t id) {
  // When the connection is gone no call is made, but the deadline is still re-armed below if it is
  // listed.
  if (const auto connection = library().FindConnection(static_cast<std::uint32_t>(id))) {
    // The keep-alive call goes through Run like any other, so a keep-alive that hangs is itself
    // cut off at twice the interval.
    Run(*connection, [&] {
      return with_object_busy_rule([&] {
        return invoke(Procedure::KeepAlive, connection->binding,
                      static_cast<LONG>(connection->controller_number.load()));
      });
    });
  }
  // A fixed rate: the next deadline follows the last one, however long the call took.
  KmiTimerWorker::Deadline deadline;
  // Looked up after the call, so a keep-alive withdrawn while the call ran is not re-armed.
  if (!keep_alive_worker_.Find(id, deadline)) return;
  KmiTime next = deadline.at;
  // Only whole seconds are added to the last deadline; for example, 100 s 250000 µs with a period
  // of 30000 ms gives 130 s 250000 µs.
  next.seconds += deadline.period_ms / 1000;
  keep_alive_worker_.Arm(id, next, deadline.period_ms);
}

std::int32_t ObjectContext::TakeCallNumber() {
  const std::lock_guard lock(pending_lock_);
  // The counter is unsigned, so its increment wraps with defined behaviour.
  return static_cast<std::int32_t>(next_call_number_++);
}

void ObjectContext::Enter(std::int32_t number, std::uint32_t connection, winplat::CancellationHandle cut_off,
                          std::int32_t keep_alive_ms) {
  {
    const std::lock_guard lock(pending_lock_);
    // Listed before the deadline is armed, so an expiry always finds the entry.
    pending_.push_back({number, connection, std::move(cut_off)});
  }
  // The doubling is done in 64 bits; for example, 1500 ms gives due_ms 3000, which adds 3 s and 0
  // µs.
  const std::int64_t due_ms = std::int64_t{keep_alive_ms} * 2;
  KmiTime due = KmiCurrentTime();
  due.seconds += due_ms / 1000;
  due.microseconds += static_cast<std::int32_t>(due_ms % 1000) * 1000;
  // Carry: 800000 µs plus 500 ms gives 1300000 µs, which becomes one more second and 300000 µs.
  if (due.microseconds >= 1000000) {
    ++due.seconds;
    due.microseconds -= 1000000;
  }
  // A period of 0 arms a single expiry.
  deadline_worker_.Arm(number, due, 0);
}

bool ObjectContext::Leave(std::int32_t number) {
  // The deadline is withdrawn outside the lock; an expiry that still runs either marks the entry
  // before it is erased or finds nothing.
  deadline_worker_.Withdraw(number);
  const std::lock_guard lock(pending_lock_);
  const auto found = std::find_if(pending_.begin(), pending_.end(),
                                  [number](const PendingCall& call) { return call.number == number; });
  if (found == pending_.end()) return false;
  const bool late = found->late;
  pending_.erase(found);
  return late;
}

LONG ObjectContext::EndLate(std::uint32_t connection) {
  // The call's own result is dropped, and kUnreachable is returned once the connection has ended.
  KmiDisconnection(connection);
  return kUnreachable;
}

void ObjectContext::CallExpired(std::int32_t number) {
  const std::lock_guard lock(pending_lock_);
  const auto found = std::find_if(pending_.begin(), pending_.end(),
                                  [number](const PendingCall& call) { return call.number == number; });
  // The call ended meanwhile.
  if (found == pending_.end()) return;
  // Set under pending_lock_, so Leave reads it consistently; the cancel makes the running call
  // return early, and Leave then reports it as late.
  found->late = true;
  found->cut_off.cancel();
}

void ObjectContext::CallDeadlines::Expired(std::int32_t call) { context_.CallExpired(call); }

ObjectContext& object_context() {
  // The library's state is made first, so that it outlives the workers that call into it.
  library();
  // A function-local static is built on first use, and its initialisation is thread-safe.
  static ObjectContext context;
  return context;
}

}  // namespace kmi
