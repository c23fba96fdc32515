#include "base/cancellation.h"

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

#include "base/winplat.h"

namespace winplat::cancellation {

class Scope {
 public:
  Scope(ScopeRef outer, std::optional<TimePoint> deadline) : outer(std::move(outer)), own_deadline(deadline) {}

  const ScopeRef outer;
  const std::optional<TimePoint> own_deadline;
  std::atomic<bool> cancelled{false};  // written under the hooks' lock, read anywhere
};

namespace {

struct Hook {
  ScopeRef scope;
  std::function<void()> run;
  bool ran = false;
};

// Every subscribed hook of the process. One lock for all scopes: cancellations are rare, and a hook that
// runs under it can never race its own unsubscription.
struct Hooks {
  std::mutex mutex;
  std::map<std::uint64_t, Hook> hooks;
  std::uint64_t next_id = 1;
};

Hooks& hooks() {
  static Hooks* instance = new Hooks;  // subscriptions may end in static destructors
  return *instance;
}

thread_local ScopeRef current_scope;

// Whether `scope` is `outer` or lies inside it.
bool inside(const Scope* scope, const Scope* outer) {
  for (; scope; scope = scope->outer.get())
    if (scope == outer) return true;
  return false;
}

bool cancelled_around(const Scope* scope) {
  for (; scope; scope = scope->outer.get())
    if (scope->cancelled.load()) return true;
  return false;
}

}  // namespace

ScopeRef make_scope(ScopeRef outer, DWORD timeout_ms) {
  std::optional<TimePoint> deadline;
  if (timeout_ms != INFINITE)
    deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(clock::real_span_ms(timeout_ms));
  return std::make_shared<Scope>(std::move(outer), deadline);
}

ScopeRef current() { return current_scope; }

ScopeRef enter(ScopeRef scope) {
  std::swap(current_scope, scope);
  return scope;
}

void cancel(const ScopeRef& scope) {
  if (!scope) return;
  Hooks& h = hooks();
  std::lock_guard lock(h.mutex);
  scope->cancelled = true;
  for (auto& [id, hook] : h.hooks) {
    if (hook.ran || !inside(hook.scope.get(), scope.get())) continue;
    hook.ran = true;
    hook.run();
  }
}

bool ended(const ScopeRef& scope) {
  if (!scope) return false;
  if (cancelled_around(scope.get())) return true;
  const auto end = deadline(scope);
  return end && std::chrono::steady_clock::now() >= *end;
}

std::optional<TimePoint> deadline(const ScopeRef& scope) {
  std::optional<TimePoint> earliest;
  for (const Scope* s = scope.get(); s; s = s->outer.get()) {
    if (s->own_deadline && (!earliest || *s->own_deadline < *earliest)) earliest = s->own_deadline;
  }
  return earliest;
}

Subscription on_cancel(const ScopeRef& scope, std::function<void()> hook) {
  if (!scope) return {};
  Hooks& h = hooks();
  std::lock_guard lock(h.mutex);
  const std::uint64_t id = h.next_id++;
  Hook& entry = h.hooks[id] = Hook{scope, std::move(hook)};
  if (cancelled_around(scope.get())) {
    entry.ran = true;
    entry.run();
  }
  return Subscription(id);
}

Subscription::~Subscription() {
  if (id_ == 0) return;
  Hooks& h = hooks();
  std::lock_guard lock(h.mutex);
  h.hooks.erase(id_);
}

Subscription::Subscription(Subscription&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    Subscription dropped(std::exchange(id_, std::exchange(other.id_, 0)));
  }
  return *this;
}

}  // namespace winplat::cancellation
