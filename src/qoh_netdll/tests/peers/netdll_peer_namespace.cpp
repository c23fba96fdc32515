// Test peer: netdll_peer_namespace MODE REPORT. Enters a private network namespace of its own before it starts
// any thread (exit code 77 when it may not: the test then skips), sets it up for MODE, calls DoPingIPV6 of the
// reachability DLL that the test put in C:\net of the machine root, and writes one line of words per call to
// REPORT:
//   offline  The loopback up, ping sockets allowed, echo replies off: "<case> <result> <ms>" for the address
//            127.0.0.1 ("numeric"), ::1 ("numeric6") and the hosts-map name silent.example ("named").
//   zone     A veth pair joining this namespace to a second one (held by a waiting child): wpa (fe80::a)
//            here and wpb (fe80::b) there, both up; "link <index> <name>" as ip(8) lists this side's links,
//            then "<case> <result> <host> <zone>" for fe80::b with a zone buffer ("search"), fe80::b%<wpa's
//            index> with one ("split") and without ("nozone"), fe80::dead with one ("silent") and ::1 with
//            one ("local"). An untouched zone reads "zzz", an empty one "-".

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "base/modules.h"
#include "reachability_test_support.h"
#include "testing/network_namespace.h"

namespace {

using winplat::testing::link_indexes;
using winplat::testing::run_command;
using winplat::testing::write_setting;

constexpr int kSetupFailed = 2;

std::string shown(const std::string& text) { return text.empty() ? "-" : text; }

int offline(reachability_test::DoPingIPV6Function doPing, std::ofstream& report) {
  if (!run_command("ip link set lo up") || !write_setting("/proc/sys/net/ipv4/ping_group_range", "0 2147483647") ||
      !write_setting("/proc/sys/net/ipv4/icmp_echo_ignore_all", "1") ||
      !write_setting("/proc/sys/net/ipv6/icmp/echo_ignore_all", "1"))
    return kSetupFailed;
  for (const auto& [name, host] : {std::pair{"numeric", "127.0.0.1"}, std::pair{"numeric6", "::1"},
                                   std::pair{"named", "silent.example"}}) {
    const auto start = std::chrono::steady_clock::now();
    const auto answer = reachability_test::Ping(doPing, host, false);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    report << name << ' ' << answer.result << ' ' << ms << '\n';
  }
  return 0;
}

// A child waiting in a network namespace of its own, ended and reaped with the object.
class SecondNamespace {
 public:
  SecondNamespace() {
    pid_ = fork();
    if (pid_ == 0) {
      if (unshare(CLONE_NEWNET) == 0) pause();
      _exit(0);
    }
    // Ready once its namespace differs from this one.
    for (int look = 0; pid_ > 0 && look < 200 && !ready(); ++look) usleep(10000);
  }
  ~SecondNamespace() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  std::string pid() const { return std::to_string(pid_); }
  bool ready() const { return pid_ > 0 && namespace_of("self") != namespace_of(pid()); }

 private:
  static std::string namespace_of(const std::string& process) {
    char target[128] = {};
    const std::string link = "/proc/" + process + "/ns/net";
    const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
  }
  pid_t pid_ = 0;
};

int zone(reachability_test::DoPingIPV6Function doPing, std::ofstream& report) {
  const SecondNamespace second;
  if (!second.ready() || !write_setting("/proc/sys/net/ipv4/ping_group_range", "0 2147483647") ||
      !run_command("ip link add wpa type veth peer name wpb && ip link set wpb netns " + second.pid() +
           " && ip link set lo up && ip link set wpa up && ip -6 addr add fe80::a/64 dev wpa nodad && "
           "nsenter -t " + second.pid() +
           " -n sh -c 'ip link set lo up && ip link set wpb up && ip -6 addr add fe80::b/64 dev wpb nodad'"))
    return kSetupFailed;
  const auto indexes = link_indexes();
  for (const auto& [name, index] : indexes) report << "link " << index << ' ' << name << '\n';
  const std::string wpa = std::to_string(indexes.at("wpa"));
  struct Case {
    const char* name;
    std::string host;
    bool withZone;
  };
  for (const Case& c : {Case{"search", "fe80::b", true}, Case{"split", "fe80::b%" + wpa, true},
                        Case{"nozone", "fe80::b%" + wpa, false}, Case{"silent", "fe80::dead", true},
                        Case{"local", "::1", true}}) {
    const auto answer = reachability_test::Ping(doPing, c.host, c.withZone);
    report << c.name << ' ' << answer.result << ' ' << answer.host << ' ' << shown(answer.zone) << '\n';
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return kSetupFailed;
  if (unshare(CLONE_NEWNET) != 0) return winplat::testing::kCannotEnterNamespace;
  const std::string mode = argv[1];
  std::ofstream report(argv[2]);
  const HMODULE module = LoadLibraryW(reachability_test::kLibraryPath);
  const auto doPing = module ? reinterpret_cast<reachability_test::DoPingIPV6Function>(
                                   GetProcAddress(module, "DoPingIPV6"))
                             : nullptr;
  if (!doPing) return kSetupFailed;
  const int code = mode == "offline" ? offline(doPing, report) : mode == "zone" ? zone(doPing, report) : kSetupFailed;
  FreeLibrary(module);
  return code;
}
