#pragma once
// A small pool of threads for the per-row work of raster bands that does not depend on earlier rows
// (conversion, measuring each row against the row before it). A run hands every helper the same job, which
// takes its own share of the work; between runs the threads sleep, and they are joined when the pool goes.
// The pool also keeps the runs' work area, so that band after band reuses the same memory.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The machine's limit of row helpers: HKEY_LOCAL_MACHINE "SOFTWARE\Nimbel\Jiv Fyk", DWORD "RasterHelperThreads"
// (0: none); absent, or not a DWORD, kDefaultRowHelperLimit; never more than kMaxRowHelpers.
inline constexpr char16_t kRowHelperLimitKey[] = u"SOFTWARE\\Nimbel\\Jiv Fyk";
inline constexpr char16_t kRowHelperLimitValue[] = u"RasterHelperThreads";
inline constexpr unsigned kDefaultRowHelperLimit = 7;
inline constexpr unsigned kMaxRowHelpers = 63;

class RowWorkers {
 public:
  // Up to `helpers` threads beside the calling one; fewer, or none, when they cannot be started.
  explicit RowWorkers(unsigned helpers);
  ~RowWorkers();
  RowWorkers(const RowWorkers&) = delete;
  RowWorkers& operator=(const RowWorkers&) = delete;

  // One fewer than the processors the process may keep busy (the calling thread is the last), at most the
  // machine's limit; none for a process held to one processor.
  static unsigned SuitableHelpers();

  std::size_t helpers() const { return threads_.size(); }
  // job() once on every helper while the calling thread does own(); back when all of them have returned.
  // Neither may throw.
  void Run(const std::function<void()>& job, const std::function<void()>& own);
  // At least `bytes` of memory, kept for later runs; null when there is none.
  std::uint8_t* WorkArea(std::size_t bytes);

 private:
  void Work();
  void Stop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<std::thread> threads_;
  const std::function<void()>* job_ = nullptr;
  std::uint64_t runs_ = 0;    // runs started
  std::size_t running_ = 0;   // helpers not yet back from the current run
  bool stopping_ = false;
  std::uint8_t* area_ = nullptr;
  std::size_t area_bytes_ = 0;
};
