// The second process of the process-status tests, in the role of a program that looks for other programs by
// name. It reads its orders from its own Windows command line: <program> <mode> <arguments...>
//   idle <event>    waits, at most a minute, for a named event of its machine root (creating it)
//   list <handle>   writes "<id>=<program base name>" for every process it finds to the handle
//   stop <name>     stops every other process whose program has that name; the exit code is how many

#include <string>
#include <vector>

#include "base/files.h"
#include "base/memory.h"
#include "base/process.h"
#include "base/process_survey.h"
#include "base/strings.h"
#include "base/sync.h"
#include "base/winplat.h"
#include "testing/peer_arguments.h"

namespace {

constexpr DWORD kBound = 60000;  // no wait of this program is left without limit

enum Outcome : int { kUsage = 90, kFailed = 91, kTimedOut = 94 };

// Empty when the enumeration fails: the peer then finds nothing.
std::vector<DWORD> process_ids() { return winplat::survey_process_ids().value_or(std::vector<DWORD>{}); }

int idle(const std::u16string& event_name) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, event_name.c_str());
  if (!event) return kFailed;
  const DWORD result = WaitForSingleObject(event, kBound);
  CloseHandle(event);
  return result == WAIT_OBJECT_0 ? 0 : kTimedOut;
}

int list(const std::u16string& handle_text) {
  std::string text;
  for (const DWORD id : process_ids()) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
    if (!process) continue;
    text += std::to_string(id) + "=" + winplat::to_utf8(winplat::process_program_name(process)) + "\n";
    CloseHandle(process);
  }
  const auto out = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::stoull(winplat::to_utf8(handle_text))));
  DWORD written = 0;
  return WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ? 0 : kFailed;
}

int stop(const std::u16string& name) {
  int stopped = 0;
  for (const DWORD id : process_ids()) {
    if (id == GetCurrentProcessId()) continue;
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_TERMINATE, FALSE, id);
    if (!process) continue;
    const bool match = lstrcmpiW(winplat::process_program_name(process).c_str(), name.c_str()) == 0;
    const bool failed = match && !TerminateProcess(process, 0);
    CloseHandle(process);
    if (failed) return kFailed;
    if (match) ++stopped;
  }
  return stopped;
}

}  // namespace

int main() {
  const auto args = winplat::testing::peer_arguments();
  if (args.size() < 3) return kUsage;
  const std::u16string& mode = args[1];
  if (mode == u"idle") return idle(args[2]);
  if (mode == u"list") return list(args[2]);
  if (mode == u"stop") return stop(args[2]);
  return kUsage;
}
