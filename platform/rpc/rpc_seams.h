#pragma once
// The RPC seams: in the machine root, how long one call may take, from opening its connection to its last
// response fragment (a call never outlasts its thread's cancellation scope either); in the process, a watch on
// the runtime's byte buffers. Product code never calls these; it sees the bound through the calls.

#include <cstddef>
#include <cstdint>

#include "base/winapi.h"

namespace winplat::seams {

inline constexpr std::uint32_t kDefaultRpcCallBoundMs = 60000;
// Milliseconds of the clock seam.
WINPLAT_VISIBLE std::uint32_t rpc_call_bound_ms();
WINPLAT_VISIBLE void set_rpc_call_bound_ms(std::uint32_t bound_ms);

// Hears of every buffer the runtime takes for request or response bytes (stub data, fragments, reassembly) and
// of its end: `given_back` sees the block's bytes as the runtime leaves them in the memory it frees. Calls come
// on whichever thread runs an RPC call.
class WINPLAT_VISIBLE RpcBufferWatch {
 public:
  virtual void taken(const void* block, std::size_t size) = 0;
  virtual void given_back(const void* block, std::size_t size) = 0;

 protected:
  ~RpcBufferWatch() = default;
};
// From now on the watch hears of the runtime's buffers; null ends the watching. The watch must outlive every
// call that runs meanwhile.
WINPLAT_VISIBLE void watch_rpc_buffers(RpcBufferWatch* watch);

}  // namespace winplat::seams
