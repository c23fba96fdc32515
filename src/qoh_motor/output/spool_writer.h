#pragma once
// A thread of the device's own that hands full spool buffers to the spooler while the caller fills the next,
// so that raster rows are encoded while the bytes before them are written. Buffers are written in the order
// they were handed over, each in one WritePrinter call as the caller would have made it; once a write fails,
// the buffers behind it are dropped unwritten, so the job receives exactly the bytes an in-order run writes.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "base/wintypes.h"

class SpoolWriter {
 public:
  SpoolWriter();   // check started()
  ~SpoolWriter();  // writes what was handed over, then ends the thread and frees its free buffers
  SpoolWriter(const SpoolWriter&) = delete;
  SpoolWriter& operator=(const SpoolWriter&) = delete;

  // The thread runs and the spare buffers are there.
  bool started() const { return thread_.joinable(); }

  // Whether full buffers are to be handed over now; only the device's own thread sets and reads it.
  bool overlapping() const { return overlapping_; }
  void set_overlapping(bool on) { overlapping_ = on; }

  // Queues the first `count` bytes of a spool buffer for the printer and answers a free spool buffer to fill
  // next, waiting while all of them are queued until half are free again; the handed-over buffer is the
  // writer's until it comes back this way. *failed: a write has failed since the last Finish.
  std::uint8_t* HandOver(HANDLE printer, std::uint8_t* buffer, std::uint32_t count, bool* failed);
  // Back when every buffer handed over is written (or dropped); false when a write failed since the last
  // call.
  bool Finish();

 private:
  struct Queued {
    HANDLE printer;
    std::uint8_t* buffer;
    std::uint32_t count;
  };

  // Buffers in flight besides the one the caller fills: enough to ride out an uneven spooler.
  static constexpr std::size_t kSpareBuffers = 16;
  // Free buffers that wake a caller waiting for one.
  static constexpr std::size_t kRefillBuffers = kSpareBuffers / 2;

  void Work();

  std::mutex mutex_;
  std::condition_variable queued_;    // to the thread: a buffer is queued, or it is to stop
  std::condition_variable returned_;  // to the caller: half the buffers are free again, or the queue is empty
  // A ring of every buffer there is, at most.
  Queued queue_[kSpareBuffers + 1] = {};
  std::size_t queue_head_ = 0;
  std::size_t queue_length_ = 0;
  std::vector<std::uint8_t*> free_;
  bool writing_ = false;  // the thread holds a buffer out of the queue
  bool failed_ = false;
  bool stopping_ = false;
  bool overlapping_ = false;
  std::thread thread_;
};
