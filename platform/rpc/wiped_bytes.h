#pragma once
// The runtime's byte buffers. Requests and responses carry what callers send and receive, passwords among
// them, so every buffer that holds their bytes (marshalled stub data, fragments, reassembled responses) is
// wiped before its memory goes back, also each one a growing buffer leaves behind.

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "base/winapi.h"

namespace winplat::rpc {

WINPLAT_VISIBLE void* take_buffer(std::size_t bytes);
// Wipes the block in a way the compiler keeps, then frees it.
WINPLAT_VISIBLE void give_buffer_back(void* block, std::size_t bytes);

template <typename T>
struct WipingAllocator {
  using value_type = T;

  WipingAllocator() = default;
  template <typename U>
  WipingAllocator(const WipingAllocator<U>&) {}

  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(take_buffer(count * sizeof(T)));
  }
  void deallocate(T* block, std::size_t count) { give_buffer_back(block, count * sizeof(T)); }

  template <typename U>
  bool operator==(const WipingAllocator<U>&) const {
    return true;
  }
};

using WipedBytes = std::vector<std::uint8_t, WipingAllocator<std::uint8_t>>;

}  // namespace winplat::rpc
