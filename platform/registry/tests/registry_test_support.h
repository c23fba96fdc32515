#pragma once
// Shared by the registry tests: an owning key handle, byte images of values, and the peer program
// that works on the same machine root from a second process.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/winplat.h"
#include "registry/registry.h"
#include "testing/machine_root_fixture.h"

extern char** environ;

namespace registry_test {

// An HKEY closed when it goes out of scope.
class Key {
 public:
  Key() = default;
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() {
    if (handle_) RegCloseKey(handle_);
  }
  HKEY* out() { return &handle_; }
  HKEY get() const { return handle_; }

 private:
  HKEY handle_ = nullptr;
};

inline std::vector<BYTE> bytes_of(std::u16string_view text) {
  std::vector<BYTE> bytes(text.size() * sizeof(char16_t));
  if (!bytes.empty()) std::memcpy(bytes.data(), text.data(), bytes.size());
  return bytes;
}

inline std::vector<BYTE> dword_bytes(DWORD value) {
  std::vector<BYTE> bytes(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

// Creates (or opens) a key with full access, failing the test when that does not work.
inline void create_key(HKEY root, const char16_t* path, Key* key, REGSAM access = KEY_ALL_ACCESS) {
  ASSERT_EQ(RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, key->out(), nullptr),
            ERROR_SUCCESS)
      << winplat::to_utf8(path);
}

// What a peer left behind: its exit code (128 + signal when a signal ended it) and its output.
struct PeerRun {
  int exit_code = -1;
  std::string output;
};

// registry_peer_tool running as a second process on the same machine root.
class Peer {
 public:
  explicit Peer(const std::vector<std::string>& args) {
    static std::atomic<int> counter{0};
    output_file_ = winplat::machine_root() / ("peer-" + std::to_string(getpid()) + "-" +
                                              std::to_string(counter++) + ".out");
    const std::string program = (winplat::testing::test_bin_dir() / "registry_peer_tool").string();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;
  ~Peer() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Waits a bounded time; a peer still running then is killed and reported as such.
  PeerRun wait() {
    PeerRun run;
    if (pid_ <= 0) {
      run.output = "peer did not start";
      return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (done != pid_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      run.output = "peer timed out";
    } else {
      run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      std::ifstream in(output_file_);
      std::ostringstream text;
      text << in.rdbuf();
      run.output = text.str();
    }
    pid_ = -1;
    return run;
  }

 private:
  pid_t pid_ = -1;
  std::filesystem::path output_file_;
};

inline PeerRun run_peer(const std::vector<std::string>& args) { return Peer(args).wait(); }

}  // namespace registry_test
