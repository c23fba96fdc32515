// Test peer: one of the processes that write the setup log at once.
// Arguments: the library's Windows path, this writer's name and the number of lines per thread. It loads the
// library, waits (at most a minute) for the event "Local\LoggerPeersGo", then four threads each write their
// lines "<name> thread <t> line <n>" through Log_LogObject at level 0.
// Exit code 0 when every line was written, 1 when a line was dropped, 2 on a wrong start.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/modules.h"
#include "base/sync.h"
#include "base/winplat.h"
#include "logger.h"

namespace {

constexpr int kThreads = 4;
constexpr DWORD kStartWaitMs = 60000;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const HMODULE library = LoadLibraryW(winplat::from_utf8(argv[1]).c_str());
  if (!library) return 2;
  const auto log = reinterpret_cast<LogObjectFunction>(GetProcAddress(library, "Log_LogObject"));
  const std::u16string name = winplat::from_utf8(argv[2]);
  const int lines = std::stoi(argv[3]);
  const HANDLE go = CreateEventW(nullptr, TRUE, FALSE, u"Local\\LoggerPeersGo");
  if (!log || !go || WaitForSingleObject(go, kStartWaitMs) != WAIT_OBJECT_0) return 2;

  std::atomic<int> dropped = 0;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&, t] {
      for (int n = 0; n < lines; ++n) {
        const std::u16string text = name + u" thread " + winplat::from_utf8(std::to_string(t)) + u" line " +
                                    winplat::from_utf8(std::to_string(n));
        int error = 0;
        if (log(0, text.c_str(), 0, &error) == 0) ++dropped;
      }
    });
  }
  for (auto& writer : writers) writer.join();
  CloseHandle(go);
  FreeLibrary(library);
  return dropped == 0 ? 0 : 1;
}
