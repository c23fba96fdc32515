#include "kmi_object_context.h"

#include "kmi_calls.h"
#include "kmi_library.h"

namespace kmi {

ObjectContext::ObjectContext() : keep_alive_worker_(*this) {}

ObjectContext::~ObjectContext() { keep_alive_worker_.Stop(); }

void ObjectContext::Hold() {
  const std::lock_guard lock(lock_);
  if (holds_++ == 0) library().Init();
}

void ObjectContext::Release() {
  const std::lock_guard lock(lock_);
  if (holds_ > 0 && --holds_ == 0) library().Exit();
}

void ObjectContext::ArmKeepAlive(std::uint32_t connection, std::int32_t seconds) {
  KmiTime first = KmiCurrentTime();
  first.seconds += seconds;
  keep_alive_worker_.Arm(static_cast<std::int32_t>(connection), first, seconds * 1000);
}

void ObjectContext::WithdrawKeepAlive(std::uint32_t connection) {
  keep_alive_worker_.Withdraw(static_cast<std::int32_t>(connection));
}

void ObjectContext::Expired(std::int32_t id) {
  if (const auto connection = library().FindConnection(static_cast<std::uint32_t>(id))) {
    with_object_busy_rule([&] { return invoke(Procedure::KeepAlive, connection->binding, LONG{id}); });
  }
  // A fixed rate: the next deadline follows the last one, however long the call took.
  KmiTimerWorker::Deadline deadline;
  if (!keep_alive_worker_.Find(id, deadline)) return;
  KmiTime next = deadline.at;
  next.seconds += deadline.period_ms / 1000;
  keep_alive_worker_.Arm(id, next, deadline.period_ms);
}

ObjectContext& object_context() {
  // The library's state is made first, so that it outlives the worker that calls into it.
  library();
  static ObjectContext context;
  return context;
}

}  // namespace kmi
