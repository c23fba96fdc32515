// The second process of the kernel-object and process tests. It reads its orders from its own Windows
// command line: kernel_peer_child <mode> <arguments...>; its exit code tells the test how things went.

#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "base/environment.h"
#include "base/files.h"
#include "base/mapping.h"
#include "base/memory.h"
#include "base/modules.h"
#include "base/process.h"
#include "base/sync.h"
#include "base/threads.h"
#include "base/winplat.h"
#include "testing/first_thread.h"
#include "testing/peer_arguments.h"

namespace {

constexpr DWORD kBound = 30000;  // no wait of this program is left without limit

enum Outcome : int { kOk = 0, kUsage = 90, kFailed = 91, kWrongBytes = 92, kWrongOrder = 93, kTimedOut = 94 };

std::u16string environment_value(const char16_t* name) {
  char16_t buffer[512] = {};
  const DWORD n = GetEnvironmentVariableW(name, buffer, 512);
  return n < 512 ? std::u16string(buffer, n) : u"?";
}

HANDLE handle_of(const std::u16string& text) {
  return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::stoull(winplat::to_utf8(text))));
}

// The host files behind descriptors 0, 1 and 2, blank-separated; "closed" for one that is not open.
std::u16string standard_streams() {
  std::string names;
  for (int fd = 0; fd < 3; ++fd) {
    char target[PATH_MAX] = {};
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    names += (fd > 0 ? " " : "") + (length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "closed");
  }
  return winplat::from_utf8(names);
}

// report <handle>: writes what this process sees of itself to the handle, one "key=value" line each.
int report(const std::vector<std::u16string>& args) {
  std::u16string text = u"command=" + std::u16string(GetCommandLineW()) + u"\n";
  text += u"folder=" + winplat::current_folder() + u"\n";
  text += u"value=" + environment_value(u"PEER_VALUE") + u"\n";
  text += u"root=" + winplat::from_utf8(winplat::machine_root().string()) + u"\n";
  text += u"streams=" + standard_streams() + u"\n";
  text += u"count=" + winplat::from_utf8(std::to_string(args.size())) + u"\n";
  for (std::size_t i = 2; i < args.size(); ++i) text += u"arg=" + args[i] + u"\n";
  const std::string bytes = winplat::to_utf8(text);
  DWORD written = 0;
  const BOOL ok = WriteFile(handle_of(args[2]), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  return ok && written == bytes.size() ? kOk : kFailed;
}

// print <text>: writes the text to the standard output and the standard error.
int print(const std::vector<std::u16string>& args) {
  std::cout << "out:" << winplat::to_utf8(args[2]) << std::flush;
  std::cerr << "err:" << winplat::to_utf8(args[2]) << std::flush;
  return kOk;
}

// exit <code>: ends through ExitProcess with a full 32-bit code.
int exit_with(const std::vector<std::u16string>& args) {
  ExitProcess(static_cast<UINT>(std::stoul(winplat::to_utf8(args[2]), nullptr, 0)));
}

// wait-event <event> [then-exit]: waits for a named event; 0 when it came.
int wait_event(const std::vector<std::u16string>& args) {
  HANDLE event = OpenEventW(SYNCHRONIZE, FALSE, args[2].c_str());
  if (!event) return kFailed;
  const DWORD result = WaitForSingleObject(event, kBound);
  CloseHandle(event);
  if (result != WAIT_OBJECT_0) return kTimedOut;
  return args.size() > 3 ? std::stoi(winplat::to_utf8(args[3])) : kOk;
}

// start-orphan <creation flags> <mode> <arguments...>: starts a second copy of this program with the flags,
// without inherited handles and with the rest of this command line (arguments without blanks), and ends at
// once, so that nobody started by the test collects the copy's end; the copy's process id is the exit code.
int start_orphan(const std::vector<std::u16string>& args) {
  WCHAR path[MAX_PATH] = {};
  if (GetModuleFileNameW(nullptr, path, MAX_PATH) == 0) return kFailed;
  const DWORD flags = static_cast<DWORD>(std::stoul(winplat::to_utf8(args[2]), nullptr, 0));
  std::u16string line = u"kernel_peer_child";
  for (std::size_t i = 3; i < args.size(); ++i) line += u" " + args[i];
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(path, line.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, nullptr, &info)) {
    return kFailed;
  }
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  ExitProcess(info.dwProcessId);
}

// first-thread-ends <first mutex> <second mutex> <ready event> <go event>: the first thread takes the first
// mutex and ends (ExitThread) while a second thread takes the second mutex, sets the ready event once the first
// thread has ended, and ends the process when the go event is set, letting go of its mutex.
struct FirstThreadOrders {
  std::u16string second_mutex;
  std::u16string ready;
  std::u16string go;
};

