// CreateProcessW over posix_spawn. The child gets its Windows command line, its inherited handles and its
// process object through the environment (see process_startup.h) and is enrolled in the roster of the
// machine root it runs on; a thread of the parent collects its exit status, withdraws it from the roster and
// signals the process and thread objects.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include "base/file_paths.h"
#include "base/process.h"
#include "base/process_command_line.h"
#include "base/process_environment_block.h"
#include "base/process_identity.h"
#include "base/process_inheritance.h"
#include "base/process_object.h"
#include "base/process_program.h"
#include "base/process_roster.h"
#include "base/process_startup.h"
#include "base/thread_object.h"
#include "base/winerror.h"
#include "base/winplat.h"

namespace fs = std::filesystem;

namespace winplat::spawn {
namespace {

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

DWORD error_of(int error) {
  switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
    case ENOTDIR: return ERROR_DIRECTORY;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_GEN_FAILURE;
  }
}

// The Windows exit code of a host wait status. A crash reads as Windows reports one.
DWORD exit_code_of(int status) {
  if (WIFEXITED(status)) return static_cast<DWORD>(WEXITSTATUS(status));
  switch (WTERMSIG(status)) {
    case SIGSEGV:
    case SIGBUS: return 0xC0000005u;  // access violation
    case SIGILL: return 0xC000001Du;  // illegal instruction
    case SIGFPE: return 0xC0000094u;  // integer division by zero
    case SIGABRT: return 3;           // what abort() leaves
    default: return 1;
  }
}

// NUL-terminated pointer arrays over a list of texts, as posix_spawn takes them.
class Texts {
 public:
  explicit Texts(std::vector<std::string> texts) : texts_(std::move(texts)) {
    for (auto& text : texts_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
  }
  char* const* get() { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
};

class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }
  // The child gets `fd` as `target`; a descriptor onto itself merely stays open across exec.
  void keep(int fd, int target) { posix_spawn_file_actions_adddup2(&actions_, fd, target); }
  void null_device(int target) { posix_spawn_file_actions_addopen(&actions_, target, "/dev/null", O_RDWR, 0); }
  void change_folder(const fs::path& folder) { posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str()); }

 private:
  posix_spawn_file_actions_t actions_;
};

// The child starts with no signal blocked (a parent thread may hold SIGPIPE back while writing a pipe) and
// SIGPIPE at its default.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes_, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  posix_spawnattr_t* get() { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

// Whether the child runs without its starter's console: with none (CREATE_NO_WINDOW, DETACHED_PROCESS) or
// with one of its own (CREATE_NEW_CONSOLE).
bool without_starters_console(DWORD creation_flags) {
  return (creation_flags & (CREATE_NO_WINDOW | DETACHED_PROCESS | CREATE_NEW_CONSOLE)) != 0;
}

// The child's standard streams, descriptors 0, 1 and 2. Handles handed over in STARTUPINFO are its streams
// when it inherits them: the call lets it inherit and each handle is marked inheritable. Without them, a
// child on its starter's console shares the starter's streams, and any other gets none of them, so that a
// script or pipe reading the starter's output is not kept waiting for a program the starter left running.
// A stream the child does not get is the null device, where writes vanish and reads end at once, as they do
// for a program without a console; a descriptor left closed would be taken by the next file the child opens.
void set_standard_streams(const STARTUPINFOW* startup, bool inherits, DWORD creation_flags, FileActions& actions) {
  const bool handed_over = startup && (startup->dwFlags & STARTF_USESTDHANDLES);
  if (!handed_over && !without_starters_console(creation_flags)) return;
  const STARTUPINFOW none{};
  const STARTUPINFOW& given = handed_over ? *startup : none;
  const HANDLE handles[3] = {given.hStdInput, given.hStdOutput, given.hStdError};
  for (int target = 0; target < 3; ++target) {
    const auto object = inherits && handle_inheritable(handles[target]) ? lookup_handle(handles[target]) : nullptr;
    if (const int fd = object ? object->inheritable_fd() : -1; fd >= 0) {
      actions.keep(fd, target);
    } else {
      actions.null_device(target);
    }
  }
}

// Waits for the child's end and signals its objects; until then the kernel objects it inherited stay held.
// As on Windows, the ended process's handles are closed, and it is gone from the list of processes, before
// anyone waiting for it wakes.
void collect(pid_t pid, std::shared_ptr<kernel::KernelObject> process, std::shared_ptr<kernel::ThreadObject> thread,
             std::vector<std::shared_ptr<kernel::KernelObject>> inherited, fs::path roster_entry) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  inherited.clear();
  roster::withdraw(roster_entry);
  kernel::Lock lock(process->region());
  kernel::Slot& process_slot = lock.slot(process->index());
  kernel::mark_ended(lock, process_slot, exit_code_of(status));
  kernel::mark_ended(lock, lock.slot(thread->index()), process_slot.exit_code);
}

