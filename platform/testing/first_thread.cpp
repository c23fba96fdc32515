#include "testing/first_thread.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace winplat::testing {
namespace {

// The state letter of /proc/self/stat, which follows the last ')' (the command name may hold one).
char own_state() {
  std::ifstream stat("/proc/self/stat");
  std::string text;
  std::getline(stat, text);
  const auto close = text.rfind(") ");
  return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

}  // namespace

// The C library never runs the thread-local destructors of a first thread that ends before the others, so
// the records it keeps of them stay behind unreferenced: that is no leak of the program's.
extern "C" const char* __lsan_default_suppressions() { return "leak:__cxa_thread_atexit_impl\n"; }

bool wait_until_first_thread_ended() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (own_state() != 'Z') {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace winplat::testing
