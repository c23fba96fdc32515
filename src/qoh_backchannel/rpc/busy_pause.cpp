#include "rpc/busy_pause.h"

#include <mutex>
#include <random>

namespace {

constexpr DWORD kShortestPauseMs = 1;
constexpr DWORD kLongestPauseMs = 30;

std::mutex g_generatorLock;
std::minstd_rand g_generator(1);

}  // namespace

DWORD NextBusyPauseMs() {
  std::lock_guard lock(g_generatorLock);
  return std::uniform_int_distribution<DWORD>(kShortestPauseMs, kLongestPauseMs)(g_generator);
}

void SeedBusyPauses(std::uint32_t seed) {
  std::lock_guard lock(g_generatorLock);
  g_generator.seed(seed);
}
