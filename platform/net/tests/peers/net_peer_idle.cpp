// Test peer: net_peer_idle. Does nothing for a minute, so that a test can wait on a process that runs on; the
// test ends it sooner.

#include <chrono>
#include <thread>

int main() {
  std::this_thread::sleep_for(std::chrono::minutes(1));
  return 0;
}
