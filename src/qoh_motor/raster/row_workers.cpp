// The row helpers: one wake-up per run; the job itself shares out the rows.

#include "raster/row_workers.h"

#include <exception>

#include "base/memory.h"

RowWorkers::RowWorkers(unsigned helpers) {
  try {
    threads_.reserve(helpers);
    // Each thread goes straight into Work and sleeps there until Run starts a run; threads_ holds
    // only the threads that started, so helpers() counts them.
    for (unsigned i = 0; i < helpers; ++i) threads_.emplace_back([this] { Work(); });
  } catch (const std::exception&) {
    // Whatever started carries on; the calling thread always works too.
  }
}

RowWorkers::~RowWorkers() {
  Stop();
  if (area_) LocalFree(area_);
}

void RowWorkers::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex so that a helper between checking its wait condition and sleeping cannot
    // miss the wake-up.
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

void RowWorkers::Run(const std::function<void()>& job, const std::function<void()>& own) {
  if (!threads_.empty()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job_ = &job;
      ++runs_;
      // Set before the notify, so the wait below cannot pass before every helper has finished this
      // run.
      running_ = threads_.size();
    }
    wake_.notify_all();
  }
  own();
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return running_ == 0; });
  job_ = nullptr;
}

std::uint8_t* RowWorkers::WorkArea(std::size_t bytes) {
  // The area only grows: 4096 bytes asked, then 1024, returns the same 4096-byte block.
  if (bytes <= area_bytes_) return area_;
  if (area_) LocalFree(area_);
  area_ = static_cast<std::uint8_t*>(LocalAlloc(LMEM_FIXED, bytes));
  // After a failed allocation the size falls to 0, so the next call tries again.
  area_bytes_ = area_ ? bytes : 0;
  return area_;
}

void RowWorkers::Work() {
  std::uint64_t runs_done = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // A helper runs a job only when runs_ has moved past the last run it did, so a spurious
    // wake-up never repeats a job.
    wake_.wait(lock, [&] { return stopping_ || runs_ != runs_done; });
    if (stopping_) return;
    runs_done = runs_;
    const auto* job = job_;
    // The job runs unlocked so that helpers work side by side.
    lock.unlock();
    (*job)();
    lock.lock();
    if (--running_ == 0) done_.notify_one();
  }
}
