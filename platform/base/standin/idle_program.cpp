// The idle program: every machine root's Windows folder holds it as "explorer.exe", the shell, and tests
// start it under other names too. It does nothing until it is stopped, and ends by itself once its machine
// root is gone or after ten minutes, so that no stand-in outlives the test that started it by much.
// It needs nothing of the platform.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

int main() {
  const char* root = std::getenv("WINPLAT_ROOT");
  constexpr auto kLifetime = std::chrono::minutes(10);
  const auto end = std::chrono::steady_clock::now() + kLifetime;
  while (std::chrono::steady_clock::now() < end) {
    std::error_code ec;
    if (root && *root && !std::filesystem::exists(root, ec)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  return 0;
}
