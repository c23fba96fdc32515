// The process status calls over the machine root's roster of processes and what the host tells of each.

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>
#include <vector>

#include "base/module_table.h"
#include "base/process.h"
#include "base/process_identity.h"
#include "base/process_object.h"
#include "base/process_roster.h"
#include "base/psapi.h"
#include "base/winplat.h"

namespace fs = std::filesystem;

namespace {

using winplat::kernel::ProcessSubject;

bool is_own(const ProcessSubject& subject) { return subject.pid == winplat::identity::own_pid(); }

// The running process behind a handle; nothing, with the last error set, for another handle or a process
// that has ended (whose memory Windows can no longer read either).
std::optional<ProcessSubject> running_process(HANDLE process) {
  const auto subject = winplat::kernel::process_subject(process);
  if (subject && !is_own(*subject) && !winplat::identity::alive(subject->pid, subject->start)) {
    SetLastError(ERROR_PARTIAL_COPY);
    return std::nullopt;
  }
  return subject;
}

fs::path proc_entry(pid_t pid, const char* name) { return fs::path("/proc") / std::to_string(pid) / name; }

// The file a process's program was started from: as its machine root enrolled it, else the host's executable.
std::optional<fs::path> program_file_of(const ProcessSubject& subject) {
  if (auto enrolled = winplat::roster::program_of(subject.pid, subject.start)) return enrolled;
  std::error_code ec;
  fs::path file = fs::read_symlink(proc_entry(subject.pid, "exe"), ec);
  if (ec) {
    SetLastError(ERROR_PARTIAL_COPY);
    return std::nullopt;
  }
  return file;
}

// The handle of a process's program module, which is where the program is mapped: for another process its
// lowest mapping of the executable file. Null when that cannot be read.
HMODULE program_module_of(const ProcessSubject& subject) {
  if (is_own(subject)) return winplat::program_module();
  std::error_code ec;
  const std::string executable = fs::read_symlink(proc_entry(subject.pid, "exe"), ec).string();
  if (ec) return nullptr;
  std::ifstream maps(proc_entry(subject.pid, "maps"));
  // Each line: "<start>-<end> <perms> <offset> <device> <inode> <path>", lowest address first.
  for (std::string line; std::getline(maps, line);) {
    const auto path = line.find('/');
    if (path == std::string::npos || line.compare(path, std::string::npos, executable) != 0) continue;
    std::uintptr_t start = 0;
    std::from_chars(line.data(), line.data() + line.size(), start, 16);
    return reinterpret_cast<HMODULE>(start);
  }
  return nullptr;
}

// The file behind a module handle of a process; nothing, with the last error set, when there is none.
std::optional<fs::path> module_file_of(HANDLE process, HMODULE module) {
  const auto subject = running_process(process);
  if (!subject) return std::nullopt;
  if (!module || module == program_module_of(*subject)) return program_file_of(*subject);
  if (is_own(*subject)) {
    if (auto file = winplat::module_file(module)) return file;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return std::nullopt;
}

// As much of the text as fits with its terminator; the answer is the length copied.
DWORD copy_truncated(std::u16string_view text, LPWSTR buffer, DWORD size) {
  const std::size_t length = std::min<std::size_t>(text.size(), size - 1);
  text.copy(buffer, length);
  buffer[length] = 0;
  return static_cast<DWORD>(length);
}

bool usable_buffer(LPWSTR buffer, DWORD size) {
  if (buffer && size > 0) return true;
  SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

}  // namespace

WINBASEAPI BOOL WINAPI EnumProcesses(DWORD* process_ids, DWORD size, LPDWORD bytes_returned) {
  if (!bytes_returned || (!process_ids && size > 0)) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  std::vector<DWORD> ids{GetCurrentProcessId()};
  for (const auto& member : winplat::roster::members()) ids.push_back(static_cast<DWORD>(member.pid));
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  const std::size_t count = std::min<std::size_t>(ids.size(), size / sizeof(DWORD));
  if (count > 0) std::copy_n(ids.begin(), count, process_ids);
  *bytes_returned = static_cast<DWORD>(count * sizeof(DWORD));
  return TRUE;
}

WINBASEAPI BOOL WINAPI EnumProcessModules(HANDLE process, HMODULE* modules, DWORD size, LPDWORD bytes_needed) {
  if (!bytes_needed || (!modules && size > 0)) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  const auto subject = running_process(process);
  if (!subject) return FALSE;
  const HMODULE program = program_module_of(*subject);
  if (!program) {
    SetLastError(ERROR_PARTIAL_COPY);
    return FALSE;
  }
  if (size >= sizeof(HMODULE)) modules[0] = program;
  *bytes_needed = sizeof(HMODULE);
  return TRUE;
}

WINBASEAPI DWORD WINAPI GetModuleBaseNameW(HANDLE process, HMODULE module, LPWSTR base_name, DWORD size) {
  if (!usable_buffer(base_name, size)) return 0;
  const auto file = module_file_of(process, module);
  return file ? copy_truncated(winplat::from_utf8(file->filename().string()), base_name, size) : 0;
}

WINBASEAPI DWORD WINAPI GetModuleFileNameExW(HANDLE process, HMODULE module, LPWSTR file_name, DWORD size) {
  if (!usable_buffer(file_name, size)) return 0;
  const auto file = module_file_of(process, module);
  return file ? copy_truncated(winplat::to_windows_path(*file), file_name, size) : 0;
}
