#pragma once
// A scan of the RPC runtime's buffers for a run of bytes, through the runtime's buffer seam: every buffer given
// back while the scan watches is searched as the runtime leaves it in the memory it frees, and `found` searches
// those still taken. Read `found` while no call runs, before the scan ends.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <vector>

#include "rpc/rpc_seams.h"

namespace winplat::rpc_tests {

class RpcBufferScan : public seams::RpcBufferWatch {
 public:
  struct Found {
    std::size_t given_back = 0;          // buffers given back while watched
    std::size_t given_back_holding = 0;  // of them, those that still held the bytes
    std::size_t live = 0;                // buffers taken while watched and not given back yet
    std::size_t live_holding = 0;        // of them, those that hold the bytes
  };

  explicit RpcBufferScan(std::span<const std::uint8_t> sought) : sought_(sought.begin(), sought.end()) {
    seams::watch_rpc_buffers(this);
  }
  ~RpcBufferScan() { seams::watch_rpc_buffers(nullptr); }
  RpcBufferScan(const RpcBufferScan&) = delete;
  RpcBufferScan& operator=(const RpcBufferScan&) = delete;

  void taken(const void* block, std::size_t size) override {
    const std::lock_guard lock(mutex_);
    live_[block] = size;
  }
  void given_back(const void* block, std::size_t size) override {
    const std::lock_guard lock(mutex_);
    live_.erase(block);
    ++found_.given_back;
    if (holds(block, size)) ++found_.given_back_holding;
  }

  Found found() const {
    const std::lock_guard lock(mutex_);
    Found found = found_;
    found.live = live_.size();
    for (const auto& [block, size] : live_)
      if (holds(block, size)) ++found.live_holding;
    return found;
  }

 private:
  bool holds(const void* block, std::size_t size) const {
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    return std::search(bytes, bytes + size, sought_.begin(), sought_.end()) != bytes + size;
  }

  const std::vector<std::uint8_t> sought_;
  mutable std::mutex mutex_;
  std::map<const void*, std::size_t> live_;
  Found found_;
};

}  // namespace winplat::rpc_tests