// A child that cannot be handed out must not run on unobserved: it is killed and reaped.
void discard(pid_t pid) {
  kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// The machine root the child runs on: the one its environment names, else this process's own.
fs::path root_of(const std::vector<std::string>& variables) {
  const std::string prefix = std::string(kMachineRootVariable) + "=";
  for (const auto& variable : variables) {
    if (variable.size() > prefix.size() && variable.starts_with(prefix)) return variable.substr(prefix.size());
  }
  return machine_root();
}

std::vector<std::string> arguments(const fs::path& program, std::u16string_view command_line) {
  std::vector<std::string> out{program.string()};
  const auto parts = command_line::split(command_line);
  for (std::size_t i = 1; i < parts.size(); ++i) out.push_back(to_utf8(parts[i]));
  return out;
}

}  // namespace
}  // namespace winplat::spawn

namespace spawn = winplat::spawn;
namespace kernel = winplat::kernel;

WINBASEAPI BOOL WINAPI CreateProcessW(LPCWSTR application_name, LPWSTR command_line,
                                      LPSECURITY_ATTRIBUTES process_attributes,
                                      LPSECURITY_ATTRIBUTES thread_attributes, BOOL inherit_handles,
                                      DWORD creation_flags, LPVOID environment, LPCWSTR current_directory,
                                      LPSTARTUPINFOW startup_info, LPPROCESS_INFORMATION process_information) {
  if (!process_information || (!application_name && !command_line)) return spawn::fail(ERROR_INVALID_PARAMETER);
  const std::u16string line = command_line ? command_line : application_name;
  DWORD error = ERROR_SUCCESS;
  const auto program = spawn::find_program(application_name, line, error);
  if (!program) return spawn::fail(error);
  const auto folder = winplat::map_path(current_directory ? current_directory : winplat::current_folder());
  std::error_code ec;
  if (!folder || !fs::is_directory(*folder, ec)) return spawn::fail(ERROR_DIRECTORY);

  auto process = kernel::make_child_process();
  if (!process) return FALSE;
  std::vector<std::string> variables =
      spawn::child_environment(environment, (creation_flags & CREATE_UNICODE_ENVIRONMENT) != 0);
  using namespace std::string_literals;
  variables.push_back(winplat::startup::kCommandLineVariable + "="s + winplat::to_utf8(line));
  variables.push_back(winplat::startup::kProcessSlotVariable + "="s + std::to_string(process->index()) + " " +
                      std::to_string(process->serial()));
  spawn::FileActions actions;
  actions.change_folder(*folder);
  winplat::inheritance::Passed passed;
  if (inherit_handles) {
    passed = winplat::inheritance::collect();
    if (!passed.list.empty()) variables.push_back(winplat::startup::kHandlesVariable + "="s + passed.list);
    for (const int fd : passed.fds) actions.keep(fd, fd);
  }
  spawn::set_standard_streams(startup_info, inherit_handles, creation_flags, actions);

  const fs::path child_root = spawn::root_of(variables);
  spawn::Texts argv(spawn::arguments(*program, line));
  spawn::Texts envp(std::move(variables));
  spawn::SpawnAttributes attributes;
  pid_t pid = 0;
  if (const int rc = posix_spawn(&pid, program->c_str(), actions.get(), attributes.get(), argv.get(), envp.get())) {
    return spawn::fail(spawn::error_of(rc));
  }
  // Without its start time nobody could tell the child from a later process of its id.
  int start_error = 0;
  const auto start = winplat::identity::start_time_with_retries(pid, start_error);
  if (!start) {
    spawn::discard(pid);
    return spawn::fail(winplat::files::error_from_errno(start_error, {}));
  }
  kernel::set_subject(*process, pid, *start);
  auto thread = kernel::make_thread_object(pid, *start, pid, (creation_flags & CREATE_SUSPENDED) ? 1 : 0);
  if (!thread) {
    spawn::discard(pid);
    return FALSE;
  }
  const fs::path roster_entry = winplat::roster::enrol(child_root, pid, *start, *program);
  std::thread(spawn::collect, pid, process, thread, std::move(passed.objects), roster_entry).detach();
  process_information->hProcess = kernel::insert(std::move(process), kernel::inherit_flag(process_attributes));
  process_information->hThread = kernel::insert(std::move(thread), kernel::inherit_flag(thread_attributes));
  process_information->dwProcessId = static_cast<DWORD>(pid);
  process_information->dwThreadId = static_cast<DWORD>(pid);
  return TRUE;
}
