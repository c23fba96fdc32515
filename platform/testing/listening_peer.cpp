/*
 * Runs helper programs that tests talk to and waits until they are ready. A peer shows readiness
 * by writing its port number to a file; start polls that file every 10 ms for up to 30 seconds
 * and, on failure, keeps the text of the peer's error file in failure_. The destructor sends
 * SIGTERM and reaps the process.
 */
#include "testing/listening_peer.h"

#include <signal.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "testing/peer_process.h"

namespace winplat::testing {

std::string python_import_failure(const std::string& module, const std::string& package) {
  // Empty when the import works; otherwise names only the top-level module: "a.b" becomes "a".
  if (finish_peer(start_program("/usr/bin/python3", {"-c", "import " + module})) == 0) return {};
  return "/usr/bin/python3 cannot import " + module.substr(0, module.find('.')) + ": install the Debian package " +
         package;
}

ListeningPeer::~ListeningPeer() {
  // No process was started, so there is nothing to signal or reap.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  finish_peer(pid_);
}

bool ListeningPeer::start(const std::string& name, const std::filesystem::path& program,
                          const std::vector<std::string>& args, const std::filesystem::path& port_file,
                          const std::filesystem::path& error_file) {
  // Removed first so a port left by an earlier run is not taken as this peer's.
  std::filesystem::remove(port_file);  // an earlier peer's
  pid_ = start_program(program, args, error_file);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The loop ends early when start_program gave no process; a file that is not yet written or
  // holds no number is retried after 10 ms.
  while (pid_ > 0 && port_ == 0 && std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(port_file);
    int port = 0;
    if (in >> port)
      port_ = static_cast<std::uint16_t>(port);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (port_ != 0) return true;
  std::ifstream error(error_file);
  failure_ = name + " did not start: " + std::string(std::istreambuf_iterator<char>(error), {});
  return false;
}

}  // namespace winplat::testing
