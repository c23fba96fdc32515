#include "kmi_worker_thread.h"

#include <algorithm>
#include <cstring>

#include "base/handles.h"
#include "base/sync.h"
#include "base/threads.h"
#include "jiv_mt_semaphore.h"

namespace {

constexpr LONG kMaximumCount = 5000;  // also the most items a queue holds

// An unnamed semaphore of the threading layer, as a bare handle; null when it cannot be created.
HANDLE unnamed_semaphore(LONG initial_count) {
  const std::unique_ptr<jiv_mt::NamedSemaphore> semaphore(jiv_mt::CreateUnnamedSemaphore(kMaximumCount, initial_count));
  return semaphore ? semaphore->TakeHandle() : nullptr;
}

// Holds one of the worker's locks for a scope.
class HeldLock {
 public:
  explicit HeldLock(HANDLE lock) : lock_(lock) { jiv_mt::WaitLock(lock_, false); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  ~HeldLock() { jiv_mt::ReleaseLock(lock_); }

 private:
  HANDLE lock_;
};

}  // namespace

KmiWorkerThread::KmiWorkerThread()
    : step_lock_(unnamed_semaphore(1)),
      queue_lock_(unnamed_semaphore(1)),
      items_lock_(unnamed_semaphore(1)),
      items_count_(unnamed_semaphore(0)),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  if (step_lock_ && queue_lock_ && items_lock_ && items_count_ && stop_)
    thread_ = CreateThread(nullptr, 0, thread_start, this, CREATE_SUSPENDED, &thread_id_);
}

KmiWorkerThread::~KmiWorkerThread() {
  Stop();
  {
    const HeldLock queue(queue_lock_);
    const HeldLock items(items_lock_);
    queue_.clear();
  }
  jiv_mt::CloseLock(items_lock_);
  jiv_mt::CloseLock(queue_lock_);
  jiv_mt::CloseLock(step_lock_);
  CloseHandle(items_count_);
  CloseHandle(stop_);
}

void KmiWorkerThread::Start() {
  if (!thread_ || running_) return;
  const DWORD previous = ResumeThread(thread_);
  running_ = previous == 0 || previous == 1;
}

void KmiWorkerThread::Stop() {
  if (!thread_) return;
  SetEvent(stop_);
  // A thread never started still has to run to its end.
  if (!running_) ResumeThread(thread_);
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  thread_ = nullptr;
  running_ = false;
}

int KmiWorkerThread::Post(std::int32_t kind, std::int32_t size, const void* data) {
  if (!running_) return 1;
  auto item = std::make_unique<KmiWorkItem>();
  item->size = std::clamp<std::int32_t>(size, 0, static_cast<std::int32_t>(KmiWorkItem::kPayloadCapacity));
  if (data && item->size > 0) std::memcpy(item->payload, data, static_cast<std::size_t>(item->size));
  item->data = data;
  item->owner = this;
  item->kind = kind;
  const HeldLock queue(queue_lock_);
  const HeldLock items(items_lock_);
  queue_.push_back(std::move(item));
  // A queue at its limit takes no more.
  if (!ReleaseSemaphore(items_count_, 1, nullptr)) {
    queue_.pop_back();
    return 1;
  }
  return 0;
}

void KmiWorkerThread::HandleItem(const KmiWorkItem&) {}

DWORD WINAPI KmiWorkerThread::thread_start(LPVOID worker) {
  static_cast<KmiWorkerThread*>(worker)->Run();
  return 0;
}

void KmiWorkerThread::Run() {
  const HANDLE waits[] = {stop_, items_count_};
  for (;;) {
    // Alertable, so that the timer completion routines set on this thread run while it waits.
    const DWORD woken = WaitForMultipleObjectsEx(2, waits, FALSE, INFINITE, TRUE);
    if (woken == WAIT_IO_COMPLETION) continue;
    if (woken != WAIT_OBJECT_0 + 1) return;
    Step();
  }
}

void KmiWorkerThread::Step() {
  const HeldLock step(step_lock_);
  std::unique_ptr<KmiWorkItem> item;
  {
    // Not held while the item is handled, so that HandleItem may post.
    const HeldLock items(items_lock_);
    if (queue_.empty()) return;
    item = std::move(queue_.front());
    queue_.pop_front();
  }
  HandleItem(*item);
}
