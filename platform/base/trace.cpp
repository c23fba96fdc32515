#include "base/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "base/seam_changes.h"
#include "base/winplat.h"

namespace fs = std::filesystem;

namespace {

fs::path switch_file() { return winplat::state_folder("seams") / "trace"; }
fs::path sink_file() { return winplat::machine_root() / "state" / "trace.log"; }

// Looked at again only after a seam of the root changed: most lines are traced with tracing off.
bool root_switch() {
  static auto& switched_on = *new winplat::seams::SeamDerived<bool>;  // kept past exit: late destructors trace
  return switched_on.get([] {
    std::error_code ec;
    return fs::exists(switch_file(), ec);
  });
}

bool user_switch() {
  const char* value = std::getenv("WINPLAT_TRACE");
  return value && std::strcmp(value, "1") == 0;
}

void write_line(std::u16string_view text) {
  // A call's trailing line break is the line's own end.
  if (text.ends_with(u"\n")) text.remove_suffix(1);
  if (text.ends_with(u"\r")) text.remove_suffix(1);
  const bool to_stderr = user_switch();
  if (!to_stderr && !root_switch()) return;
  const std::string line = winplat::to_utf8(text) + '\n';
  const int fd = open(sink_file().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) {
    [[maybe_unused]] const ssize_t written = write(fd, line.data(), line.size());
    close(fd);
  }
  if (to_stderr) [[maybe_unused]]
    const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace

WINBASEAPI void WINAPI OutputDebugStringW(LPCWSTR text) {
  if (text) write_line(text);
}

WINBASEAPI void WINAPI OutputDebugStringA(LPCSTR text) {
  if (text) write_line(winplat::from_cp1252(text));
}

namespace winplat::trace {

void enable(bool on) {
  std::error_code ec;
  if (on)
    std::ofstream(switch_file()) << "on\n";
  else
    fs::remove(switch_file(), ec);
  seams::note_change();
}

bool enabled() { return user_switch() || root_switch(); }

std::vector<std::u16string> read_all() {
  std::vector<std::u16string> lines;
  std::ifstream in(sink_file(), std::ios::binary);
  for (std::string line; std::getline(in, line);) lines.push_back(from_utf8(line));
  return lines;
}

}  // namespace winplat::trace
