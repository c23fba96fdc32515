// Roster entries: one symbolic link per process in the root's state folder "processes", named
// "<pid>-<start time>" and pointing at the program file. A link is made whole in one step, so a reader in
// another process never sees half an entry.

#include "base/process_roster.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <string>

#include "base/process_identity.h"
#include "base/winplat.h"

namespace fs = std::filesystem;

namespace winplat::roster {
namespace {

fs::path folder_of(const fs::path& root) { return root / "state" / "processes"; }

std::string entry_name(pid_t pid, std::uint64_t start) { return std::to_string(pid) + "-" + std::to_string(start); }

// The process an entry name stands for; false for any other name.
bool parse(const std::string& name, pid_t& pid, std::uint64_t& start) {
  const char* end = name.data() + name.size();
  const auto [dash, pid_error] = std::from_chars(name.data(), end, pid);
  if (pid_error != std::errc() || dash == end || *dash != '-') return false;
  const auto [rest, start_error] = std::from_chars(dash + 1, end, start);
  return start_error == std::errc() && rest == end;
}

bool runs_as_this_user(pid_t pid) {
  struct stat info {};
  return stat(("/proc/" + std::to_string(pid)).c_str(), &info) == 0 && info.st_uid == geteuid();
}

}  // namespace

fs::path enrol(const fs::path& root, pid_t pid, std::uint64_t start, const fs::path& program) {
  const fs::path folder = folder_of(root);
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path entry = folder / entry_name(pid, start);
  fs::create_symlink(program, entry, ec);
  return ec ? fs::path() : entry;
}

void withdraw(const fs::path& entry) {
  std::error_code ec;
  if (!entry.empty()) fs::remove(entry, ec);
}

std::vector<Member> members() {
  std::vector<Member> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder_of(machine_root()), ec), end; !ec && it != end; it.increment(ec)) {
    Member member{};
    if (!parse(it->path().filename().string(), member.pid, member.start)) continue;
    if (!identity::alive(member.pid, member.start)) {
      withdraw(it->path());  // its starter ended before it could
      continue;
    }
    std::error_code read_error;
    member.program = fs::read_symlink(it->path(), read_error);
    if (!read_error && runs_as_this_user(member.pid)) out.push_back(std::move(member));
  }
  return out;
}

std::optional<fs::path> program_of(pid_t pid, std::uint64_t start) {
  std::error_code ec;
  fs::path program = fs::read_symlink(folder_of(machine_root()) / entry_name(pid, start), ec);
  if (ec) return std::nullopt;
  return program;
}

}  // namespace winplat::roster
