// The row helpers: items handed out one at a time under a lock (an item is a whole row, so the lock is rare).

#include "raster/row_workers.h"

#include <algorithm>
#include <exception>

RowWorkers::RowWorkers(unsigned helpers) {
  try {
    threads_.reserve(helpers);
    for (unsigned i = 0; i < helpers; ++i) threads_.emplace_back([this] { Work(); });
  } catch (const std::exception&) {
    // Whatever started carries on; the calling thread always works too.
  }
}

RowWorkers::~RowWorkers() { Stop(); }

unsigned RowWorkers::SuitableHelpers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 1 ? std::min(cores, 4u) - 1 : 0;
}

void RowWorkers::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

void RowWorkers::ForEach(std::uint32_t count, const std::function<void(std::uint32_t)>& task) {
  Start(count, task);
  Finish();
}

void RowWorkers::Start(std::uint32_t count, const std::function<void(std::uint32_t)>& task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    task_ = &task;
    count_ = count;
    next_ = 0;
    finished_ = 0;
  }
  if (count != 0 && !threads_.empty()) wake_.notify_all();
}

void RowWorkers::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  RunItems(lock);
  done_.wait(lock, [this] { return finished_ == count_; });
  task_ = nullptr;
  count_ = 0;
  next_ = 0;
}

void RowWorkers::RunItems(std::unique_lock<std::mutex>& lock) {
  const auto* task = task_;
  while (next_ < count_) {
    const std::uint32_t item = next_++;
    lock.unlock();
    (*task)(item);
    lock.lock();
    if (++finished_ == count_) done_.notify_all();
  }
}

void RowWorkers::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || next_ < count_; });
    if (stopping_) return;
    RunItems(lock);
  }
}
