#include "kmi_worker_thread.h"

#include <algorithm>
#include <cstring>

#include "base/handles.h"
#include "base/sync.h"
#include "base/threads.h"

namespace {

constexpr LONG kMaximumItems = 5000;

}  // namespace

KmiWorkerThread::KmiWorkerThread()
    : stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      items_count_(CreateSemaphoreW(nullptr, 0, kMaximumItems, nullptr)) {
  thread_ = CreateThread(nullptr, 0, thread_start, this, CREATE_SUSPENDED, nullptr);
}

KmiWorkerThread::~KmiWorkerThread() {
  Stop();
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
  const std::lock_guard lock(queue_lock_);
  queue_.clear();
}

int KmiWorkerThread::Post(std::int32_t kind, std::int32_t size, const void* data) {
  if (!running_) return 1;
  auto item = std::make_unique<KmiWorkItem>();
  item->size = std::clamp<std::int32_t>(size, 0, static_cast<std::int32_t>(KmiWorkItem::kPayloadCapacity));
  if (data && item->size > 0) std::memcpy(item->payload, data, static_cast<std::size_t>(item->size));
  item->data = data;
  item->owner = this;
  item->kind = kind;
  const std::lock_guard lock(queue_lock_);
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
    const DWORD woken = WaitForMultipleObjectsEx(2, waits, FALSE, INFINITE, TRUE);
    if (woken == WAIT_IO_COMPLETION) continue;
    if (woken != WAIT_OBJECT_0 + 1) return;
    std::unique_ptr<KmiWorkItem> item;
    {
      const std::lock_guard lock(queue_lock_);
      item = std::move(queue_.front());
      queue_.pop_front();
    }
    HandleItem(*item);
  }
}
