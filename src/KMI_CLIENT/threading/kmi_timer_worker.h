#pragma once
// Deadlines on a worker thread: one waitable timer serves a list of deadlines ordered by time and is always
// set for the first; when it falls due the owner's Expired runs on the worker's thread with that deadline's id.

#include <cstdint>
#include <list>
#include <mutex>

#include "kmi_worker_thread.h"

class KmiTimerOwner {
 public:
  virtual void Expired(std::int32_t id) = 0;
  virtual ~KmiTimerOwner() = default;
};

// UTC seconds since 1970 and microseconds (of millisecond precision), on the machine's clock.
struct KmiTime {
  std::int64_t seconds = 0;
  std::int32_t microseconds = 0;
};
KmiTime KmiCurrentTime();

class KmiTimerWorker : public KmiWorkerThread {
 public:
  struct Deadline {
    KmiTime at;
    std::int32_t period_ms;
    std::int32_t id;
  };

  // Creates the timer and starts the worker.
  explicit KmiTimerWorker(KmiTimerOwner& owner);
  ~KmiTimerWorker() override;

  // Lists the deadline for `id`, moving it when the id is listed already.
  void Arm(std::int32_t id, KmiTime at, std::int32_t period_ms);
  // Takes the id's deadline off the list; nothing when it is not listed.
  void Withdraw(std::int32_t id);
  // The listed deadline of an id (for the owner's next period); false when it is not listed.
  bool Find(std::int32_t id, Deadline& deadline) const;

 protected:
  void HandleItem(const KmiWorkItem& item) override;

 private:
  enum ItemKind : std::int32_t { kSetTimer = 1, kCancelTimer = 2 };
  static void WINAPI completion(LPVOID worker, DWORD low, DWORD high);
  // Re-posts the timer for the first deadline: a cancel, then a set when the list holds any.
  void repost_first();

  KmiTimerOwner& owner_;
  HANDLE timer_ = nullptr;
  std::int32_t armed_id_ = 0;  // the worker's thread alone reads and writes it
  mutable std::mutex list_lock_;
  std::list<Deadline> deadlines_;
};
