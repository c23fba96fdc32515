#pragma once
// A small pool of threads sharing the per-row work of a band that does not depend on earlier rows
// (conversion, measuring each row against the row before it); the caller keeps every decision that does.
// The threads are joined when the pool goes.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class RowWorkers {
 public:
  // Up to `helpers` threads beside the calling one; fewer, or none, when they cannot be started.
  explicit RowWorkers(unsigned helpers);
  ~RowWorkers();
  RowWorkers(const RowWorkers&) = delete;
  RowWorkers& operator=(const RowWorkers&) = delete;

  // One fewer than the machine's cores, at most three: the calling thread is the last. More helpers gain
  // little once the encoder's own thread is the bottleneck, and lose much when the machine is busy.
  static unsigned SuitableHelpers();

  std::size_t helpers() const { return threads_.size(); }
  // task(i) for every i below count, shared by the helpers and the calling thread; back when all are done.
  // The task must not throw.
  void ForEach(std::uint32_t count, const std::function<void(std::uint32_t)>& task);
  // The same in two halves: the helpers start on the items while the calling thread does other work, then
  // it joins them. The task lives until Finish.
  void Start(std::uint32_t count, const std::function<void(std::uint32_t)>& task);
  void Finish();

 private:
  void Work();
  void RunItems(std::unique_lock<std::mutex>& lock);
  void Stop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<std::thread> threads_;
  const std::function<void(std::uint32_t)>* task_ = nullptr;
  std::uint32_t count_ = 0;
  std::uint32_t next_ = 0;      // the next item handed out
  std::uint32_t finished_ = 0;  // items done
  bool stopping_ = false;
};
