/*
 * Keeps a time-ordered list of deadlines under list_lock_ and drives one waitable timer from it
 * through the worker's own queue. Arm and Withdraw may run on any thread, and whenever the front
 * of the list changes they post a cancel plus, if a deadline is left, a set for the new front.
 * HandleItem cancels or sets the timer on the worker's thread, so the completion routine runs
 * there during the alertable wait and calls the owner's Expired with the id the last set recorded.
 */
#include "kmi_timer_worker.h"

#include <algorithm>
#include <cstring>

#include "base/filetime.h"
#include "base/handles.h"
#include "base/sync.h"
#include "base/winplat.h"

namespace {

// The payload of a set: when, and for which id.
struct TimerSetting {
  std::int64_t seconds;
  std::int32_t microseconds;
  std::int32_t id;
};
// The set item's payload is copied byte for byte, so its layout is fixed: 16 bytes, id last.
static_assert(sizeof(TimerSetting) == 16 && offsetof(TimerSetting, id) == 12);

}  // namespace

KmiTime KmiCurrentTime() {
  const std::int64_t ms = winplat::clock::wall_ms();
  // For example, 1234567 ms gives 1234 seconds and 567000 microseconds.
  return {ms / 1000, static_cast<std::int32_t>(ms % 1000) * 1000};
}

KmiTimerWorker::KmiTimerWorker(KmiTimerOwner& owner)
    : owner_(owner), timer_(CreateWaitableTimerW(nullptr, TRUE, nullptr)) {
  Start();
}

KmiTimerWorker::~KmiTimerWorker() {
  Stop();
  CloseHandle(timer_);
}

void KmiTimerWorker::Arm(std::int32_t id, KmiTime at, std::int32_t period_ms) {
  const std::lock_guard lock(list_lock_);
  const bool was_first = !deadlines_.empty() && deadlines_.front().id == id;
  std::erase_if(deadlines_, [id](const Deadline& listed) { return listed.id == id; });
  // After the deadlines of the same second, as they were armed first.
  const auto place = std::find_if(deadlines_.begin(), deadlines_.end(),
                                  [&](const Deadline& listed) { return listed.at.seconds > at.seconds; });
  const bool now_first = place == deadlines_.begin();
  deadlines_.insert(place, Deadline{at, period_ms, id});
  // Only a change at the front needs the timer reset; a deadline added or moved behind the first
  // leaves it alone.
  if (was_first || now_first) repost_first();
}

void KmiTimerWorker::Withdraw(std::int32_t id) {
  const std::lock_guard lock(list_lock_);
  const auto found =
      std::find_if(deadlines_.begin(), deadlines_.end(), [id](const Deadline& listed) { return listed.id == id; });
  if (found == deadlines_.end()) return;
  const bool was_first = found == deadlines_.begin();
  deadlines_.erase(found);
  if (was_first) repost_first();
}

bool KmiTimerWorker::Find(std::int32_t id, Deadline& deadline) const {
  const std::lock_guard lock(list_lock_);
  const auto found =
      std::find_if(deadlines_.begin(), deadlines_.end(), [id](const Deadline& listed) { return listed.id == id; });
  if (found == deadlines_.end()) return false;
  deadline = *found;
  return true;
}

void KmiTimerWorker::repost_first() {
  // Callers hold list_lock_, so the cancel and set items of concurrent callers reach the queue in
  // the order the list changed.
  Post(kCancelTimer, 0, nullptr);
  if (deadlines_.empty()) return;
  const Deadline& first = deadlines_.front();
  const TimerSetting setting{first.at.seconds, first.at.microseconds, first.id};
  Post(kSetTimer, sizeof setting, &setting);
}

void KmiTimerWorker::HandleItem(const KmiWorkItem& item) {
  if (item.kind == kCancelTimer) {
    CancelWaitableTimer(timer_);
    return;
  }
  if (item.kind != kSetTimer || item.size != sizeof(TimerSetting)) return;
  TimerSetting setting;
  std::memcpy(&setting, item.payload, sizeof setting);
  armed_id_ = setting.id;
  LARGE_INTEGER due;
  due.QuadPart = static_cast<LONGLONG>(
      winplat::filetime_value(winplat::filetime_from_unix(setting.seconds, std::int64_t{setting.microseconds} * 1000)));
  // A positive due time is absolute, and the completion routine is queued to this thread, the one
  // that set the timer.
  SetWaitableTimer(timer_, &due, 0, completion, this, FALSE);
}

void WINAPI KmiTimerWorker::completion(LPVOID worker, DWORD, DWORD) {
  auto* self = static_cast<KmiTimerWorker*>(worker);
  self->owner_.Expired(self->armed_id_);
}
