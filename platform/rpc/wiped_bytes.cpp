/*
 * Takes the runtime's buffers with the global operator new and frees them with operator delete
 * after wiping them. A watch set through the seam hears of each block taken and given back while
 * it is set.
 */
#include "rpc/wiped_bytes.h"

#include <string.h>

#include <atomic>

#include "rpc/rpc_seams.h"

namespace winplat {
namespace {

std::atomic<seams::RpcBufferWatch*> buffer_watch = nullptr;

}  // namespace

namespace rpc {

void* take_buffer(std::size_t bytes) {
  void* block = ::operator new(bytes);
  if (seams::RpcBufferWatch* const watch = buffer_watch.load(std::memory_order_acquire)) watch->taken(block, bytes);
  return block;
}

void give_buffer_back(void* block, std::size_t bytes) {
  // The wipe comes before the watch is told, so a watch sees what freed memory still holds.
  explicit_bzero(block, bytes);
  if (seams::RpcBufferWatch* const watch = buffer_watch.load(std::memory_order_acquire))
    watch->given_back(block, bytes);
  ::operator delete(block);
}

}  // namespace rpc

namespace seams {

void watch_rpc_buffers(RpcBufferWatch* watch) { buffer_watch.store(watch, std::memory_order_release); }

}  // namespace seams
}  // namespace winplat
