#pragma once
// The core of the cancellation scopes (the entry points product code uses are in net/cancellation_scope.h):
// which scope a thread is in, when a scope ends (its deadline or its cancellation, or those of a scope around
// it), and the hooks a cancellation runs. The platform's waits on the network and on processes look here;
// outside every scope (a null scope) nothing here has any effect.
//
// A wait that honours the scopes takes the calling thread's scope once, bounds itself by `deadline(scope)`,
// subscribes a hook that wakes it (`on_cancel`), and ends as a time-out once `ended(scope)` holds.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "base/wintypes.h"

namespace winplat::cancellation {

class Scope;
using ScopeRef = std::shared_ptr<Scope>;
using TimePoint = std::chrono::steady_clock::time_point;

// A new scope inside `outer` (null: outside every scope) that ends `timeout_ms` milliseconds of the clock
// seam from now (INFINITE: only when cancelled), or when `outer` ends.
ScopeRef make_scope(ScopeRef outer, DWORD timeout_ms);
// The calling thread's scope: the one it entered last, or the one of the thread that created it with
// CreateThread; null outside every scope.
ScopeRef current();
// Makes `scope` the calling thread's scope (null: none); answers the one it replaces.
ScopeRef enter(ScopeRef scope);

// Cancels the scope, and so every scope inside it: their hooks run now, on the calling thread.
void cancel(const ScopeRef& scope);
// Cancelled, or past its deadline, itself or a scope around it. False for a null scope.
bool ended(const ScopeRef& scope);
// The earliest deadline of the scope and the scopes around it; nothing when none has one.
std::optional<TimePoint> deadline(const ScopeRef& scope);

// A hook subscribed to a scope's cancellation. Dropping it (destroying or replacing it) unsubscribes: once
// that has returned, the hook neither runs nor will run.
class Subscription {
 public:
  Subscription() = default;
  ~Subscription();
  Subscription(Subscription&& other) noexcept;
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

 private:
  friend Subscription on_cancel(const ScopeRef& scope, std::function<void()> hook);
  explicit Subscription(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;  // 0: subscribed to nothing
};

// Runs `hook` once when the scope (or one around it) is cancelled, or at once when it already is. The hook
// runs with the scopes' lock held: it must be short (wake a waiter, shut a socket down) and call nothing of
// this header. A null scope subscribes nothing.
Subscription on_cancel(const ScopeRef& scope, std::function<void()> hook);

}  // namespace winplat::cancellation
