#pragma once
// A thread with a queue of work items: items posted from any thread are handed, in order, to HandleItem on
// the worker's own thread, which otherwise waits alertably (so timer completion routines set there run).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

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
  // Creates the thread suspended, with its locks and its queue; Start lets it run. A worker whose locks or
  // thread could not be created never runs.
  KmiWorkerThread();
  KmiWorkerThread(const KmiWorkerThread&) = delete;
  KmiWorkerThread& operator=(const KmiWorkerThread&) = delete;
  // Stops the thread (see Stop), drops the items still queued and gives the locks back.
  virtual ~KmiWorkerThread();

  void Start();
  // 1 (the item is dropped) when the worker was never started or holds 5000 items already, else 0. Safe from
  // any thread, HandleItem on the worker's own included.
  int Post(std::int32_t kind, std::int32_t size, const void* data);
  // Asks the thread to end after the item it handles and waits for it. Derived workers call it first in their
  // destructor, so that HandleItem never runs on a half-destroyed object.
  void Stop();
  // The worker's thread, from its creation; 0 when it could not be created.
  DWORD thread_id() const { return thread_id_; }

 protected:
  // The thread's body: hands each posted item to HandleItem, one step at a time, until stopped.
  virtual void Run();
  virtual void HandleItem(const KmiWorkItem& item);

 private:
  static DWORD WINAPI thread_start(LPVOID worker);
  // Takes the front item, whose unit of the items count the caller holds, and hands it to HandleItem.
  void Step();

  std::atomic<bool> running_ = false;  // set once the thread has been resumed; read by posters on any thread
  HANDLE thread_ = nullptr;
  DWORD thread_id_ = 0;
  HANDLE step_lock_;   // one step at a time
  HANDLE queue_lock_;  // taken by posters
  std::deque<std::unique_ptr<KmiWorkItem>> queue_;
  HANDLE items_lock_;   // taken by posters and by the step that takes an item
  HANDLE items_count_;  // one unit per queued item
  HANDLE stop_;         // manual-reset event
};
