/*
 * Reads and writes the per-call time bound kept in the machine root's "rpc" seam under
 * "call_bound_ms".
 */
#include "rpc/rpc_seams.h"

#include <charconv>
#include <string>

#include "base/seams.h"

namespace winplat::seams {
namespace {

constexpr std::string_view kSeam = "rpc";
constexpr std::string_view kCallBound = "call_bound_ms";

}  // namespace

std::uint32_t rpc_call_bound_ms() {
  const SeamValues values = read_seam(kSeam);
  const auto found = values.find(std::string(kCallBound));
  if (found == values.end()) return kDefaultRpcCallBoundMs;
  std::uint32_t bound = 0;
  const std::string& text = found->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bound);
  // A value that is not a whole unsigned decimal fitting 32 bits, such as "-5", "60000x" or
  // "4294967296", falls back to the default, as a missing key does.
  return error == std::errc{} && end == text.data() + text.size() ? bound : kDefaultRpcCallBoundMs;
}

void set_rpc_call_bound_ms(std::uint32_t bound_ms) {
  write_seam(kSeam, {{std::string(kCallBound), std::to_string(bound_ms)}});
}

}  // namespace winplat::seams