DWORD WINAPI outlive_first_thread(LPVOID parameter) {
  const auto& orders = *static_cast<const FirstThreadOrders*>(parameter);
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, orders.second_mutex.c_str());
  HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, orders.ready.c_str());
  HANDLE go = OpenEventW(SYNCHRONIZE, FALSE, orders.go.c_str());
  if (!mutex || !ready || !go || WaitForSingleObject(mutex, kBound) != WAIT_OBJECT_0) ExitProcess(kFailed);
  if (!winplat::testing::wait_until_first_thread_ended()) ExitProcess(kTimedOut);
  SetEvent(ready);
  const DWORD told = WaitForSingleObject(go, kBound);
  ReleaseMutex(mutex);
  ExitProcess(told == WAIT_OBJECT_0 ? kOk : kTimedOut);
}

int first_thread_ends(const std::vector<std::u16string>& args) {
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, args[2].c_str());  // owned still when the thread ends
  if (!mutex || WaitForSingleObject(mutex, kBound) != WAIT_OBJECT_0) return kFailed;
  // Kept beyond the first thread, whose end unwinds its stack.
  static const FirstThreadOrders orders{args[3], args[4], args[5]};
  HANDLE second = CreateThread(nullptr, 0, outlive_first_thread, const_cast<FirstThreadOrders*>(&orders), 0, nullptr);
  if (!second) return kFailed;
  CloseHandle(second);
  ExitThread(kOk);
}

// share <mapping> <mutex> <ready event>: checks the parent's bytes, waits for the mutex the parent holds,
// checks that the parent wrote its second mark before letting go, then writes its own mark.
// share-inherited <mapping handle> <mutex> <ready event>: the same with a mapping handle it inherited.
int share(const std::vector<std::u16string>& args, HANDLE mapping) {
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, args[3].c_str());
  HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, args[4].c_str());
  if (!mapping || !mutex || !ready) return kFailed;
  auto* bytes = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  if (!bytes) return kFailed;
  if (std::strcmp(bytes, "from the parent") != 0) return kWrongBytes;
  SetEvent(ready);
  if (WaitForSingleObject(mutex, kBound) != WAIT_OBJECT_0) return kTimedOut;
  if (std::strcmp(bytes + 100, "released") != 0) return kWrongOrder;
  std::strcpy(bytes + 200, "from the child");
  FlushViewOfFile(bytes, 0);
  ReleaseMutex(mutex);
  UnmapViewOfFile(bytes);
  CloseHandle(ready);
  CloseHandle(mutex);
  CloseHandle(mapping);
  return kOk;
}

// die-holding <mutex> <held event> [mapping]: takes the mutex (and opens the mapping), says so, and is killed
// without letting go of anything.
int die_holding(const std::vector<std::u16string>& args) {
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, args[2].c_str());
  HANDLE held = OpenEventW(EVENT_MODIFY_STATE, FALSE, args[3].c_str());
  if (!mutex || !held || WaitForSingleObject(mutex, kBound) != WAIT_OBJECT_0) return kFailed;
  if (args.size() > 4 && !OpenFileMappingW(FILE_MAP_READ, FALSE, args[4].c_str())) return kFailed;
  SetEvent(held);
  std::raise(SIGKILL);
  return kFailed;
}

// release-semaphore <semaphore> <count>: releases a named semaphore; 0 when that was allowed.
int release_semaphore(const std::vector<std::u16string>& args) {
  HANDLE semaphore = OpenSemaphoreW(SEMAPHORE_MODIFY_STATE, FALSE, args[2].c_str());
  if (!semaphore) return kFailed;
  const BOOL ok = ReleaseSemaphore(semaphore, std::stoi(winplat::to_utf8(args[3])), nullptr);
  const DWORD error = GetLastError();
  CloseHandle(semaphore);
  return ok ? kOk : static_cast<int>(error == ERROR_TOO_MANY_POSTS ? kWrongOrder : kFailed);
}

}  // namespace

int main() {
  const auto args = winplat::testing::peer_arguments();
  if (args.size() < 2) return kUsage;
  const std::u16string& mode = args[1];
  const auto needs = [&](std::size_t n) { return args.size() >= n; };
  if (mode == u"report" && needs(3)) return report(args);
  if (mode == u"print" && needs(3)) return print(args);
  if (mode == u"exit" && needs(3)) return exit_with(args);
  if (mode == u"return" && needs(3)) return std::stoi(winplat::to_utf8(args[2]));
  if (mode == u"wait-event" && needs(3)) return wait_event(args);
  if (mode == u"start-orphan" && needs(4)) return start_orphan(args);
  if (mode == u"first-thread-ends" && needs(6)) return first_thread_ends(args);
  if (mode == u"share" && needs(5)) return share(args, OpenFileMappingW(FILE_MAP_WRITE, FALSE, args[2].c_str()));
  if (mode == u"share-inherited" && needs(5)) return share(args, handle_of(args[2]));
  if (mode == u"die-holding" && needs(4)) return die_holding(args);
  if (mode == u"release-semaphore" && needs(4)) return release_semaphore(args);
  return kUsage;
}
