#pragma once
// A second program that serves the tests on an ephemeral loopback port: it is started, writes the port it
// listens on into a file once it listens, and is ended with the test. Also the check that the system's own
// Python can run such a peer.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace winplat::testing {

// Empty when /usr/bin/python3 imports `module`; else what is missing, naming the Debian package to install.
std::string python_import_failure(const std::string& module, const std::string& package);

class ListeningPeer {
 public:
  ListeningPeer() = default;
  // Ends a started program: SIGTERM, then the bounded wait for its end.
  ~ListeningPeer();
  ListeningPeer(const ListeningPeer&) = delete;
  ListeningPeer& operator=(const ListeningPeer&) = delete;

  // Starts `program` with `args` (standard error into `error_file`) and waits up to 30 seconds for the port it
  // writes into `port_file` (an earlier one is removed first). False when it did not listen; failure() then
  // tells so with `name` and the program's error output.
  bool start(const std::string& name, const std::filesystem::path& program, const std::vector<std::string>& args,
             const std::filesystem::path& port_file, const std::filesystem::path& error_file);

  std::uint16_t port() const { return port_; }
  const std::string& failure() const { return failure_; }

 private:
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
  std::string failure_;
};

}  // namespace winplat::testing
