// The spool writer thread: a queue of full buffers in, free buffers back out.

#include "output/spool_writer.h"

#include <exception>

#include "base/memory.h"
#include "output/output_stream.h"
#include "spooler/winspool.h"

SpoolWriter::SpoolWriter() {
  try {
    free_.reserve(kSpareBuffers + 1);  // the caller's first buffer may come back too
    for (std::size_t i = 0; i < kSpareBuffers; ++i) {
      std::uint8_t* buffer = AllocateSpoolBuffer();
      if (!buffer) return;
      free_.push_back(buffer);
    }
    thread_ = std::thread([this] { Work(); });
  } catch (const std::exception&) {
    // Not started: the caller writes its buffers itself.
  }
}

SpoolWriter::~SpoolWriter() {
  if (thread_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    queued_.notify_one();
    thread_.join();
  }
  for (std::uint8_t* buffer : free_) LocalFree(buffer);
}

std::uint8_t* SpoolWriter::HandOver(HANDLE printer, std::uint8_t* buffer, std::uint32_t count, bool* failed) {
  std::unique_lock<std::mutex> lock(mutex_);
  queue_[(queue_head_ + queue_length_++) % (kSpareBuffers + 1)] = {printer, buffer, count};
  queued_.notify_one();
  // Once every buffer is queued, the caller sleeps until half of them are back: the writer wakes it once per
  // several writes instead of after each (a wake costs a good part of a write).
  if (free_.empty()) returned_.wait(lock, [this] { return free_.size() >= kRefillBuffers; });
  std::uint8_t* next = free_.back();
  free_.pop_back();
  *failed = failed_;
  return next;
}

bool SpoolWriter::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  returned_.wait(lock, [this] { return queue_length_ == 0 && !writing_; });
  const bool written = !failed_;
  failed_ = false;
  return written;
}

void SpoolWriter::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // What was handed over is written before the thread ends.
    queued_.wait(lock, [this] { return stopping_ || queue_length_ > 0; });
    if (queue_length_ == 0) return;
    const Queued item = queue_[queue_head_];
    queue_head_ = (queue_head_ + 1) % (kSpareBuffers + 1);
    --queue_length_;
    writing_ = true;
    const bool write = !failed_;
    lock.unlock();
    DWORD written = 0;
    const bool ok = !write || (WritePrinter(item.printer, item.buffer, item.count, &written) && written == item.count);
    lock.lock();
    writing_ = false;
    if (!ok) failed_ = true;
    free_.push_back(item.buffer);
    // The caller waits for a refill of buffers, or (in Finish) for the queue's end.
    if (free_.size() == kRefillBuffers || queue_length_ == 0) returned_.notify_one();
  }
}
