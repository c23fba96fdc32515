#pragma once
// A thread with a queue of work items: items posted from any thread are handed, in order, to HandleItem on
// the worker's own thread, which otherwise waits alertably (so timer completion routines set there run).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "base/wintypes.h"

// One posted item: a copy of the poster's data, cut at 4112 bytes.
struct KmiWorkItem {
  static constexpr std::size_t kPayloadCapacity = 4112;
  std::uint8_t payload[kPayloadCapacity];
  const void* data;  // the poster's data, not to be read after Post
  void* owner;       // the worker it was posted to
  std::int32_t kind;
  std::int32_t size;          // payload bytes
  std::uint8_t reserved[16];  // zero: the record keeps its size of 4152 bytes
};
static_assert(sizeof(KmiWorkItem) == 4152 && offsetof(KmiWorkItem, data) == 4112 &&
              offsetof(KmiWorkItem, owner) == 4120 && offsetof(KmiWorkItem, kind) == 4128 &&
              offsetof(KmiWorkItem, size) == 4132 && offsetof(KmiWorkItem, reserved) == 4136);

class KmiWorkerThread {
 public:
  // Creates the thread suspended; Start lets it run.
  KmiWorkerThread();
  KmiWorkerThread(const KmiWorkerThread&) = delete;
  KmiWorkerThread& operator=(const KmiWorkerThread&) = delete;
  // Stops the thread (see Stop) and drops the items still queued.
  virtual ~KmiWorkerThread();

  void Start();
  // 1 (the item is dropped) when the worker was never started or holds 5000 items already, else 0.
  int Post(std::int32_t kind, std::int32_t size, const void* data);
  // Asks the thread to end after the item it handles and waits for it. Derived workers call it first in their
  // destructor, so that HandleItem never runs on a half-destroyed object.
  void Stop();

 protected:
  virtual void HandleItem(const KmiWorkItem& item);

 private:
  static DWORD WINAPI thread_start(LPVOID worker);
  void Run();

  HANDLE thread_ = nullptr;
  HANDLE stop_ = nullptr;         // manual-reset event
  HANDLE items_count_ = nullptr;  // semaphore: one unit per queued item
  std::atomic<bool> running_ = false;  // read by posters on any thread
  std::mutex queue_lock_;
  std::deque<std::unique_ptr<KmiWorkItem>> queue_;
};
